/*
 * Decides which errors and crash events are reported, mainly by searching lower-cased text for
 * phrases of expected conditions. shouldReportErrorToSentry() judges a thrown error, while
 * filterQuenlarSentryEvent() judges a whole event and returns it unchanged, or nullopt to drop it.
 * The event path first tests for one narrow device profile and then searches a phrase list that
 * extends the one for errors. Both paths share the same helpers for lower-casing and searching.
 */
#include "utils/sentry_filter.h"

#include "platform/errors/auth_exceptions.h"
#include "platform/errors/z_exception.h"

namespace sentry_filter {

// Phrases must be in lower case: the searched text is lowered but the phrases are not, so one with
// a capital letter would not match. They match anywhere in the text, so a short phrase silences
// many messages; "Request timed out after 5 s" is caught by "timed out".
const QStringList &expectedErrorPhrases()
{
    static const QStringList phrases{
        QStringLiteral("authsessionmissingexception"),
        QStringLiteral("invalid or expired token"),
        QStringLiteral("not authenticated"),
        QStringLiteral("invalid login credentials"),
        QStringLiteral("invalid_credentials"),
        QStringLiteral("email not confirmed"),
        QStringLiteral("user already registered"),
        QStringLiteral("refresh_token_not_found"),
        QStringLiteral("invalid refresh token"),
        QStringLiteral("email link is invalid or has expired"),
        QStringLiteral("otp_expired"),
        QStringLiteral("access_denied"),
        QStringLiteral("code verifier could not be found"),
        QStringLiteral("failed host lookup"),
        QStringLiteral("host lookup"),
        QStringLiteral("socketexception"),
        QStringLiteral("timeoutexception"),
        QStringLiteral("gateway timeout"),
        QStringLiteral("code: 504"),
        QStringLiteral("networkerror when attempting to fetch"),
        QStringLiteral("network is unreachable"),
        QStringLiteral("connection refused"),
        QStringLiteral("connection reset by peer"),
        QStringLiteral("clientexception with socketexception"),
        QStringLiteral("connection timed out"),
        QStringLiteral("timed out"),
    };
    return phrases;
}

const QStringList &expectedEventPhrases()
{
    // Builds on the error list, so a phrase added there also drops events. The additions apply to
    // events alone.
    static const QStringList phrases = expectedErrorPhrases()
                                       + QStringList{
                                           QStringLiteral("authapiexception"),
                                           QStringLiteral("authexception"),
                                           QStringLiteral("reset link expired"),
                                           QStringLiteral("reset link is invalid, expired"),
                                       };
    return phrases;
}

// The search is case-sensitive and expects normalised text. An empty phrase would match every
// text, and an empty list matches none.
bool _containsAny(const QString &text, const QStringList &phrases)
{
    for (const QString &phrase : phrases) {
        if (text.contains(phrase))
            return true;
    }
    return false;
}

QString _normalize(const QString &text) { return text.toLower(); }

// A missing value is compared as an empty string, so it does not equal a non-empty expectation.
// Both sides are lowered, so the expected value may be in mixed case.
bool _equalsNormalized(const std::optional<QString> &value, const QString &expected)
{
    return _normalize(value.value_or(QString())) == _normalize(expected);
}

// Gathers the searchable parts of an event, tag names as well as tag values. The spaces keep
// neighbouring parts from running together: type "TimeoutException" with value "after 5 s" becomes
// "timeoutexception after 5 s", which matches a phrase.
QString _eventText(const ZCrashEvent &event)
{
    QStringList exceptions;
    for (const ZCrashException &exception : event.exceptions) {
        exceptions << (exception.type + QLatin1Char(' ') + exception.value + QLatin1Char(' ')
                       + exception.thrownText.value_or(QString()));
    }
    QStringList tags;
    if (event.tags) {
        for (auto it = event.tags->cbegin(); it != event.tags->cend(); ++it)
            tags << (it.key() + QLatin1Char(' ') + it.value());
    }
    const QStringList parts{
        event.thrownText.value_or(QString()), exceptions.join(QLatin1Char(' ')), event.platform.value_or(QString()),
        event.level.value_or(QString()),      tags.join(QLatin1Char(' ')),
    };
    return _normalize(parts.join(QLatin1Char(' ')));
}

// Origin, kind of crash and device profile must all match. A missing tag counts as a mismatch, so
// an event with incomplete tags is not dropped by this test.
bool _isGoogleAutomatedNativeNoise(const ZCrashEvent &event)
{
    const QMap<QString, QString> tags = event.tags.value_or(QMap<QString, QString>());
    // Tag names are looked up exactly as written; only the values are compared without regard to
    // case.
    const auto tag = [&tags](const QString &key) -> std::optional<QString> {
        const auto it = tags.constFind(key);
        if (it == tags.cend())
            return std::nullopt;
        return it.value();
    };

    // One of the three marks is enough, as the origin may be given by the platform field or by
    // either tag.
    const bool nativeOrigin = _equalsNormalized(event.platform, QStringLiteral("native"))
                              || _equalsNormalized(tag(QStringLiteral("event.environment")), QStringLiteral("native"))
                              || _equalsNormalized(tag(QStringLiteral("event.origin")), QStringLiteral("android"));
    if (!nativeOrigin)
        return false;

    const QString text = _eventText(event);
    // The level may come from the event or its tag, but both the mechanism and handled tags are
    // required. "sigabrt" is listed separately because it does not contain "abort".
    const bool fatalNativeAbort =
        (_equalsNormalized(event.level, QStringLiteral("fatal"))
         || _equalsNormalized(tag(QStringLiteral("level")), QStringLiteral("fatal")))
        && _equalsNormalized(tag(QStringLiteral("mechanism")), QStringLiteral("signalhandler"))
        && _equalsNormalized(tag(QStringLiteral("handled")), QStringLiteral("no"))
        && _containsAny(text, {QStringLiteral("syscall"), QStringLiteral("sigabrt"), QStringLiteral("abort")});
    if (!fatalNativeAbort)
        return false;

    // All four tags must agree, which keeps the filter to a single profile; the same crash on
    // another device goes on to the phrase search.
    return _equalsNormalized(tag(QStringLiteral("installerStore")), QStringLiteral("com.android.vending"))
           && _equalsNormalized(tag(QStringLiteral("device")), QStringLiteral("OnePlus8Pro"))
           && _equalsNormalized(tag(QStringLiteral("device.class")), QStringLiteral("low"))
           && _equalsNormalized(tag(QStringLiteral("os")), QStringLiteral("Android 11"));
}

} // namespace sentry_filter

bool shouldReportErrorToSentry(const std::exception_ptr &error)
{
    using namespace sentry_filter;
    // Tested before the text, so these failures are held back whatever their message says.
    if (isAuthFailure(error))
        return false;
    return !_containsAny(_normalize(errorText(error)), expectedErrorPhrases());
}

std::optional<ZCrashEvent> filterQuenlarSentryEvent(ZCrashEvent event)
{
    using namespace sentry_filter;
    if (_isGoogleAutomatedNativeNoise(event))
        return std::nullopt;
    // An event whose exception type is "AuthException" is dropped here through the added phrase
    // "authexception", even when its message contains no listed phrase.
    if (_containsAny(_eventText(event), expectedEventPhrases()))
        return std::nullopt;
    return event;
}
