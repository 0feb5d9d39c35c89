/*
 * Builds the JSON payload of a crash event, which the reporter then dumps into an upload envelope.
 * The ordered JSON type keeps keys in the order they are assigned. Missing platform, level and
 * environment get defaults, while an empty release or stack trace leaves its key out.
 */
#include "platform/crash/crash_event.h"

namespace {

std::string utf8(const QString &text) { return text.toStdString(); }

// Tag keys and values are limited to 200 characters by the service.
std::string tagText(const QString &text) { return utf8(text.left(200)); }

// A failure's text may quote what a server answered (an HTML error page, a long JSON message): a report carries
// its beginning only.
constexpr qsizetype kMaxExceptionValue = 1000;

std::string exceptionValue(const QString &text)
{
    if (text.size() <= kMaxExceptionValue)
        return utf8(text);
    // Only the note goes through arg(), so a "%1" inside the failure's own text is left alone. A
    // text of 1000 characters stays whole; one of 1001 keeps 1000 and gains "… (1001 characters)".
    return utf8(text.left(kMaxExceptionValue) + QStringLiteral("… (%1 characters)").arg(text.size()));
}

} // namespace

nlohmann::ordered_json ZCrashEvent::toJson(const QString &sdkName, const QString &sdkVersion) const
{
    nlohmann::ordered_json event;
    event["event_id"] = utf8(eventId);
    event["timestamp"] = utf8(timestamp.toUTC().toString(Qt::ISODateWithMs));
    event["platform"] = utf8(platform.value_or(QStringLiteral("native")));
    event["level"] = utf8(level.value_or(QStringLiteral("error")));
    auto values = nlohmann::ordered_json::array();
    for (const ZCrashException &exception : exceptions) {
        nlohmann::ordered_json item;
        item["type"] = utf8(exception.type);
        item["value"] = exceptionValue(exception.value);
        // A braced list of string-keyed pairs becomes a JSON object, not an array.
        item["mechanism"] = {{"type", utf8(exception.mechanism)}, {"handled", exception.handled}};
        values.push_back(std::move(item));
    }
    event["exception"] = {{"values", std::move(values)}};
    // Created as an object so that an event without tags carries {} and not null.
    auto tagObject = nlohmann::ordered_json::object();
    if (tags) {
        for (auto it = tags->cbegin(); it != tags->cend(); ++it)
            tagObject[tagText(it.key())] = tagText(it.value());
    }
    event["tags"] = std::move(tagObject);
    event["sdk"] = {{"name", utf8(sdkName)}, {"version", utf8(sdkVersion)}};
    if (!release.isEmpty())
        event["release"] = utf8(release);
    event["environment"] = utf8(environment.isEmpty() ? QStringLiteral("production") : environment);
    if (!stackTrace.isEmpty())
        event["extra"] = {{"stack_trace", utf8(stackTrace)}};
    return event;
}
