/*
 * Produces the application's style sheet as text by filling the placeholders of a fixed template
 * from a theme. build() first writes the label rules for the text styles, then makes a table of
 * token names and finished values, and last copies the template once, putting a value wherever a
 * name stands between two @ signs. Colours pass through colorText() on their way into the table,
 * so the template needs no knowledge of opacity. A new placeholder needs an entry in the table
 * under exactly the same name, and an @ sign can serve no other purpose in the template, not even
 * in its comments.
 */
#include "ui/design/style_sheet.h"

#include "ui/design/colors.h"
#include "ui/design/theme.h"

#include <QColor>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Rules with @name@ placeholders; the values come from the theme. Selectors that depend on a property must
// follow the plain selectors of the same class, since equal specificity lets the later rule win.
constexpr const char *kTemplate = R"QSS(
QWidget { color: @text@; selection-background-color: @primary@; selection-color: @onPrimary@; }
QMainWindow, QDialog { background-color: @panel@; }
QMainWindow { background-color: @page@; }
QToolTip { background-color: @inverseSurface@; color: @onInverseSurface@; border: none; padding: 6px 8px;
    font-size: 12px; }

/* Labels */
QLabel { background: transparent; }
@textStyles@
QLabel[variant="detailPill"] { border: 1px solid @border@; border-radius: 16px; background-color: @panel@;
    padding: 8px 12px; font-weight: 500; }
QLabel[variant="detailPill"][wrapping="true"] { border-radius: 14px; }
QLabel[variant="sheetEntryTitle"] { font-size: 15px; }
QLabel[variant="tonePill"] { font-weight: 700; border-radius: 12px; padding: 6px 10px; }
QLabel[variant="tablePill"] { background-color: @cardSurface@; border-radius: 20px; padding: 8px 12px;
    font-weight: 600; }
QLabel[variant="tag"] { background-color: @panel@; color: @text@; border: 1px solid @border@; border-radius: 8px;
    padding: 6px 12px; }
QLabel[variant="stepPill"] { background-color: @primarySoft@; color: @primary@; font-weight: 700;
    padding: 6px 12px; border-radius: 14px; }
QLabel[variant="avatar"] { background-color: @primarySoft@; color: @primary@; border-radius: 22px;
    font-size: 18px; font-weight: 700; }
QLabel[variant="iconTile"] { background-color: @primarySoft@; border-radius: 10px; }
QLabel[variant="symbolTile"] { border-radius: 10px; padding: 8px; }
QLabel[variant="notice"] { border-radius: 8px; padding: 10px; }
QLabel[variant="ratingBadge"] { border-radius: 20px; font-weight: 700; }
QLabel[variant="stepBadge"] { background-color: @onBrand18@; color: @onBrand80@; border-radius: 14px;
    font-weight: 700; }
