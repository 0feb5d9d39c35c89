#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <optional>

// Material icons from the shipped icon font, by name ("dashboard", "qr_code_2", ...). Names in the table of
// ZIcons::codepoint are drawn from their code point; any other name goes through the font's ligatures. A name the
// font does not know gives a null icon or pixmap.
class ZIcons {
public:
    // An icon that paints the glyph at any size. `activeColor`, when valid, is the colour of the checked state
    // (navigation entries, toggles).
    static QIcon icon(const QString &name, const QColor &color, const QColor &activeColor = {});
    // A pixmap of `size` logical pixels square at the given device pixel ratio (0: the application's).
    static QPixmap pixmap(const QString &name, const QColor &color, int size, qreal devicePixelRatio = 0);
    // The code point of a named icon from the table of icons this program uses.
    static std::optional<char32_t> codepoint(const QString &name);
    // True when the font draws the name as a single glyph.
    static bool hasIcon(const QString &name);
    // The text that draws the icon in the icon font: its code point, else the ligature name; empty when unknown.
    static QString glyphText(const QString &name);
};
