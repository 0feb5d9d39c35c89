#pragma once

#include <QColor>
#include <QLabel>

// A pill-shaped label: bordered in the tone colour (the theme's border colour without one), filled with the tone
// colour at `fillOpacity` (the panel surface without a tone), the text in `textColor` when given. One line when
// `singleLine` (the whole text in its tool tip), else wrapping. The text is always plain.
class FeedbackDetailPill : public QLabel {
    Q_OBJECT
public:
    FeedbackDetailPill(const QString &text, QColor tone = {}, QColor textColor = {}, double fillOpacity = 0.0,
                       bool singleLine = true, QWidget *parent = nullptr);

    QColor tone() const { return _tone; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void _applyStyle();

    QColor _tone;
    QColor _textColor;
    double _fillOpacity;
    bool _singleLine;
};
