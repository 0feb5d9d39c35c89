#include "ui/design/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QResource>

#include <array>

namespace {

struct FontState {
    bool attempted = false;
    bool interLoaded = false;
    QString iconFamily;
    QStringList failed;
};

FontState &state()
{
    static FontState s;
    return s;
}

constexpr std::array kInterFiles{
    ":/fonts/Inter-Regular.otf",
    ":/fonts/Inter-Medium.otf",
    ":/fonts/Inter-SemiBold.otf",
    ":/fonts/Inter-Bold.otf",
};
constexpr const char *kIconFile = ":/fonts/MaterialIcons-Regular.ttf";
constexpr const char *kEmojiFamily = "Noto Color Emoji";

// A font stored uncompressed in the program's resources is handed over where it lies: read through a file, each
// one was copied whole before the start-up could go on, while the font engine reads only the tables it needs.
int registerFont(const QString &file)
{
    const QResource resource(file);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return QFontDatabase::addApplicationFont(file);
    return QFontDatabase::addApplicationFontFromData(
        QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size())));
}

QStringList addFont(const QString &file, QStringList &failed)
{
    const int id = registerFont(file);
    if (id < 0) {
        failed << file;
        return {};
    }
    return QFontDatabase::applicationFontFamilies(id);
}

} // namespace

bool ZFonts::ensureLoaded()
{
    FontState &s = state();
    if (s.attempted)
        return s.interLoaded;
    s.attempted = true;
    bool interFound = false;
    for (const char *file : kInterFiles) {
        if (addFont(QString::fromLatin1(file), s.failed).contains(interFamily()))
            interFound = true;
    }
    s.interLoaded = interFound && QFontDatabase::hasFamily(interFamily());
    // Emoji (common in guest feedback) come from the colour emoji font where the system has one, before any other
    // font that has them in black and white or as empty boxes.
    QFont::insertSubstitution(interFamily(), QString::fromLatin1(kEmojiFamily));
    const QStringList iconFamilies = addFont(QString::fromLatin1(kIconFile), s.failed);
    if (!iconFamilies.isEmpty())
        s.iconFamily = iconFamilies.first();
    return s.interLoaded;
}

QString ZFonts::iconFamily()
{
    ensureLoaded();
    return state().iconFamily;
}

QStringList ZFonts::failedFiles() { return state().failed; }
