/*
 * Builds one complete look from a brightness and a font family. ZTheme::build picks the colour
 * scheme, derives the text theme and page colours, then fills in the component settings, and last
 * hands the theme to buildPalette and ZStyleSheet::build for what Qt takes. That order matters, as
 * later steps read fields set by earlier ones. baseFont needs a built theme, since it reads the
 * text styles and the font family.
 */
#include "ui/design/theme.h"

#include "ui/design/colors.h"
#include "ui/design/style_sheet.h"
#include "ui/design/typography.h"

namespace {

// Reads only the brightness, scheme and scaffoldBackground of the theme, so these must be set
// before the call; the component settings have no effect on the palette.
QPalette buildPalette(const ZTheme &theme)
{
    const ZColorScheme &s = theme.scheme;
    const QColor panel = ZColors::panelSurface(theme.brightness);
    QPalette p;
    // All three groups first get the same colours. The exceptions for disabled content must stay
    // after this loop, which would otherwise overwrite them.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, theme.scaffoldBackground);
        p.setColor(group, QPalette::WindowText, s.onSurface);
        p.setColor(group, QPalette::Base, panel);
        p.setColor(group, QPalette::AlternateBase, s.surfaceContainerLow);
        p.setColor(group, QPalette::Text, s.onSurface);
        p.setColor(group, QPalette::Button, panel);
        p.setColor(group, QPalette::ButtonText, s.onSurface);
        p.setColor(group, QPalette::BrightText, s.error);
        p.setColor(group, QPalette::Highlight, s.primary);
        p.setColor(group, QPalette::HighlightedText, s.onPrimary);
        p.setColor(group, QPalette::PlaceholderText, s.onSurfaceVariant);
        p.setColor(group, QPalette::ToolTipBase, s.inverseSurface);
        p.setColor(group, QPalette::ToolTipText, s.onInverseSurface);
        p.setColor(group, QPalette::Link, s.primary);
        p.setColor(group, QPalette::LinkVisited, s.primary);
        p.setColor(group, QPalette::Light, ZColors::blend(panel, Qt::white, 0.2));
        p.setColor(group, QPalette::Midlight, s.outlineVariant);
        p.setColor(group, QPalette::Mid, s.outline);
        p.setColor(group, QPalette::Dark, ZColors::blend(s.outline, Qt::black, 0.2));
        p.setColor(group, QPalette::Shadow, ZColors::withOpacity(Qt::black, theme.isDark() ? 0.5 : 0.18));
    }
    // Disabled content: the text colour at 38 %, as Material does, flattened over the page so that Fusion's own
    // drawing (which ignores alpha in places) gets the same colour.
    const QColor disabledText = ZColors::blend(theme.scaffoldBackground, s.onSurface, 0.38);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText})
        p.setColor(QPalette::Disabled, role, disabledText);
    // A disabled selection shows a faint 12 % of the text colour over the page in place of the
    // primary colour.
    p.setColor(QPalette::Disabled, QPalette::Highlight, ZColors::blend(theme.scaffoldBackground, s.onSurface, 0.12));
    return p;
}

} // namespace

QFont ZTheme::baseFont() const
{
    // bodyMedium asks for 0.25 px of letter spacing, which font() sets because it is not zero.
    QFont base = font(text.bodyMedium);
    // Letter spacing stays with the styles that ask for it; the application font keeps the face's own.
    base.setLetterSpacing(QFont::AbsoluteSpacing, 0.0);
    return base;
}

