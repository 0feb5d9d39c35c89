#pragma once

#include <QString>
#include <QStringList>

// The fonts shipped in the program's resources: the "Inter" family of both themes and the Material icon font.
class ZFonts {
public:
    static QString interFamily() { return QStringLiteral("Inter"); }

    // Registers the shipped fonts with the font database (once; later calls give the first outcome) and tells
    // whether "Inter" is available afterwards. Fonts that the system's font configuration holds as the very same
    // files, with no other file of their styles, are drawn from the system's files instead.
    static bool ensureLoaded();
    // Whether the file at `path` is the one shipped as the resource `resource` (":/fonts/..."): of its size and
    // with its table directory, which carries the checksum of every table.
    static bool isShippedFile(const QString &path, const QString &resource);
    // The family name of the icon font, empty when it could not be loaded.
    static QString iconFamily();
    // The resource files that failed to load, for the error text.
    static QStringList failedFiles();
};
