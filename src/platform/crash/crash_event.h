#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// One exception of a crash event: its type name, its value (the failure's text form) and the text form of the
// thrown object itself. `mechanism` tells how it was caught ("generic" for explicit captures, the hook's name for
// the global hooks); `handled` is false only for failures that end the process.
struct ZCrashException {
    QString type;
    QString value;
    std::optional<QString> thrownText;
    QString mechanism = QStringLiteral("generic");
    bool handled = true;
};

// A crash event as this program's crash-report client builds, filters and sends it. The before-send hook sees
// every field; absent parts (thrown object, platform, level, tags) read as empty texts there.
class ZCrashEvent {
public:
    QString eventId; // 32 lower-case hex digits
    QDateTime timestamp; // UTC
    std::optional<QString> thrownText; // text form of the thrown object
    QList<ZCrashException> exceptions; // chained failures oldest first
    std::optional<QString> platform = QStringLiteral("native");
    std::optional<QString> level = QStringLiteral("error");
    std::optional<QMap<QString, QString>> tags;
    QString release;
    QString environment = QStringLiteral("production");
    QString stackTrace;

    // The event payload of an envelope. The thrown object's text is in-process data for the filter only; the
    // exceptions' values carry it to the service.
    nlohmann::ordered_json toJson(const QString &sdkName, const QString &sdkVersion) const;
};
