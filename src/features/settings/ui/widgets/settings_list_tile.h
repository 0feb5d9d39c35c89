#pragma once

#include <QPushButton>
#include <QString>

class QLabel;
class ZClampedLabel;

// A navigation row of the settings area: the icon on a 38-pixel primary-soft square, the bold title with an
// optional subtitle of at most two lines beneath it (cut with an ellipsis), and a chevron; the whole row is one button
// (clicked). Object names: "settingsTileIcon", "settingsTileTitle", "settingsTileSubtitle", "settingsTileChevron".
class SettingsListTile : public QPushButton {
    Q_OBJECT
public:
    SettingsListTile(const QString &iconName, QWidget *parent = nullptr);

    void setTexts(const QString &title, const QString &subtitle = {});
    QString title() const;
    QString subtitle() const;

    // The row's own layout decides its size, not the button's text.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void _refreshColors();

    QString _iconName;
    QLabel *_icon;
    QLabel *_title;
    ZClampedLabel *_subtitle;
    QLabel *_chevron;
};
