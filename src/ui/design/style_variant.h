#pragma once

class QWidget;

// The look variants of the application style sheet. A widget opts into a variant through a dynamic property;
// everything else is styled by its class alone. Set them with ZStyleVariant::set (it re-polishes the widget, which
// a plain setProperty after the widget was shown does not).
//
// Property "variant":
//   QPushButton  "filled"     primary call to action: primary background, 14 px corners, 15 px semibold text
//                "elevated"   primary background, 8 px corners, 16 px semibold text (large form buttons)
//                "tonal"      primary-soft background, primary text
//                "outlined"   transparent with an outline, primary text, pill shape
//                "text"       text only, primary text (also the look of a QPushButton without a variant, so the
//                             buttons of standard dialogs look like Material dialog actions)
//                "danger"     error background for destructive confirmations
//                "chip"       checkable pill: filter chips (checked = selected)
//                "segment"    checkable segment of a segmented control; put them side by side with no spacing
//                "sidebarItem" checkable entry of the wide side bar (icon left, 14 px corners)
//   QToolButton  "icon"       round icon button
//                "surfaceIcon" round icon button on a card-surface disc that stays the same on hover and press
//                "navigationBarItem" checkable destination of the bottom navigation bar (icon above label)
//   QFrame       "card"       card: card colour, 1 px border, 20 px corners light / 8 px dark
//                "panel"      panel surface with border and 16 px corners (forms, side panels)
//                "tile"       card-surface box with 16 px corners and no border (placeholders, inner boxes)
//                "appBar"     the narrow layout's app bar background
//                "sidebar"    the wide side bar: panel surface with a border on its right edge
//                "navigationBar" the bottom navigation bar: panel surface with a border on its top edge
//                "toast"      floating notice; the property "toast" = "error" | "info" | "success" picks its colour
//                "divider"    a 1 px line in the border colour (use a QFrame of fixed height or width 1)
//   QLabel       "badge"      pill label: primary-soft background, bold primary text
//                "brandCheck" 28 x 28 px disc of 18 % white behind a check mark, on the brand gradient
//   QCheckBox    "switch"     the checkbox drawn as a Material switch
//
// Property "textStyle" (QLabel): one of the fifteen text styles of the theme, "displayLarge" ... "labelSmall";
// sets size, weight and colour.
// Property "tone" (QLabel, after textStyle): "primary" | "secondary" | "error" | "positive" overrides the colour;
// on the brand gradient "onBrand" (white), "onBrandSecondary" (86 % white) and "onBrandTertiary" (78 % white).
// Property "emphasis" (QLabel, after textStyle): "bold" sets the weight to 700.
// Property "state" (QLineEdit, QTextEdit, QPlainTextEdit, QComboBox): "error" draws the outline in the error colour.
// Property "toast" (QFrame with variant "toast"): "error" | "info" | "success".
class ZStyleVariant {
public:
    static constexpr const char *property = "variant";
    static constexpr const char *textStyleProperty = "textStyle";
    static constexpr const char *toneProperty = "tone";
    static constexpr const char *emphasisProperty = "emphasis";
    static constexpr const char *stateProperty = "state";
    static constexpr const char *toastProperty = "toast";

    static constexpr const char *filled = "filled";
    static constexpr const char *elevated = "elevated";
    static constexpr const char *tonal = "tonal";
    static constexpr const char *outlined = "outlined";
    static constexpr const char *text = "text";
    static constexpr const char *danger = "danger";
    static constexpr const char *chip = "chip";
    static constexpr const char *segment = "segment";
    static constexpr const char *sidebarItem = "sidebarItem";
    static constexpr const char *icon = "icon";
    static constexpr const char *surfaceIcon = "surfaceIcon";
    static constexpr const char *brandCheck = "brandCheck";
    static constexpr const char *navigationBarItem = "navigationBarItem";
    static constexpr const char *card = "card";
    static constexpr const char *panel = "panel";
    static constexpr const char *tile = "tile";
    static constexpr const char *appBar = "appBar";
    static constexpr const char *sidebar = "sidebar";
    static constexpr const char *navigationBar = "navigationBar";
    static constexpr const char *toast = "toast";
    static constexpr const char *divider = "divider";
    static constexpr const char *badge = "badge";
    static constexpr const char *switchToggle = "switch";

    // Sets the "variant" property and re-polishes the widget.
    static void set(QWidget *widget, const char *variant);
    // Sets any of the properties above and re-polishes the widget.
    static void setProperty(QWidget *widget, const char *name, const char *value);
};
