#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// One published build in the update feed, with the installer chosen for this machine.
struct ZAppcastItem {
    QString title;
    QString version; // sparkle:version, compared with the installed build version
    QString shortVersion; // sparkle:shortVersionString, for display (the version when absent)
    QString minimumSystemVersion; // empty: any
    QUrl installerUrl; // enclosure url
    QString os; // enclosure sparkle:os; empty when the enclosure names none
    std::optional<qint64> length; // enclosure length in bytes, when given and positive
    QByteArray edSignature; // enclosure sparkle:edSignature (base64), empty when absent

    QString displayVersion() const { return shortVersion.isEmpty() ? version : shortVersion; }
};
