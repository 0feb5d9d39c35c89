#pragma once

class QColor;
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
//                "filterChip" a filter of a list, 8 px corners; the property "selected" (true) tints it
//                "periodChip" a period to show, pill shape; the property "selected" (true) tints it
//                "listTile"   a whole row of a list that is one button (no padding, 14 px corners, text left)
//                "sheetEntry" a whole row of a bottom sheet that is one button: square, flat, a hover tint only
//                "tonalOutlined" primary-soft with an outline, primary text, 18 px corners (a page's own action)
//                "outlined" with the property "tone" = "error": the outline and text in the error colour
//   QToolButton  "icon"       round icon button
//                "surfaceIcon" round icon button on a card-surface disc that stays the same on hover and press
//                "navigationBarItem" checkable destination of the bottom navigation bar (icon above label)
//                "fab"        floating action button: primary disc with 16 px corners
//   QFrame       "card"       card: card colour, 1 px border, 20 px corners light / 8 px dark
//                "panel"      panel surface with border and 16 px corners (forms, side panels)
//                "plainPanel" panel surface with 16 px corners and no border
//                "outlinedChip" a 1 px outline with 8 px corners around the parts of a chip
//                "sheetHandle" the grip of a bottom sheet: a bar in 40 % of the secondary text colour
//                "tile"       card-surface box with 16 px corners and no border (placeholders, inner boxes); the
//                             property "selected" (true) gives it the primary-soft selection tint
//                "quoteTile"  card-surface box with 10 px corners (a quote inside a card)
//                "feedbackCard" a feedback of the list: card surface, 16 px corners; "selected" (true) outlines it
//                "brandPanel" the brand gradient with 32 px corners
//                "appBar"     the narrow layout's app bar background
//                "sidebar"    the wide side bar: panel surface with a border on its right edge
//                "navigationBar" the bottom navigation bar: panel surface with a border on its top edge
//                "toast"      floating notice; the property "toast" = "error" | "info" | "success" picks its colour
//                "divider"    a 1 px line in the border colour (use a QFrame of fixed height or width 1)
//                Any of them with the property "corners" = "small" (14 px) | "medium" (18 px) | "large" (24 px) |
//                "extraLarge" (28 px) is rounded so instead.
//   QWidget      "page"       the page background (a page that paints its own, and what scrolls inside it)
//   QMenu        "spacious"   taller entries (a short menu of actions that is used by touch as well)
//   QListView    "divided"    square items with no padding and a line in the border colour below each
//   QProgressBar "onBrand"    10 px bar of white on the brand gradient
//   QLabel       "badge"      pill label: primary-soft background, bold primary text
//                "stepPill"   pill label of a step counter: primary-soft background, bold primary text
//                "stepBadge"  28 px disc with a step's number on the brand gradient; the property "stepState" =
//                             "upcoming" | "current" | "done" sets how strongly it shows
//                "detailPill" a detail as a pill: border, panel surface, medium weight; "wrapping" (true) for
//                             one that wraps (14 px corners instead of 16); its tone through setAccent
//                "sheetEntryTitle" the 15 px title of a bottom sheet's entry
//                "tonePill"   a bold pill with 12 px corners, its tone through setAccent
//                "tablePill"  a semibold pill on the card surface with 20 px corners (a table's name)
//                "tag"        a bordered label on the panel surface with 8 px corners (a preview of a name)
//                "avatar"     disc of 22 px radius (a 44 x 44 px label): primary-soft, a bold 18 px primary initial
//                "iconTile"   primary-soft box with 10 px corners behind an icon
//                "symbolTile" box with 10 px corners and 8 px padding behind a symbol, tinted through setAccent
//                "notice"     box with 8 px corners and 10 px padding around a text, tinted through setAccent
//                "ratingBadge" disc with a bold rating, tinted through setAccent
//                "brandCheck" 28 x 28 px disc of 18 % white behind a check mark, on the brand gradient
//   QCheckBox    "switch"     the checkbox drawn as a Material switch
//
// Property "textStyle" (QLabel): one of the fifteen text styles of the theme, "displayLarge" ... "labelSmall";
// sets size, weight and colour.
// Property "tone" (QLabel, after textStyle): "primary" | "secondary" | "error" | "positive" overrides the colour;
// on the brand gradient "onBrand" (white), "onBrandStrong" (96 % white), "onBrandSecondary" (86 % white),
// "onBrandMuted" (82 % white), "onBrandTertiary" (78 % white) and "onBrandFaint" (74 % white).
// Property "emphasis" (QLabel, after textStyle): "bold" sets the weight to 700, "semibold" to 600, "medium" to 500;
// "italic" sets the italic style.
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
    static constexpr const char *selectedProperty = "selected";
    static constexpr const char *cornersProperty = "corners";
    static constexpr const char *wrappingProperty = "wrapping";
    static constexpr const char *stepStateProperty = "stepState";
    // Marks the widget whose own style sheet setAccent wrote.
    static constexpr const char *accentProperty = "accent";

    static constexpr const char *filled = "filled";
    static constexpr const char *elevated = "elevated";
    static constexpr const char *tonal = "tonal";
    static constexpr const char *outlined = "outlined";
    static constexpr const char *text = "text";
    static constexpr const char *danger = "danger";
    static constexpr const char *chip = "chip";
    static constexpr const char *segment = "segment";
    static constexpr const char *sidebarItem = "sidebarItem";
    static constexpr const char *filterChip = "filterChip";
    static constexpr const char *periodChip = "periodChip";
    static constexpr const char *listTile = "listTile";
    static constexpr const char *sheetEntry = "sheetEntry";
    static constexpr const char *tonalOutlined = "tonalOutlined";
    static constexpr const char *outlinedChip = "outlinedChip";
    static constexpr const char *sheetHandle = "sheetHandle";
    static constexpr const char *divided = "divided";
    static constexpr const char *sheetEntryTitle = "sheetEntryTitle";
    static constexpr const char *plainPanel = "plainPanel";
    static constexpr const char *tonePill = "tonePill";
    static constexpr const char *tablePill = "tablePill";
    static constexpr const char *fab = "fab";
    static constexpr const char *quoteTile = "quoteTile";
    static constexpr const char *feedbackCard = "feedbackCard";
    static constexpr const char *brandPanel = "brandPanel";
    static constexpr const char *page = "page";
    static constexpr const char *spacious = "spacious";
    static constexpr const char *onBrand = "onBrand";
    static constexpr const char *stepPill = "stepPill";
    static constexpr const char *stepBadge = "stepBadge";
    static constexpr const char *detailPill = "detailPill";
    static constexpr const char *tag = "tag";
    static constexpr const char *avatar = "avatar";
    static constexpr const char *iconTile = "iconTile";
    static constexpr const char *symbolTile = "symbolTile";
    static constexpr const char *notice = "notice";
    static constexpr const char *ratingBadge = "ratingBadge";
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
    // Sets a property of the two values true and false ("selected", "wrapping") and re-polishes the widget.
    static void setProperty(QWidget *widget, const char *name, bool value);
    // Colours that are data (a rating's colour, a metric's accent, the tone of a detail) on a widget whose variant
    // gives shape, spacing and weight: the text, the fill and the border colour, each only when valid. Follows no
    // switch by itself: call it again from the widget's bound function where an accent depends on the theme.
    static void setAccent(QWidget *widget, const QColor &text, const QColor &fill = {}, const QColor &border = {});
};
