#pragma once

#include "ui/theme/theme_mode.h"

#include <QWidget>

#include <array>
#include <functional>

class QPushButton;

// The theme choice as a full-width segmented control with one selected segment: system, light, dark. Choosing a
// segment other than the current mode calls the change action; choosing the current one does nothing. The segments
// are equally wide; a label that does not fit its segment on one line is drawn smaller until it does. The
// segments show the mode they are given only, not the one just clicked. Object names: "themeModeSystem",
// "themeModeLight", "themeModeDark".
class ThemeModePicker : public QWidget {
    Q_OBJECT
public:
    using Change = std::function<void(ThemeMode mode)>;

    explicit ThemeModePicker(Change change, QWidget *parent = nullptr);

    void setMode(ThemeMode mode);
    ThemeMode mode() const { return _mode; }
    QPushButton *segment(ThemeMode mode) const { return _segments[static_cast<std::size_t>(mode)]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _applyTexts();
    // Scales the segment's one-line label down until it fits the segment.
    void _fitLabel(QPushButton *segment);
    void _refresh();

    Change _change;
    ThemeMode _mode = ThemeMode::system;
    std::array<QPushButton *, 3> _segments{};
};
