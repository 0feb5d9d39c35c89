/*
 * Turns an RSS update feed into a list of installable builds and picks the newest. Reading has two
 * passes: the XML pass collects items with their enclosures, then each item is narrowed to the one
 * enclosure that suits the given system markers, and items left without an enclosure, a version or
 * a usable address are dropped. A feed that is not well-formed RSS throws instead of giving a
 * partial list. The markers are taken in preference order, most specific first.
 */
#include "platform/updater/appcast_reader.h"

#include "platform/errors/z_exception.h"
#include "platform/updater/version_comparison.h"

#include <QSysInfo>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

constexpr auto kSparkleNamespace = "http://www.andymatuschak.org/xml-namespaces/sparkle";

struct Enclosure {
    QUrl url;
    QString os;
    std::optional<qint64> length;
    QByteArray edSignature;
    QString version;
    QString shortVersion;
};

// An item may hold several enclosures, and its version may stand in an element or in an enclosure
// attribute, so both are kept until the enclosure is chosen.
struct RawItem {
    QString title;
    QString version;
    QString shortVersion;
    QString minimumSystemVersion;
    std::vector<Enclosure> enclosures;
};

// Compares the namespace address, not the prefix, so a feed may bind it to another prefix.
bool isSparkle(const QXmlStreamReader &xml) { return xml.namespaceUri() == QLatin1String(kSparkleNamespace); }

QString sparkleAttribute(const QXmlStreamAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(kSparkleNamespace), QLatin1String(name)).toString().trimmed();
}

Enclosure readEnclosure(const QXmlStreamAttributes &attributes)
{
    Enclosure enclosure;
    // Strict mode makes a malformed address an invalid QUrl, and read() later drops the item that
    // ends up with it.
    enclosure.url = QUrl(attributes.value(QLatin1String("url")).toString().trimmed(), QUrl::StrictMode);
    // Lower case here, and compared exactly in pickEnclosure, so markers must be lower case.
    enclosure.os = sparkleAttribute(attributes, "os").toLower();
    bool ok = false;
    const qint64 length = attributes.value(QLatin1String("length")).toString().trimmed().toLongLong(&ok);
    if (ok && length > 0)
        enclosure.length = length;
    enclosure.edSignature = sparkleAttribute(attributes, "edSignature").toLatin1();
    // sparkle:installerArguments is not read: the signature does not cover it, the build fixes the arguments.
    enclosure.version = sparkleAttribute(attributes, "version");
    enclosure.shortVersion = sparkleAttribute(attributes, "shortVersionString");
    return enclosure;
}

RawItem readItem(QXmlStreamReader &xml)
{
    RawItem item;
    // Each branch must consume its element to the end, by reading its text or skipping it;
    // otherwise the next call would step into that element's children.
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (name == QLatin1String("enclosure") && xml.namespaceUri().isEmpty()) {
            item.enclosures.push_back(readEnclosure(xml.attributes()));
            xml.skipCurrentElement();
        } else if (name == QLatin1String("title") && xml.namespaceUri().isEmpty()) {
            item.title = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        } else if (isSparkle(xml) && name == QLatin1String("version")) {
            item.version = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        } else if (isSparkle(xml) && name == QLatin1String("shortVersionString")) {
            item.shortVersion = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        } else if (isSparkle(xml) && name == QLatin1String("minimumSystemVersion")) {
            item.minimumSystemVersion = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        } else {
            xml.skipCurrentElement();
        }
    }
    return item;
}

// The enclosure for this machine: the first marker in preference order that an enclosure names, then one that
// names no system at all.
const Enclosure *pickEnclosure(const RawItem &item, const QStringList &osMarkers)
{
    // Markers are the outer loop, so preference beats feed order: with "windows-x64", "windows", a
    // later x64 enclosure wins over an earlier plain one. The pointer refers into the item and
    // lives no longer than it.
    for (const QString &marker : osMarkers) {
        for (const Enclosure &enclosure : item.enclosures) {
            if (enclosure.os == marker)
                return &enclosure;
        }
    }
    for (const Enclosure &enclosure : item.enclosures) {
        if (enclosure.os.isEmpty())
            return &enclosure;
    }
    return nullptr;
}

} // namespace

std::vector<ZAppcastItem> ZAppcastReader::read(const QByteArray &feed, const QStringList &osMarkers)
{
    QXmlStreamReader xml(feed);
    std::vector<RawItem> rawItems;
    bool sawChannel = false;
    // An empty feed ends here too, as it has no start element.
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("rss"))
        throw ZFormatException(QStringLiteral("The update feed is not an RSS document"));
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("channel")) {
            xml.skipCurrentElement();
            continue;
        }
        sawChannel = true;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("item") && xml.namespaceUri().isEmpty())
                rawItems.push_back(readItem(xml));
            else
                xml.skipCurrentElement();
        }
    }
    // The loops end the same way on an XML error as at an end tag, so the error is looked for
    // before anything read is used.
    if (xml.hasError())
        throw ZFormatException(QStringLiteral("The update feed is not well-formed: ") + xml.errorString());
    if (!sawChannel)
        throw ZFormatException(QStringLiteral("The update feed has no channel"));

    std::vector<ZAppcastItem> items;
    for (const RawItem &raw : rawItems) {
        const Enclosure *enclosure = pickEnclosure(raw, osMarkers);
        if (!enclosure)
            continue;
        ZAppcastItem item;
        item.title = raw.title;
        // The item's own element wins; the enclosure's attribute only fills in when that is empty.
        item.version = raw.version.isEmpty() ? enclosure->version : raw.version;
        item.shortVersion = raw.shortVersion.isEmpty() ? enclosure->shortVersion : raw.shortVersion;
        item.minimumSystemVersion = raw.minimumSystemVersion;
        item.installerUrl = enclosure->url;
        item.os = enclosure->os;
        item.length = enclosure->length;
        item.edSignature = enclosure->edSignature;
        if (item.version.isEmpty() || !item.installerUrl.isValid() || item.installerUrl.isEmpty())
            continue;
        items.push_back(std::move(item));
    }
    return items;
}

std::optional<ZAppcastItem> ZAppcastReader::newest(const std::vector<ZAppcastItem> &items)
{
    const ZAppcastItem *best = nullptr;
    for (const ZAppcastItem &item : items) {
        // Strictly greater, so of equal versions the first in the list stays.
        if (!best || ZVersionComparison::compare(item.version, best->version) > 0)
            best = &item;
    }
    if (!best)
        return std::nullopt;
    return *best;
}

QStringList ZAppcastReader::osMarkersFor(const QString &platform)
{
    const QString arch = QSysInfo::currentCpuArchitecture();
    QString suffix;
    if (arch == QLatin1String("x86_64"))
        suffix = QStringLiteral("x64");
    else if (arch == QLatin1String("arm64"))
        suffix = QStringLiteral("arm64");
    else if (arch == QLatin1String("i386"))
        suffix = QStringLiteral("x86");
    QStringList markers;
    // On x86_64, "windows" gives "windows-x64" and "windows"; on an architecture not named above,
    // only "windows".
    if (!suffix.isEmpty())
        markers << platform + QLatin1Char('-') + suffix;
    markers << platform;
    return markers;
}
