/*
 * Checks the two gates in front of crash reporting: shouldReportErrorToSentry() judges an
 * exception, filterQuenlarSentryEvent() a finished event. Both drop expected failures such as
 * timeouts, lost connections and refused sign-ins, and let real defects through. The event gate
 * knows four more phrases and also drops one narrow pattern of native aborts. Helpers build events
 * from exceptions through a ZCrashReporter, and the tests vary one property at a time to show
 * which of them decides.
 */
#include "utils/sentry_filter.h"

#include "platform/crash/crash_reporter.h"
#include "platform/errors/auth_exceptions.h"
#include "platform/errors/http_exceptions.h"
#include "platform/errors/postgrest_exception.h"
#include "platform/errors/timeout_exception.h"
#include "platform/errors/z_exception.h"

#include "support/failure.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace std::chrono_literals;

using test_support::failure;

namespace {

// The name only serves the trace, so that a failing row can be told from the others.
struct ErrorCase {
    const char *name;
    std::exception_ptr error;
    bool report;
};

TEST(ShouldReportErrorToSentry, SkipsExpectedFailuresOfThisCodeBase)
{
    const QUrl uri(QStringLiteral("http://127.0.0.1:54321/auth/v1/token"));
    // Some rows carry a plain std::runtime_error, so their text alone has to give them away, in
    // any letter case. The two PostgrestException rows show the reverse: the type does not decide,
    // since code 504 is skipped and 42703 is reported. The expired reset link is reported here but
    // dropped by the event filter below.
    const std::vector<ErrorCase> cases{
        {"timeout", failure(TimeoutException(QStringLiteral("Future not completed"), 12s)), false},
        {"clientSocketRefused", failure(ClientSocketException(QStringLiteral("Connection refused"), uri)), false},
        {"clientSocketLookup", failure(ClientSocketException(QStringLiteral("Failed host lookup: 'x'"))), false},
        {"socketReset", failure(SocketException(QStringLiteral("Connection reset by peer"))), false},
        {"authApi",
         failure(
             AuthApiException(QStringLiteral("Invalid login credentials"), 400, QStringLiteral("invalid_credentials"))),
         false},
        {"authRetryable",
         failure(AuthRetryableFetchException(TimeoutException(QStringLiteral("deadline"), 12s).toString())), false},
        {"authUnexpectedMessage", failure(AuthUnknownException(QStringLiteral("Internal error"), 500)), false},
        {"notAuthenticated", failure(std::runtime_error("Not authenticated")), false},
        {"hostLookupAnyCase", failure(std::runtime_error("DNS: Host Lookup refused")), false},
        {"gateway504", failure(PostgrestException(QStringLiteral("Gateway Timeout"), QStringLiteral("504"))), false},
        {"databaseDefect",
         failure(PostgrestException(QStringLiteral("column x does not exist"), QStringLiteral("42703"))), true},
        {"stateError", failure(ZStateError(QStringLiteral("No restaurant selected"))), true},
        {"formatError", failure(ZFormatException(QStringLiteral("row without id"))), true},
        {"resetLinkExpiredOnlyInEventList", failure(std::runtime_error("Reset link expired")), true},
        {"aborted", failure(RequestAbortedException(uri)), true},
    };
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shouldReportErrorToSentry(c.error), c.report);
    }
}

TEST(SentryFilterPhrases, HaveTheirFixedCountsAndOrder)
{
    // Both sizes are asserted first, as last() must not be called on an empty list.
    ASSERT_EQ(sentry_filter::expectedErrorPhrases().size(), 26);
    ASSERT_EQ(sentry_filter::expectedEventPhrases().size(), 30);
    // The event list is the error list followed by four phrases of its own. A phrase meant for
    // both gates therefore belongs among the first 26, and any addition changes these counts.
    EXPECT_EQ(sentry_filter::expectedEventPhrases().mid(0, 26), sentry_filter::expectedErrorPhrases());
    EXPECT_EQ(sentry_filter::expectedEventPhrases().last(), QStringLiteral("reset link is invalid, expired"));
}

ZCrashEvent eventOf(const std::exception_ptr &error, std::optional<ZCrashReporter::Tags> tags = std::nullopt)
{
    // One reporter serves all calls and is built at the first of them.
    static ZCrashReporter reporter;
    return reporter.eventFor(error, {}, tags);
}

// The error text matches no phrase, so whether such an event is dropped depends on the tags alone.
ZCrashEvent plainEvent(std::optional<ZCrashReporter::Tags> tags = std::nullopt)
{
    return eventOf(failure(std::logic_error("index out of range")), std::move(tags));
}

// A fatal native abort as the automated test device reports it.
ZCrashEvent nativeNoise()
{
    // The platform stays as the reporter set it, and that value counts as native: the case that
    // changes it to cocoa is no longer noise.
    ZCrashEvent event = eventOf(failure(std::runtime_error("Fatal signal SIGABRT in syscall")));
    event.level = QStringLiteral("fatal");
    // Replaces whatever tags the event had. The conditions hold together, not singly: changing
    // just the device, the os or the handled tag lets the event through.
    event.tags = ZCrashReporter::Tags{
        {QStringLiteral("mechanism"), QStringLiteral("signalhandler")},
        {QStringLiteral("handled"), QStringLiteral("no")},
        {QStringLiteral("installerStore"), QStringLiteral("com.android.vending")},
        {QStringLiteral("device"), QStringLiteral("OnePlus8Pro")},
        {QStringLiteral("device.class"), QStringLiteral("low")},
        {QStringLiteral("os"), QStringLiteral("Android 11")},
    };
    return event;
}

// Works on its own copy, so the caller's event stays as it was, and overwrites a value already
// stored under the key. The event must have tags, since the optional is dereferenced unchecked.
ZCrashEvent withTag(ZCrashEvent event, const QString &key, const QString &value)
{
    event.tags->insert(key, value);
    return event;
}