ZTheme ZTheme::build(ZBrightness brightness, const QString &fontFamily)
{
    const bool dark = brightness == ZBrightness::dark;
    ZTheme t;
    t.brightness = brightness;
    t.fontFamily = fontFamily;
    t.scheme = dark ? ZColorScheme::dark() : ZColorScheme::light();
    const QColor primary = t.scheme.primary;
    const QColor textPrimary = ZColors::textPrimary(brightness);
    const QColor textSecondary = ZColors::textSecondary(brightness);
    const QColor panel = ZColors::panelSurface(brightness);
    // The secondary colour goes to bodySmall, labelMedium and labelSmall, the primary one to the
    // other twelve styles. Both come from ZColors, while the palette takes its text colour from
    // the scheme's onSurface.
    t.text = ZTypography::textTheme(textPrimary, textSecondary);

    t.scaffoldBackground = ZColors::pageBackground(brightness);
    t.menuBackground = panel;

    // Fields not named here or in the settings below keep the defaults of their struct: for text
    // fields a radius of 8 and a border of 1.0 that grows to 1.4 on focus.
    t.textField = TextFieldTheme{
        .fill = ZColors::cardSurface(brightness),
        .border = ZColors::border(brightness),
        .focusBorder = primary,
        .label = textSecondary,
    };

    // fromRgb ignores the alpha byte and gives an opaque colour: 0xFF1A1B2E is red 26, green 27,
    // blue 46.
    const QColor onPrimary = dark ? QColor::fromRgb(0xFF1A1B2E) : QColor(Qt::white);
    // The elevated button keeps the usual state layers (its foreground over its background).
    t.elevatedButton = ButtonTheme{
        .background = primary,
        .foreground = onPrimary,
        .disabledBackground = ZColors::withOpacity(primary, 0.30),
        .disabledForeground = onPrimary,
        .hoverBackground = ZColors::blend(primary, onPrimary, 0.08),
        .pressedBackground = ZColors::blend(primary, onPrimary, 0.10),
        .paddingHorizontal = 24,
        .paddingVertical = 14,
        .radius = 8,
        .textSize = 16,
        .textWeight = 600,
    };
    // The light filled button lays the primary colour itself over every state (no visible change); the dark
    // one keeps the usual state layers.
    t.filledButton = ButtonTheme{
        .background = primary,
        .foreground = onPrimary,
        .disabledBackground = ZColors::withOpacity(primary, 0.30),
        .disabledForeground = onPrimary,
        .hoverBackground = dark ? ZColors::blend(primary, onPrimary, 0.08) : ZColors::blend(primary, primary, 0.08),
        .pressedBackground = dark ? ZColors::blend(primary, onPrimary, 0.10) : ZColors::blend(primary, primary, 0.08),
        .paddingHorizontal = 20,
        .paddingVertical = 14,
        .radius = 14,
        .textSize = 15,
        .textWeight = 600,
    };

    t.appBar = AppBarTheme{.background = t.scaffoldBackground, .foreground = textPrimary};
    t.listTile = ListTileTheme{.selected = primary, .icon = textSecondary, .text = textPrimary};

    const QColor primarySoft = ZColors::primarySoft(brightness);
    const QColor navBackground = dark ? QColor::fromRgb(0xFF1A1B2E) : QColor(Qt::white);
    t.navigationBar = NavigationTheme{
        .background = navBackground, .indicator = primarySoft, .selected = primary, .unselected = textSecondary};
    // A copy by value, so clearing the indicator on the next line leaves that of navigationBar in
    // place. A default QColor is invalid, which isValid() tells apart from a real colour.
    t.bottomNavigationBar = t.navigationBar;
    t.bottomNavigationBar.indicator = QColor();

    t.switchTheme = SwitchTheme{
        .thumbOn = primary,
        .thumbOff = dark ? QColor::fromRgb(0xFFF0F0F5) : QColor(Qt::white),
        .trackOn = primarySoft,
        .trackOff = dark ? QColor::fromRgb(0xFF2E2F4A) : QColor::fromRgb(0xFFDCE3EE),
    };

    t.chip = ChipTheme{
        .background = panel,
        .disabled = dark ? QColor::fromRgb(0xFF2E2F4A) : QColor::fromRgb(0xFFF1F4F9),
        .selected = primarySoft,
        .secondSelected = primarySoft,
        .border = dark ? QColor::fromRgb(0xFF2E2F4A) : QColor::fromRgb(0xFFDCE3EE),
        .label = textPrimary,
        .secondLabel = primary,
    };

    t.card = CardTheme{.color = panel, .border = ZColors::border(brightness), .radius = dark ? 8 : 20};

    // The palette and style sheet are computed once from the fields as they stand here; a setting
    // changed afterwards does not reach them.
    t.palette = buildPalette(t);
    t.styleSheet = ZStyleSheet::build(t);
    return t;
}