QLabel[variant="stepBadge"][stepState="current"] { background-color: @onBrand28@; color: #FFFFFF; }
QLabel[variant="stepBadge"][stepState="done"] { background-color: #FFFFFF; color: #FFFFFF; }
QLabel[tone="primary"] { color: @primary@; }
QLabel[tone="secondary"] { color: @textSecondary@; }
QLabel[tone="error"] { color: @error@; }
QLabel[tone="positive"] { color: @positive@; }
QLabel[tone="onBrand"] { color: #FFFFFF; }
QLabel[tone="onBrandStrong"] { color: @onBrand96@; }
QLabel[tone="onBrandSecondary"] { color: rgba(255, 255, 255, 219); }
QLabel[tone="onBrandMuted"] { color: @onBrand82@; }
QLabel[tone="onBrandTertiary"] { color: rgba(255, 255, 255, 199); }
QLabel[tone="onBrandFaint"] { color: @onBrand74@; }
QLabel[emphasis="bold"] { font-weight: 700; }
QLabel[emphasis="semibold"] { font-weight: 600; }
QLabel[emphasis="medium"] { font-weight: 500; }
QLabel[emphasis="italic"] { font-style: italic; }
QLabel[variant="brandCheck"] { background-color: rgba(255, 255, 255, 46); border-radius: 14px; }
QLabel[variant="badge"] { background-color: @primarySoft@; color: @primary@; font-weight: 700; font-size: 12px;
    padding: 3px 10px; border: 1px solid @primarySoft@; border-radius: 11px; }

/* Buttons: a QPushButton without a variant is a text button. */
QPushButton { background-color: transparent; color: @primary@; border: none; border-radius: 20px;
    padding: 10px 14px; font-size: 14px; font-weight: 500; min-height: 20px; }
QPushButton:hover { background-color: @primaryHover@; }
QPushButton:pressed { background-color: @primaryPressed@; }
QPushButton:disabled { color: @disabledText@; }
QPushButton:focus { outline: none; }

QPushButton[variant="filled"] { background-color: @filledBg@; color: @filledFg@; border-radius: @filledRadius@px;
    padding: @filledPadV@px @filledPadH@px; font-size: @filledSize@px; font-weight: @filledWeight@; }
QPushButton[variant="filled"]:hover { background-color: @filledHover@; }
QPushButton[variant="filled"]:pressed { background-color: @filledPressed@; }
QPushButton[variant="filled"]:disabled { background-color: @filledDisabledBg@; color: @filledDisabledFg@; }

QPushButton[variant="elevated"] { background-color: @elevatedBg@; color: @elevatedFg@;
    border-radius: @elevatedRadius@px; padding: @elevatedPadV@px @elevatedPadH@px; font-size: @elevatedSize@px;
    font-weight: @elevatedWeight@; }
QPushButton[variant="elevated"]:hover { background-color: @elevatedHover@; }
QPushButton[variant="elevated"]:pressed { background-color: @elevatedPressed@; }
QPushButton[variant="elevated"]:disabled { background-color: @elevatedDisabledBg@; color: @elevatedDisabledFg@; }

QPushButton[variant="tonal"] { background-color: @primarySoft@; color: @onSecondaryContainer@;
    border-radius: 20px; padding: 10px 24px; font-weight: 600; }
QPushButton[variant="tonal"]:hover { background-color: @tonalHover@; }
QPushButton[variant="tonal"]:pressed { background-color: @tonalPressed@; }
QPushButton[variant="tonal"]:disabled { background-color: @disabledContainer@; color: @disabledText@; }

QPushButton[variant="outlined"] { background-color: transparent; color: @primary@; border: 1px solid @outline@;
    border-radius: 20px; padding: 9px 23px; font-weight: 600; }
QPushButton[variant="outlined"]:hover { background-color: @primaryHover@; }
QPushButton[variant="outlined"]:pressed { background-color: @primaryPressed@; }
QPushButton[variant="outlined"]:focus { border-color: @primary@; }
QPushButton[variant="outlined"]:disabled { color: @disabledText@; border-color: @disabledContainer@; }

QPushButton[variant="outlined"][tone="error"] { color: @error@; border-color: @error@; }

QPushButton[variant="text"] { padding: 10px 12px; }

QPushButton[variant="danger"] { background-color: @error@; color: @onError@; border-radius: @filledRadius@px;
    padding: @filledPadV@px @filledPadH@px; font-size: @filledSize@px; font-weight: @filledWeight@; }
QPushButton[variant="danger"]:hover { background-color: @errorHover@; }
QPushButton[variant="danger"]:pressed { background-color: @errorPressed@; }
QPushButton[variant="danger"]:disabled { background-color: @errorDisabled@; }

QPushButton[variant="chip"] { background-color: @chipBg@; color: @chipLabel@; border: 1px solid @chipBorder@;
    border-radius: 16px; padding: @chipPadV@px @chipPadH@px; font-size: 13px; font-weight: 500;
    min-height: 18px; }
QPushButton[variant="chip"]:hover { background-color: @chipHover@; }
QPushButton[variant="chip"]:checked { background-color: @chipSelected@; color: @chipSecondLabel@;
    border-color: @chipSelected@; font-weight: @chipSecondWeight@; }
QPushButton[variant="chip"]:disabled { background-color: @chipDisabled@; color: @disabledText@; }

QPushButton[variant="segment"] { background-color: @cardSurface@; color: @textSecondary@;
    border: 1px solid @border@; border-radius: 0px; padding: 9px 16px; font-weight: 500; }
QPushButton[variant="segment"]:hover { background-color: @segmentHover@; }
QPushButton[variant="segment"]:checked { background-color: @primarySoft@; color: @primary@; font-weight: 600; }
QPushButton[variant="segment"][segmentPosition="first"] { border-top-left-radius: 20px;
    border-bottom-left-radius: 20px; }
QPushButton[variant="segment"][segmentPosition="last"] { border-top-right-radius: 20px;
    border-bottom-right-radius: 20px; }

QPushButton[variant="sidebarItem"] { background-color: transparent; color: @text@; text-align: left;
    border-radius: 14px; padding: 12px 14px; font-size: 14px; font-weight: 500; }
QPushButton[variant="sidebarItem"]:hover { background-color: @neutralHover@; }
QPushButton[variant="sidebarItem"]:checked { background-color: @primarySoft@; color: @primary@;
    font-weight: 700; }

QPushButton[variant="filterChip"], QPushButton[variant="periodChip"] { background-color: transparent;
    color: @textSecondary@; border: 1px solid @border@; font-weight: 500; }
QPushButton[variant="filterChip"] { border-radius: 8px; padding: 10px 12px; }
QPushButton[variant="periodChip"] { border-radius: 16px; padding: 6px 14px; }
QPushButton[variant="filterChip"][selected="true"], QPushButton[variant="periodChip"][selected="true"] {
    background-color: @primarySelected@; color: @primary@; font-weight: 700; }
QPushButton[variant="filterChip"][selected="true"] { border-color: transparent; }
QPushButton[variant="periodChip"][selected="true"] { border: none; }

QPushButton[variant="listTile"] { padding: 0px; border-radius: 14px; text-align: left; }
/* A sheet's entries keep their 52 px in a long list (the buttons' 20 px minimum would let its layout squeeze them). */
QPushButton[variant="sheetEntry"], QPushButton[variant="sheetEntry"]:pressed { border-radius: 0px; padding: 0px;
    background: transparent; min-height: 52px; }
QPushButton[variant="sheetEntry"]:hover { background-color: @neutralHover@; }
QPushButton[variant="tonalOutlined"], QPushButton[variant="tonalOutlined"]:hover,
QPushButton[variant="tonalOutlined"]:pressed { border-radius: 18px; color: @primary@; background: @primarySoft@;
    border: 1px solid @border@; padding: 8px 16px; font-weight: 600; }

QToolButton { background-color: transparent; border: none; border-radius: 6px; padding: 6px; color: @text@; }
QToolButton:hover { background-color: @neutralHover@; }
QToolButton:pressed { background-color: @neutralPressed@; }
QToolButton[variant="icon"] { border-radius: 20px; padding: 8px; }
QToolButton[variant="surfaceIcon"], QToolButton[variant="surfaceIcon"]:hover,
QToolButton[variant="surfaceIcon"]:pressed { background-color: @cardSurface@; border-radius: 20px; padding: 8px; }
QToolButton[variant="fab"], QToolButton[variant="fab"]:hover, QToolButton[variant="fab"]:pressed {
    background-color: @primary@; border: none; border-radius: 16px; }
QToolButton[variant="navigationBarItem"] { color: @navUnselected@; border-radius: 16px; padding: 6px 4px;
    font-size: 12px; font-weight: 500; }
QToolButton[variant="navigationBarItem"]:checked { color: @navSelected@; font-weight: 700;
    background-color: transparent; }
QToolButton[variant="navigationBarItem"][compact="true"] { font-size: 10px; }

/* Text fields */
QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QDoubleSpinBox, QDateEdit, QTimeEdit, QComboBox {
    background-color: @fieldFill@; color: @text@; border: 1px solid @fieldBorder@; border-radius: @fieldRadius@px;
    padding: 11px 12px; font-size: 14px; }
QTextEdit, QPlainTextEdit { padding: 6px 8px; }
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QDateEdit:focus,
QTimeEdit:focus, QComboBox:focus, QComboBox:on { border: 2px solid @primary@; padding: 10px 11px; }
QTextEdit:focus, QPlainTextEdit:focus { padding: 5px 7px; }
QLineEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled, QSpinBox:disabled, QComboBox:disabled {
    color: @disabledText@; background-color: @disabledFill@; }
QLineEdit[state="error"], QTextEdit[state="error"], QPlainTextEdit[state="error"], QComboBox[state="error"] {
    border: 2px solid @error@; padding: 10px 11px; }
QComboBox { padding-right: 36px; }
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 32px;
    border: none; background: transparent; }
QComboBox::down-arrow { image: url(:/assets/ui/expand_more_@mode@.svg); width: 20px; height: 20px; }
QComboBox QAbstractItemView { background-color: @menu@; border: 1px solid @border@; padding: 4px;
    outline: none; selection-background-color: @primarySoft@; selection-color: @primary@; }
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { width: 0px; border: none; }

/* Check boxes, radio buttons, switches */
/* The padding leaves room for the focus ring around the indicator. */
QCheckBox, QRadioButton { spacing: 10px; background: transparent; padding: 3px; }
QCheckBox:disabled, QRadioButton:disabled { color: @disabledText@; }
QCheckBox::indicator { width: 14px; height: 14px; border: 2px solid @textSecondary@; border-radius: 3px;
    background: transparent; }
QCheckBox::indicator:hover { border-color: @text@; }
QCheckBox::indicator:checked { background-color: @primary@; border-color: @primary@;
    image: url(:/assets/ui/check_@mode@.svg); }
QCheckBox::indicator:disabled { border-color: @disabledContainer@; }
QCheckBox::indicator:checked:disabled { background-color: @disabledContainer@; }
QRadioButton::indicator { width: 14px; height: 14px; border: 2px solid @textSecondary@; border-radius: 9px;
    background: transparent; }
QRadioButton::indicator:checked { border-color: @primary@; image: url(:/assets/ui/radio_@mode@.svg); }
QCheckBox[variant="switch"]::indicator { width: 44px; height: 24px; border: none; border-radius: 0px;
    background: transparent; image: url(:/assets/ui/switch_off_@mode@.svg); }
QCheckBox[variant="switch"]::indicator:checked { image: url(:/assets/ui/switch_on_@mode@.svg);
    background: transparent; }
QCheckBox[variant="switch"]::indicator:disabled { image: url(:/assets/ui/switch_off_@mode@.svg); }
QCheckBox[variant="switch"]::indicator:checked:disabled { image: url(:/assets/ui/switch_on_@mode@.svg); }

/* Sliders and progress */
QSlider::groove:horizontal { height: 4px; border-radius: 2px; background: @primarySoft@; }
QSlider::sub-page:horizontal { height: 4px; border-radius: 2px; background: @primary@; }
QSlider::handle:horizontal { width: 18px; height: 18px; margin: -7px 0; border-radius: 9px;
    background: @primary@; }
QSlider::handle:horizontal:hover { background: @primaryStrong@; }
QSlider::groove:horizontal:disabled, QSlider::sub-page:horizontal:disabled { background: @disabledContainer@; }
QSlider::handle:horizontal:disabled { background: @disabledText@; }
QProgressBar { background-color: @primarySoft@; border: none; border-radius: 2px; max-height: 4px;
    min-height: 4px; text-align: center; color: transparent; }
QProgressBar::chunk { background-color: @primary@; border-radius: 2px; }
QProgressBar[variant="onBrand"] { border: none; border-radius: 5px; background: @onBrand20@; min-height: 10px;
    max-height: 10px; }
QProgressBar[variant="onBrand"]::chunk { border-radius: 5px; background: #FFFFFF; }

/* Surfaces */
QFrame[variant="card"] { background-color: @cardColor@; border: 1px solid @cardBorder@;
    border-radius: @cardRadius@px; }
QFrame[variant="panel"] { background-color: @panel@; border: 1px solid @border@; border-radius: 16px; }
QFrame[variant="plainPanel"] { background-color: @panel@; border: none; border-radius: 16px; }
QFrame[variant="tile"] { background-color: @cardSurface@; border: none; border-radius: 16px; }
/* A box on a panel: the card surface is the panel's own colour in the dark theme, so it is set off there. */
QFrame[variant="panel"] QFrame[variant="tile"], QFrame[variant="plainPanel"] QFrame[variant="tile"],
QFrame[variant="sidebar"] QFrame[variant="tile"] { background-color: @insetSurface@; }
QFrame[variant="tile"][selected="true"], QFrame[variant="panel"] QFrame[variant="tile"][selected="true"],
QFrame[variant="plainPanel"] QFrame[variant="tile"][selected="true"] { background-color: @primarySoft@; }
QFrame[variant="quoteTile"] { background-color: @cardSurface@; border: 1px solid @quoteOutline@;
    border-radius: 10px; }
QFrame[variant="feedbackCard"] { background-color: @cardSurface@; border: 2px solid transparent;
    border-radius: 16px; }
QFrame[variant="feedbackCard"][selected="true"] { border-color: @feedbackSelected@; }
QFrame[variant="brandPanel"] { border-radius: 32px; border: none;
    background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 @brandStart@, stop:1 @brandEnd@); }
QFrame[variant="appBar"] { background-color: @appBarBg@; color: @appBarFg@; border: none; }
QFrame[variant="sidebar"] { background-color: @panel@; border: none; border-right: 1px solid @border@; }
QFrame[variant="navigationBar"] { background-color: @panel@; border: none; border-top: 1px solid @border@; }
QFrame[variant="divider"] { background-color: @border@; border: none; }
QFrame[variant="outlinedChip"] { border: 1px solid @border@; border-radius: 8px; }
QFrame[variant="sheetHandle"] { background-color: @sheetHandle@; border-radius: 2px; }
QFrame[variant="toast"] { border: none; border-radius: 8px; background-color: @inverseSurface@; }
QFrame[variant="toast"] QLabel { color: @onInverseSurface@; font-size: 14px; }
QFrame[variant="toast"][toast="error"] { background-color: @error@; }
QFrame[variant="toast"][toast="error"] QLabel { color: @onError@; }
QFrame[variant="toast"][toast="info"] { background-color: @primary@; }
QFrame[variant="toast"][toast="info"] QLabel { color: @onPrimary@; }
QFrame[variant="toast"][toast="success"] { background-color: @positive@; }
QFrame[variant="toast"][toast="success"] QLabel { color: @onPositive@; }
QFrame[corners="small"] { border-radius: 14px; }
QFrame[corners="medium"] { border-radius: 18px; }
QFrame[corners="large"] { border-radius: 24px; }
QFrame[corners="extraLarge"] { border-radius: 28px; }

/* Menus */
QMenu { background-color: @menu@; border: 1px solid @border@; padding: 6px 0px; }
QMenu::item { padding: 9px 20px 9px 14px; background: transparent; color: @text@; }
QMenu::item:selected { background-color: @neutralHover@; }
QMenu::item:disabled { color: @disabledText@; }
QMenu::separator { height: 1px; background: @border@; margin: 6px 0px; }
QMenu::icon { padding-left: 10px; }
QMenu[variant="spacious"]::item { padding: 15px 20px 15px 12px; }

/* Lists, tables, trees */
QAbstractItemView { background-color: @panel@; alternate-background-color: @cardSurface@; border: none;
    outline: none; }
QListView::item, QTreeView::item { padding: 8px 10px; border: 1px solid transparent; border-radius: 8px; color: @text@; }
QListView::item:hover, QTreeView::item:hover { background-color: @neutralHover@; }
QListView::item:selected, QTreeView::item:selected { background-color: @primarySoft@; color: @listSelected@; }
QListView[variant="divided"]::item { border: none; border-radius: 0px; border-bottom: 1px solid @border@;
    padding: 0px; }
QTableView { gridline-color: @border@; }
QTableView::item:selected { background-color: @primarySoft@; color: @listSelected@; }
QHeaderView::section { background-color: @cardSurface@; color: @textSecondary@; border: none;
    border-bottom: 1px solid @border@; padding: 8px 10px; font-weight: 600; font-size: 12px; }

/* Tabs */
QTabWidget::pane { border: none; border-top: 1px solid @border@; }
QTabBar { background: transparent; }
QTabBar::tab { background: transparent; color: @textSecondary@; padding: 10px 18px; border: none;
    border-bottom: 3px solid transparent; font-weight: 500; }
QTabBar::tab:hover { color: @text@; background-color: @neutralHover@; }
QTabBar::tab:selected { color: @primary@; border-bottom: 3px solid @primary@; font-weight: 600; }

/* Scroll bars */
QScrollArea { background: transparent; border: none; }
QScrollArea > QWidget > QWidget { background: transparent; }
QWidget[variant="page"] { background-color: @page@; border: none; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }
QScrollBar::handle:vertical { background: @scrollHandle@; border-radius: 3px; min-height: 32px; }
QScrollBar::handle:horizontal { background: @scrollHandle@; border-radius: 3px; min-width: 32px; }
QScrollBar::handle:hover { background: @textSecondary@; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }

/* Dialog buttons (affirmative action last, as Material dialogs order them) and message boxes */
QDialogButtonBox { button-layout: 3; }
QMessageBox QLabel#qt_msgbox_label { font-size: 15px; }
)QSS";

} // namespace

