#pragma once

#include "platform/updater/appcast_item.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Reads the update feed: an RSS 2.0 channel of <item>s with the Sparkle extensions. The version strings may
// be child elements of the item or attributes of its enclosure; each item may carry several enclosures, one per
// operating system.
class ZAppcastReader {
public:
    ZAppcastReader() = delete;

    // Every item that has an installer for one of `osMarkers` (in order of preference; an enclosure without a
    // sparkle:os fits every machine, after the named ones). Items without a version or without a fitting
    // enclosure are skipped. ZFormatException when the feed is not well-formed XML or has no RSS channel.
    static std::vector<ZAppcastItem> read(const QByteArray &feed, const QStringList &osMarkers);

    // The newest item by version (document order decides between equal versions), or none.
    static std::optional<ZAppcastItem> newest(const std::vector<ZAppcastItem> &items);

    // The sparkle:os markers of `platform` on this machine's architecture, the exact one first ("windows-x64",
    // "windows").
    static QStringList osMarkersFor(const QString &platform);
};
