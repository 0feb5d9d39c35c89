#include "ui/design/fonts.h"

#include "shipped_fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QResource>

#include <algorithm>
#include <array>
#include <initializer_list>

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

// A font file of the system's font configuration, with the weight and slant it gives its family.
struct SystemFont {
    QString file;
    int weight = 0;
    int slant = 0;
};

// The files that the system's font configuration holds for `family`.
QList<SystemFont> systemFonts(const QString &family)
{
    QList<SystemFont> fonts;
#ifdef QUENLAR_HAVE_FONTCONFIG
    FcObjectSet *wanted = FcObjectSetBuild(FC_FILE, FC_WEIGHT, FC_SLANT, nullptr);
    const QByteArray name = family.toUtf8();
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
    if (FcFontSet *set = FcFontList(nullptr, pattern, wanted)) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8 *file = nullptr;
            SystemFont font;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                continue;
            font.file = QString::fromUtf8(reinterpret_cast<const char *>(file));
            FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &font.weight);
            FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &font.slant);
            fonts.append(font);
        }
        FcFontSetDestroy(set);
    }
    FcPatternDestroy(pattern);
    FcObjectSetDestroy(wanted);
#else
    Q_UNUSED(family);
#endif
    return fonts;
}

// Whether the font database draws each of `resources` from the system's very same file: the system's font
// configuration holds a file identical to each, and no other file of that weight and slant of `family` (such as
// the same font in another container, which the database may choose instead).
bool heldBySystem(const QString &family, const std::initializer_list<const char *> resources)
{
    const QList<SystemFont> fonts = systemFonts(family);
    QList<const SystemFont *> held;
    for (const char *resource : resources) {
        const auto same = std::find_if(fonts.begin(), fonts.end(), [resource](const SystemFont &font) {
            return ZFonts::isShippedFile(font.file, QString::fromLatin1(resource));
        });
        if (same == fonts.end())
            return false;
        held.append(&*same);
    }
    for (const SystemFont &font : fonts) {
        const bool sameStyle = std::any_of(held.begin(), held.end(), [&font](const SystemFont *kept) {
            return kept->weight == font.weight && kept->slant == font.slant;
        });
        if (sameStyle && !held.contains(&font))
            return false;
    }
    return QFontDatabase::hasFamily(family);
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
    // with other files of the same styles, gets the shipped copies.
    bool interFound = heldBySystem(interFamily(), {kInterFiles[0], kInterFiles[1], kInterFiles[2], kInterFiles[3]});
    if (!interFound) {
        for (const char *file : kInterFiles) {
            if (addFont(QString::fromLatin1(file), s.failed).contains(interFamily()))
                interFound = true;
        }
    }
    s.interLoaded = interFound && QFontDatabase::hasFamily(interFamily());
    // Emoji (common in guest feedback) come from the colour emoji font where the system has one, before any other
    // font that has them in black and white or as empty boxes.
    QFont::insertSubstitution(interFamily(), QString::fromLatin1(kEmojiFamily));
    if (heldBySystem(QString::fromLatin1(kIconFamily), {kIconFile})) {
        s.iconFamily = QString::fromLatin1(kIconFamily);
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