// Writes a colour in one of two notations that Qt style sheets read. An opaque colour such as red
// 26, green 27, blue 46 becomes #1A1B2E; the same colour with alpha 31 becomes rgba(26, 27, 46,
// 0.12), since 31 / 255 is about 0.1216 and two decimals are kept. Alpha is therefore rounded to
// hundredths, and two colours whose alphas differ by less than that can give the same text.
QString ZStyleSheet::colorText(const QColor &color)
{
    // The short form has no place for alpha, so it is used only where alpha is full; any
    // translucent colour written this way would turn solid.
    if (color.alpha() == 255)
        return color.name(QColor::HexRgb).toUpper();
    // Each arg() call fills the lowest marker still open, so the calls must stay in the order red,
    // green, blue, alpha. The alpha goes through QString::number, which writes a decimal point in
    // every locale; a decimal comma would split the value into two arguments of rgba(). It is a
    // fraction from 0 to 1 here, while some rules of the template write alpha by hand on the scale
    // up to 255.
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'f', 2));
}

// Builds the whole sheet anew on each call and only returns it; nothing is cached or applied here.
// The template keeps box sizes steady between states, so a change to one rule needs the same care
// in its partner: a line edit has a border of 1 px and a vertical padding of 11 px, and with focus
// 2 px and 10 px, which makes 12 px both times. The outlined button likewise subtracts its 1 px
// border from the padding, 9 + 1 and 23 + 1, to match the 10 px and 24 px of the tonal one.
QString ZStyleSheet::build(const ZTheme &t)
{
    // Colours come from two places. Those read through this reference or from the theme's
    // component parts follow the theme object itself, while those asked of ZColors get the
    // brightness at most. The primary token, for example, follows the scheme, but primarySelected
    // and feedbackSelected start from ZColors::primary, so a change to the scheme alone leaves
    // those two as they were.
    const ZColorScheme &s = t.scheme;
    const ZBrightness b = t.brightness;
    // Besides being a token of its own, this colour is the second part of the blends for disabled,
    // segment hover and chip hover colours and the base of the neutral hover and pressed tints. A
    // change to it therefore shows in many controls that never name the text token.
    const QColor text = ZColors::textPrimary(b);
    const QColor textSecondary = ZColors::textSecondary(b);
    const QColor panel = ZColors::panelSurface(b);
    // The disabled text, container and fill colours are blended from this colour, with factors
    // 0.38, 0.12 and 0.04 towards the text colour. They are calculated against the page also for
    // controls that lie on a panel or a card.
    const QColor page = ZColors::pageBackground(b);
    // This is the resting background of the tonal button, and also the starting point of its hover
    // and pressed colours. All three have to share this base, or the button would jump to an
    // unrelated shade under the pointer.
    const QColor primarySoft = ZColors::primarySoft(b);
    const QColor positive = ZColors::positive(b);

    // These rules replace the textStyles placeholder, which stands after the plain QLabel rule and
    // before the rules for variant, tone and emphasis. That position matters: the selectors with
    // one property have equal specificity, so the later one wins. A label with both a text style
    // and tone="error" takes its size from the style and its colour from the tone, and
    // emphasis="bold" overrides the weight of the style. Moved below them, the text styles would
    // undo both.
    QString textStyles;
    for (const auto &entry : ZTextTheme::entries()) {
        // Each entry pairs a name with a pointer to a member of the text theme, and this
        // expression reads that member from the theme at hand. A text style thus gets its rule by
        // being listed in the entries, with no change here.
        const ZTextStyle &style = t.text.*entry.style;
        // The markers are filled in the order name, size, weight, colour. An entry with size 14,
        // weight 500 and the opaque colour #1A1B2E ends in { font-size: 14px; font-weight: 500;
        // color: #1A1B2E; }. The name is passed with its length, because a view of characters need
        // not end in a null. The line break only keeps the rules apart for a reader of the sheet.
        textStyles += QStringLiteral("QLabel[textStyle=\"%1\"] { font-size: %2px; font-weight: %3; color: %4; }\n")
                          .arg(QString::fromUtf8(entry.name.data(), static_cast<qsizetype>(entry.name.size())))
                          .arg(style.size)
                          .arg(style.weight)
                          .arg(colorText(style.color));
    }

    auto c = [](const QColor &color) { return colorText(color); };
    // Gives the bare number, as the unit belongs to the template: a radius of 20 put into
    // @filledRadius@px reads 20px, while a weight of 600 must stay without a unit. A value that
    // brought its own unit would end up as 20pxpx.
    auto n = [](int value) { return QString::number(value); };
    // Names are compared whole, so the order of the entries is free and text does not clash with
    // textStyles or textSecondary. The mode value becomes part of resource paths, as in
    // check_dark.svg, so an image used with it needs a file for either mode. Two entries make a
    // dark-only distinction: in the light theme quoteOutline equals the quote tile's own
    // background, which hides the border but keeps its 1 px, and insetSurface equals the ordinary
    // tile's surface. The digits in the onBrand names repeat the opacity in per cent, 0.18 for
    // onBrand18, and must be changed together with it.
    const std::vector<std::pair<std::string_view, QString>> tokens{
        {"textStyles", textStyles},
        {"mode", t.isDark() ? QStringLiteral("dark") : QStringLiteral("light")},
        {"text", c(text)},
        {"textSecondary", c(textSecondary)},
        {"primary", c(s.primary)},
        {"primaryStrong", c(ZColors::blend(s.primary, text, 0.15))},
        {"onPrimary", c(s.onPrimary)},
        {"primarySoft", c(primarySoft)},
        {"onSecondaryContainer", c(s.onSecondaryContainer)},
        {"primaryHover", c(ZColors::withOpacity(s.primary, 0.08))},
        {"primaryPressed", c(ZColors::withOpacity(s.primary, 0.12))},
        {"neutralHover", c(ZColors::withOpacity(text, 0.06))},
        {"neutralPressed", c(ZColors::withOpacity(text, 0.10))},
        {"tonalHover", c(ZColors::blend(primarySoft, s.primary, 0.08))},
        {"tonalPressed", c(ZColors::blend(primarySoft, s.primary, 0.12))},
        {"segmentHover", c(ZColors::blend(ZColors::cardSurface(b), text, 0.05))},
        {"disabledText", c(ZColors::blend(page, text, 0.38))},
        {"disabledContainer", c(ZColors::blend(page, text, 0.12))},
        {"disabledFill", c(ZColors::blend(page, text, 0.04))},
        {"error", c(s.error)},
        {"onError", c(s.onError)},
        {"errorHover", c(ZColors::blend(s.error, s.onError, 0.08))},
        {"errorPressed", c(ZColors::blend(s.error, s.onError, 0.12))},
        {"errorDisabled", c(ZColors::withOpacity(s.error, 0.30))},
        {"positive", c(positive)},
        {"primarySelected", c(ZColors::withOpacity(ZColors::primary(b), 0.12))},
        {"feedbackSelected", c(ZColors::withOpacity(ZColors::primary(b), 0.35))},
        {"quoteOutline", c(t.isDark() ? ZColors::border(b) : ZColors::cardSurface(b))},
        {"sheetHandle", c(ZColors::withOpacity(textSecondary, 0.4))},
        {"brandStart", c(ZColors::brandStart())},
        {"brandEnd", c(ZColors::brandEnd())},
        {"onBrand18", c(ZColors::onBrand(0.18))},
        {"onBrand20", c(ZColors::onBrand(0.20))},
        {"onBrand28", c(ZColors::onBrand(0.28))},
        {"onBrand74", c(ZColors::onBrand(0.74))},
        {"onBrand80", c(ZColors::onBrand(0.80))},
        {"onBrand82", c(ZColors::onBrand(0.82))},
        {"onBrand96", c(ZColors::onBrand(0.96))},
        {"onPositive", c(t.isDark() ? QColor::fromRgb(0xFF1A1B2E) : QColor(Qt::white))},
        {"inverseSurface", c(s.inverseSurface)},
        {"onInverseSurface", c(s.onInverseSurface)},
        {"outline", c(s.outline)},
        {"border", c(ZColors::border(b))},
        {"panel", c(panel)},
        {"page", c(page)},
        {"cardSurface", c(ZColors::cardSurface(b))},
        {"insetSurface",
         c(t.isDark() ? ZColors::blend(ZColors::panelSurface(b), text, 0.06) : ZColors::cardSurface(b))},
        {"menu", c(t.menuBackground)},
        {"scrollHandle", c(s.outline)},
        {"listSelected", c(t.listTile.selected)},
        {"filledBg", c(t.filledButton.background)},
        {"filledFg", c(t.filledButton.foreground)},
        {"filledHover", c(t.filledButton.hoverBackground)},
        {"filledPressed", c(t.filledButton.pressedBackground)},
        {"filledDisabledBg", c(t.filledButton.disabledBackground)},
        {"filledDisabledFg", c(t.filledButton.disabledForeground)},
        {"filledRadius", n(t.filledButton.radius)},
        {"filledPadV", n(t.filledButton.paddingVertical)},
        {"filledPadH", n(t.filledButton.paddingHorizontal)},
        {"filledSize", n(t.filledButton.textSize)},
        {"filledWeight", n(t.filledButton.textWeight)},
        {"elevatedBg", c(t.elevatedButton.background)},
        {"elevatedFg", c(t.elevatedButton.foreground)},
        {"elevatedHover", c(t.elevatedButton.hoverBackground)},
        {"elevatedPressed", c(t.elevatedButton.pressedBackground)},
        {"elevatedDisabledBg", c(t.elevatedButton.disabledBackground)},
        {"elevatedDisabledFg", c(t.elevatedButton.disabledForeground)},
        {"elevatedRadius", n(t.elevatedButton.radius)},
        {"elevatedPadV", n(t.elevatedButton.paddingVertical)},
        {"elevatedPadH", n(t.elevatedButton.paddingHorizontal)},
        {"elevatedSize", n(t.elevatedButton.textSize)},
        {"elevatedWeight", n(t.elevatedButton.textWeight)},
        {"chipBg", c(t.chip.background)},
        {"chipHover", c(ZColors::blend(t.chip.background, text, 0.04))},
        {"chipLabel", c(t.chip.label)},
        {"chipBorder", c(t.chip.border)},
        {"chipSelected", c(t.chip.selected)},
        {"chipSecondLabel", c(t.chip.secondLabel)},
        {"chipSecondWeight", n(t.chip.secondLabelWeight)},
        {"chipDisabled", c(t.chip.disabled)},
        {"chipPadV", n(t.chip.paddingVertical)},
        {"chipPadH", n(t.chip.paddingHorizontal)},
        {"navSelected", c(t.navigationBar.selected)},
        {"navUnselected", c(t.navigationBar.unselected)},
        {"fieldFill", c(t.textField.fill)},
        {"fieldBorder", c(t.textField.border)},
        {"fieldRadius", n(t.textField.radius)},
        {"cardColor", c(t.card.color)},
        {"cardBorder", c(t.card.border)},
        {"cardRadius", n(t.card.radius)},
        {"appBarBg", c(t.appBar.background)},
        {"appBarFg", c(t.appBar.foreground)},
    };

    // One pass over the template: replacing each token in turn scanned the whole sheet a hundred times on every
    // theme built, the first one on the way to the first paint.
    const std::string_view source(kTemplate);
    QString sheet;
    // The extra 4096 characters leave room for the values that are longer than their placeholders,
    // chiefly the generated text style rules. It is only a saving of reallocations: a longer sheet
    // still grows as needed, and a shorter one leaves space unused.
    sheet.reserve(qsizetype(source.size()) + 4096);
    // Position in the template up to which everything has already been written to the sheet, with
    // placeholders replaced.
    std::size_t done = 0;
    // Each round handles one stretch of plain text and the placeholder after it. The position
    // moves past at least two @ signs per round, so the loop must end, and it also ends properly
    // when a placeholder is the very last thing in the template.
    while (done < source.size()) {
        const std::size_t open = source.find('@', done);
        // The search for the closing sign has to be skipped when there is no opening one. The
        // value npos is the largest size_t, so npos + 1 wraps around to 0, and the search would
        // start again at the top of the template and find its first placeholder instead of
        // reporting the end.
        const std::size_t close = open == std::string_view::npos ? open : source.find('@', open + 1);
        // This one test covers both ways to run out of placeholders: no further @ sign, or a
        // single one without a partner. In either case the rest is copied as it stands, so a lone
        // sign would appear in the sheet unchanged. The break is needed because the position is
        // not moved on here.
        if (close == std::string_view::npos) {
            sheet += QLatin1String(source.substr(done));
            break;
        }
        // Copies the plain text before the placeholder. Where two placeholders touch, or one
        // stands at the very start, the length is 0 and nothing is added. The Latin-1 view takes
        // one byte as one character, which holds as long as the template is plain ASCII.
        sheet += QLatin1String(source.substr(done, open - done));
        // The name lies strictly between the two signs. With the opening one at 10 and the closing
        // one at 15, it starts at 11 and has 15 - 10 - 1 = 4 characters, which fits text. It is a
        // view into the constant template, so no copy is made.
        const std::string_view name = source.substr(open + 1, close - open - 1);
        // A linear search is enough for a table of this size, and it lets the table stay unsorted.
        // If a name were entered twice, the first entry would be used and the second ignored
        // without notice.
        const auto token =
            std::find_if(tokens.begin(), tokens.end(), [name](const auto &entry) { return entry.first == name; });
        // A misspelt or unlisted name stops a debug build here. In a build without assertions the
        // check below leaves the placeholder out, so that color: @name@; would turn into color: ;
        // and the rule would lack its value.
        Q_ASSERT(token != tokens.end());
        if (token != tokens.end())
            sheet += token->second;
        // Continues behind the closing sign. Left standing on it, the search would take that sign
        // as the next opening one: in @filledPadV@px @filledPadH@px it would read the px and the
        // space between the two as a name. Inserted values are never searched themselves, so an @
        // sign inside one would stay as it is, and a value cannot contain placeholders of its own.
        done = close + 1;
    }
    return sheet;
}
