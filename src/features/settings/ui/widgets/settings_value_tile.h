#pragma once

#include "features/settings/ui/widgets/settings_tap_surface.h"

#include <QString>

class QLabel;

// A tappable row of a settings section that shows a stored value: a box on the card surface with the bold title
// (and an optional small secondary subtitle), the value in bold primary text and a chevron. The whole row is one
// button (clicked, also Space or Enter while it has the focus, as SettingsTapSurface says); a disabled row does not
// react. Object names of the parts: "settingsValueTileTitle", "settingsValueTileSubtitle", "settingsValueTileValue".
class SettingsValueTile : public SettingsTapSurface {
    Q_OBJECT
public:
    explicit SettingsValueTile(QWidget *parent = nullptr);

    void setTexts(const QString &title, const QString &subtitle = {});
    void setValue(const QString &value);
    // A Material icon before the texts, in the primary colour; empty shows none.
    void setLeadingIcon(const QString &iconName);
    QString value() const;

private:
    void _refreshChevron();

    QString _iconName;
    QLabel *_icon;
    QLabel *_title;
    QLabel *_subtitle;
    QLabel *_value;
    QLabel *_chevron;
};
