#pragma once

#include "ui/design/brightness.h"
#include "ui/design/color_scheme.h"
#include "ui/design/text_theme.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

// One of the two looks of the application: colour roles, text theme, the settings of each component, and what
// they turn into for Qt (a palette and one application style sheet on the Fusion style). Built once by ZDesign.
struct ZTheme {
    struct TextFieldTheme {
        QColor fill;
        QColor border;
        QColor focusBorder;
        QColor label; // label, hint, prefix and suffix icons
        int radius = 8;
        double borderWidth = 1.0;
        double focusBorderWidth = 1.4;
    };
    struct ButtonTheme {
        QColor background;
        QColor foreground;
        QColor disabledBackground;
        QColor disabledForeground;
        QColor hoverBackground;
        QColor pressedBackground;
        int paddingHorizontal = 24;
        int paddingVertical = 14;
        int radius = 8;
        int textSize = 16;
        int textWeight = 600;
    };
    struct AppBarTheme {
        QColor background;
        QColor foreground;
    };
    struct ListTileTheme {
        QColor selected;
        QColor icon;
        QColor text;
    };
    struct NavigationTheme {
        QColor background;
        QColor indicator;
        QColor selected;
        QColor unselected;
        int labelSize = 12;
        int selectedWeight = 700;
        int unselectedWeight = 500;
        int iconSize = 24;
    };
    struct SwitchTheme {
        QColor thumbOn;
        QColor thumbOff;
        QColor trackOn;
        QColor trackOff;
    };
    struct ChipTheme {
        QColor background;
        QColor disabled;
        QColor selected;
        QColor secondSelected;
        QColor border;
        QColor label;
        QColor secondLabel;
        int radius = 999;
        int paddingHorizontal = 10;
        int paddingVertical = 6;
        int secondLabelWeight = 600;
    };
    struct CardTheme {
        QColor color;
        QColor border;
        int radius = 20;
    };

    ZBrightness brightness = ZBrightness::light;
    QString fontFamily;
    ZColorScheme scheme;
    ZTextTheme text;
    QColor scaffoldBackground;
    QColor menuBackground;
    TextFieldTheme textField;
    ButtonTheme elevatedButton;
    ButtonTheme filledButton;
    AppBarTheme appBar;
    ListTileTheme listTile;
    NavigationTheme navigationBar;
    SwitchTheme switchTheme;
    ChipTheme chip;
    NavigationTheme bottomNavigationBar;
    CardTheme card;

    // What Qt is given: filled in by build().
    QPalette palette;
    QString styleSheet;

    bool isDark() const { return brightness == ZBrightness::dark; }
    // The application font: the body text of the theme.
    QFont baseFont() const;
    // A text style of this theme as a font of its family.
    QFont font(const ZTextStyle &style) const { return style.font(fontFamily); }

    static ZTheme build(ZBrightness brightness, const QString &fontFamily);
};
