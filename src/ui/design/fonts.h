#pragma once

#include <QString>
#include <QStringList>

// The fonts shipped in the program's resources: the "Inter" family of both themes and the Material icon font.
class ZFonts {
public:
    static QString interFamily() { return QStringLiteral("Inter"); }

    // Registers the shipped fonts with the font database (once; later calls give the first outcome) and tells
    // whether "Inter" is available afterwards.
    static bool ensureLoaded();
    // The family name of the icon font, empty when it could not be loaded.
    static QString iconFamily();
    // The resource files that failed to load, for the error text.
    static QStringList failedFiles();
};
