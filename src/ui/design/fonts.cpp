#include "ui/design/fonts.h"

#include "shipped_fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QResource>

#include <array>
#include <optional>

#ifdef QUENLAR_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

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
constexpr const char *kIconFamily = "Material Icons";
constexpr const char *kEmojiFamily = "Noto Color Emoji";

// A font file of the system's font configuration and the family it gives.
struct SystemFont {
    QString file;
    QString family;
};

// The files that the system's font configuration holds for the shipped fonts' families.
QList<SystemFont> systemFonts()
{
    QList<SystemFont> fonts;
#ifdef QUENLAR_HAVE_FONTCONFIG
    FcObjectSet *wanted = FcObjectSetBuild(FC_FILE, nullptr);
    for (const QString &family : {ZFonts::interFamily(), QString::fromLatin1(kIconFamily)}) {
        const QByteArray name = family.toUtf8();
        FcPattern *pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
        if (FcFontSet *set = FcFontList(nullptr, pattern, wanted)) {
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8 *file = nullptr;
                if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                    fonts.append({QString::fromUtf8(reinterpret_cast<const char *>(file)), family});
            }
            FcFontSetDestroy(set);
        }
        FcPatternDestroy(pattern);
    }
    FcObjectSetDestroy(wanted);
#endif
    return fonts;
}

// The system's font that is the very file shipped as `resource`, if it holds one.
std::optional<SystemFont> heldBySystem(const char *resource, const QList<SystemFont> &fonts)
{
    for (const SystemFont &font : fonts) {
        if (ZFonts::isShippedFile(font.file, QString::fromLatin1(resource)))
            return font;
    }
    return std::nullopt;
}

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
    // Where the system's font configuration holds the shipped fonts as the very same files, the font database
    // draws from the system's files (even with the shipped copies registered, it drew most weights from them):
    // registering the copies too only read the same bytes into memory a second time. A system without them, or
    // with other files of the same families, gets the shipped copies.
    const QList<SystemFont> system = systemFonts();
    bool interFound = true;
    for (const char *file : kInterFiles) {
        if (!heldBySystem(file, system))
            interFound = false;
    }
    if (!interFound || !QFontDatabase::hasFamily(interFamily())) {
        interFound = false;
        for (const char *file : kInterFiles) {
            if (addFont(QString::fromLatin1(file), s.failed).contains(interFamily()))
                interFound = true;
        }
    }
    s.interLoaded = interFound && QFontDatabase::hasFamily(interFamily());
    // Emoji (common in guest feedback) come from the colour emoji font where the system has one, before any other
    // font that has them in black and white or as empty boxes.
    QFont::insertSubstitution(interFamily(), QString::fromLatin1(kEmojiFamily));
    const std::optional<SystemFont> icons = heldBySystem(kIconFile, system);
    if (icons && QFontDatabase::hasFamily(icons->family)) {
        s.iconFamily = icons->family;
    } else if (const QStringList iconFamilies = addFont(QString::fromLatin1(kIconFile), s.failed);
               !iconFamilies.isEmpty()) {
        s.iconFamily = iconFamilies.first();
    }
    return s.interLoaded;
}

bool ZFonts::isShippedFile(const QString &path, const QString &resource)
{
    const QByteArray name = resource.toLatin1();
    for (const ZShippedFontFile &shipped : kShippedFontFiles) {
        if (name != shipped.resource)
            continue;
        QFile file(path);
        if (file.size() != shipped.size || !file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray directory = file.read(qint64(shipped.tableDirectory.size()));
        return std::string_view(directory.constData(), std::size_t(directory.size())) == shipped.tableDirectory;
    }
    return false;
}

QString ZFonts::iconFamily()
{
    ensureLoaded();
    return state().iconFamily;
}

QStringList ZFonts::failedFiles() { return state().failed; }
