/*
 * Turns icon names into text that the icon font draws as a single glyph, and that text into icons
 * or pixmaps through ZGlyphIconEngine. A name is first looked up in a fixed table and otherwise
 * kept as ligature text; either way it is shaped once and the outcome is cached. Every icon and
 * pixmap passes through glyphText(), where empty text stands for an unknown name or an icon font
 * that did not load.
 */
#include "ui/design/icons.h"

#include "ui/design/fonts.h"
#include "ui/design/glyph_icon_engine.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QRawFont>
#include <QTextLayout>

#include <string_view>

namespace {

struct NamedIcon {
    std::string_view name;
    char32_t codepoint;
};

// The icons the pages name, so that they never depend on ligature shaping.
constexpr NamedIcon kIcons[] = {
    {"add", 0xe145},
    {"add_circle_outline", 0xe148},
    {"arrow_back", 0xe5c4},
    {"arrow_forward", 0xe5c8},
    {"auto_awesome", 0xe65f},
    {"bookmark_add", 0xe598},
    {"calendar_today", 0xe935},
    {"check", 0xe5ca},
    {"check_circle", 0xe86c},
    {"chevron_right", 0xe5cc},
    {"close", 0xe5cd},
    {"computer", 0xe30a},
    {"dark_mode", 0xe51c},
    {"dashboard", 0xe871},
    {"delete", 0xe872},
    {"delete_outline", 0xe92e},
    {"description", 0xe873},
    {"edit", 0xe3c9},
    {"email", 0xe0be},
    {"error", 0xe000},
    {"error_outline", 0xe001},
    {"expand_less", 0xe5ce},
    {"expand_more", 0xe5cf},
    {"feedback", 0xe87f},
    {"filter_list", 0xe152},
    {"fit_screen", 0xea10},
    {"fullscreen", 0xe5d0},
    {"fullscreen_exit", 0xe5d1},
    {"help_outline", 0xe8fd},
    {"image", 0xe3f4},
    {"info", 0xe88e},
    {"language", 0xe894},
    {"light_mode", 0xe518},
    {"lock", 0xe897},
    {"lock_reset", 0xeade},
    {"logout", 0xe9ba},
    {"mail", 0xe158},
    {"mark_email_read", 0xf18c},
    {"mark_email_unread", 0xf18a},
    {"more_vert", 0xe5d4},
    {"notifications", 0xe7f4},
    {"open_in_new", 0xe89e},
    {"palette", 0xe40a},
    {"person", 0xe7fd},
    {"picture_as_pdf", 0xe415},
    {"playlist_add", 0xe03b},
    {"print", 0xe8ad},
    {"qr_code", 0xef6b},
    {"qr_code_2", 0xe00a},
    {"radio_button_unchecked", 0xe836},
    {"refresh", 0xe5d5},
    {"restaurant", 0xe56c},
    {"save", 0xe161},
    {"schedule", 0xe8b5},
    {"search", 0xe8b6},
    {"settings", 0xe8b8},
    {"share", 0xe80d},
    {"star", 0xe838},
    {"star_outline", 0xf06f},
    {"system_update", 0xe62a},
    {"table_bar", 0xead2},
    {"table_restaurant", 0xeac6},
    {"tune", 0xe429},
    {"unfold_more", 0xe5d7},
    {"visibility", 0xe8f4},
    {"visibility_off", 0xe8f5},
    {"warning", 0xe002},
    {"zoom_in", 0xe8ff},
    {"zoom_out", 0xe900},
    {"thumb_up", 0xe8dc},
    {"thumb_down", 0xe8db},
    {"sentiment_satisfied", 0xe813},
};

QString fromCodepoint(char32_t codepoint) { return QString::fromUcs4(&codepoint, 1); }

} // namespace

std::optional<char32_t> ZIcons::codepoint(const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    const std::string_view wanted(utf8.constData(), static_cast<size_t>(utf8.size()));
    for (const NamedIcon &icon : kIcons) {
        if (icon.name == wanted)
            return icon.codepoint;
    }
    return std::nullopt;
}

bool ZIcons::hasIcon(const QString &name) { return !glyphText(name).isEmpty(); }

namespace {

// The text for `name` if the icon font draws it as exactly one real glyph, else nothing.
QString shapedGlyph(const QString &family, const QString &name)
{
    const auto known = ZIcons::codepoint(name);
    const QString text = known ? fromCodepoint(*known) : name;
    // Shape the text: a known ligature or code point comes out as exactly one real glyph.
    QFont font(family);
    font.setPixelSize(24);
    QTextLayout layout(text, font);
    // A layout reports glyph runs only for lines it has created, so one line is needed even though
    // nothing is drawn.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    qsizetype glyphs = 0;
    bool missing = false;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        // A run in another family means that Qt fell back to a different font for the text, so the
        // icon font lacks it.
        if (run.rawFont().familyName() != family)
            missing = true;
        for (quint32 index : run.glyphIndexes()) {
            ++glyphs;
            // Index 0 is the font's placeholder for a character it does not have.
            if (index == 0)
                missing = true;
        }
    }
    // A three-letter name without a ligature comes out as three glyphs and is refused here, as is
    // text that gives no glyph at all.
    if (glyphs != 1 || missing)
        return {};
    return text;
}

} // namespace

QString ZIcons::glyphText(const QString &name)
{
    const QString family = ZFonts::iconFamily();
    if (family.isEmpty() || name.isEmpty())
        return {};
    // Shaping is the costly part of drawing an icon, and its answer for a name never changes once the icon font is
    // loaded. Icons are also drawn on the card renderer's thread.
    static QMutex lock;
    static QHash<QString, QString> shaped;
    const QString key = family + QLatin1Char('\n') + name;
    {
        // The lock covers the lookup only, so a slow shaping does not hold up another thread's
        // cached icons. Two threads may then shape the same new name, and the second insert
        // replaces the first with an equal text.
        const QMutexLocker locked(&lock);
        if (const auto found = shaped.constFind(key); found != shaped.constEnd())
            return *found;
    }
    const QString text = shapedGlyph(family, name);
    const QMutexLocker locked(&lock);
    // Empty results are stored too, so an unknown name is shaped only once.
    shaped.insert(key, text);
    return text;
}

QIcon ZIcons::icon(const QString &name, const QColor &color, const QColor &activeColor)
{
    const QString glyph = glyphText(name);
    if (glyph.isEmpty())
        return {};
    // The QIcon takes ownership of the engine.
    return QIcon(new ZGlyphIconEngine(ZFonts::iconFamily(), glyph, color, activeColor));
}

QPixmap ZIcons::pixmap(const QString &name, const QColor &color, int size, qreal devicePixelRatio)
{
    const QString glyph = glyphText(name);
    if (glyph.isEmpty() || size <= 0)
        return {};
    // A ratio of zero or below selects the application's; size 24 at ratio 2 gives a pixmap of 48
    // by 48 pixels.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : qApp->devicePixelRatio();
    ZGlyphIconEngine engine(ZFonts::iconFamily(), glyph, color);
    return engine.scaledPixmap(QSize(size, size), QIcon::Normal, QIcon::Off, ratio);
}