struct EventCase {
    const char *name;
    ZCrashEvent event;
    bool sent;
};

TEST(FilterQuenlarSentryEvent, DropsExpectedEventsAndNativeNoise)
{
    // Differs from the noise event in its platform only, which is enough to have it sent.
    ZCrashEvent notNative = nativeNoise();
    notNative.platform = QStringLiteral("cocoa");
    // Starts from the cocoa event, so the origin tag is the one thing left that marks it as
    // native. Upper case must not matter.
    ZCrashEvent nativeByOrigin = notNative;
    nativeByOrigin.tags->insert(QStringLiteral("event.origin"), QStringLiteral("ANDROID"));
    // The level field no longer says fatal; the tag has to make up for it, again in any letter
    // case.
    ZCrashEvent fatalByTag = nativeNoise();
    fatalByTag.level = QStringLiteral("error");
    fatalByTag.tags->insert(QStringLiteral("level"), QStringLiteral("FATAL"));
    // The abort text is looked for in the thrown text and in the exception list, so both are
    // replaced; SIGABRT left in one of them could still make this noise.
    ZCrashEvent noAbortText = nativeNoise();
    noAbortText.thrownText = QStringLiteral("segfault");
    noAbortText.exceptions = {{QStringLiteral("Signal"), QStringLiteral("SIGSEGV"), QStringLiteral("segfault")}};
    // With neither platform nor level the filter has nothing to match and must keep the event.
    ZCrashEvent bare;
    bare.platform.reset();
    bare.level.reset();

    // Messages such as Weird hold no known phrase, so those events are dropped for their exception
    // type. Tag keys are searched as well as tag values. The device name is compared without
    // regard to case but not trimmed: oneplus8pro is noise, the same name with spaces around it is
    // not.
    const std::vector<EventCase> cases{
        {"timeout", eventOf(failure(TimeoutException(QStringLiteral("x"), 12s))), false},
        {"authApiViaGlobalHook", eventOf(failure(AuthApiException(QStringLiteral("Weird"), 400))), false},
        {"authBaseViaGlobalHook", eventOf(failure(AuthException(QStringLiteral("Weird")))), false},
        {"resetLinkExpired", eventOf(failure(std::runtime_error("Reset link expired"))), false},
        {"resetLinkInvalid", eventOf(failure(std::runtime_error("Reset link is invalid, expired or used"))), false},
        {"clientSocket", eventOf(failure(ClientSocketException(QStringLiteral("Network is unreachable")))), false},
        {"oneTagHolds504", plainEvent(ZCrashReporter::Tags{{QStringLiteral("http"), QStringLiteral("Code: 504")}}),
         false},
        {"tagKeyHoldsPhrase", plainEvent(ZCrashReporter::Tags{{QStringLiteral("otp_expired"), QStringLiteral("1")}}),
         false},
        {"realDefect",
         plainEvent(
             ZCrashReporter::Tags{{QStringLiteral("app_error_context"), QStringLiteral("FeedNotifier.load failed")}}),
         true},
        {"stateError", eventOf(failure(ZStateError(QStringLiteral("No restaurant selected")))), true},
        {"nativeNoise", nativeNoise(), false},
        {"nativeNoiseLowerCaseDevice", withTag(nativeNoise(), QStringLiteral("device"), QStringLiteral("oneplus8pro")),
         false},
        {"deviceWithSpacesIsNotNoise",
         withTag(nativeNoise(), QStringLiteral("device"), QStringLiteral(" OnePlus8Pro ")), true},
        {"otherOsIsNotNoise", withTag(nativeNoise(), QStringLiteral("os"), QStringLiteral("Android 12")), true},
        {"handledIsNotNoise", withTag(nativeNoise(), QStringLiteral("handled"), QStringLiteral("yes")), true},
        {"notNativeIsNotNoise", notNative, true},
        {"nativeByOriginTag", nativeByOrigin, false},
        {"fatalByLevelTag", fatalByTag, false},
        {"noAbortTextIsNotNoise", noAbortText, true},
        {"emptyEvent", bare, true},
    };
    for (const EventCase &c : cases) {
        SCOPED_TRACE(c.name);
        // An empty result means the event is dropped.
        EXPECT_EQ(filterQuenlarSentryEvent(c.event).has_value(), c.sent);
    }
}

TEST(FilterQuenlarSentryEvent, EventTextJoinsAllFiveParts)
{
    ZCrashEvent event;
    event.thrownText = QStringLiteral("Thrown");
    // The second exception has no thrown text. Its place stays in the joined text as an empty
    // piece, which explains the two spaces before native below.
    event.exceptions = {{QStringLiteral("TypeA"), QStringLiteral("Value A"), QStringLiteral("ThrownA")},
                        {QStringLiteral("TypeB"), QStringLiteral("Value B"), std::nullopt}};
    event.platform = QStringLiteral("Native");
    event.level = QStringLiteral("Error");
    event.tags = ZCrashReporter::Tags{{QStringLiteral("K"), QStringLiteral("V")}};
    // The order is thrown text, exceptions, platform, level, tags, all in lower case, so phrases
    // have to be lower case to match.
    EXPECT_EQ(sentry_filter::_eventText(event),
              QStringLiteral("thrown typea value a throwna typeb value b  native error k v"));

    // None of this text is a known phrase, so a value is expected here. The kept event still has
    // the tag K with V: lower case is applied to the joined text, not to the event.
    const ZCrashEvent kept = *filterQuenlarSentryEvent(event);
    EXPECT_EQ(kept.eventId, event.eventId);
    EXPECT_EQ(kept.tags, event.tags);
}

} // namespace
