/*
 * Puts a table of exceptions, each held in an exception pointer, through ZAppError::message and
 * compares the text a user would read. The rows are grouped by the rule that should decide them,
 * in the order the rules apply. Several rows would also fit a later rule, and these pin down the
 * order: moving a rule in the code under test changes their text. Nothing is sent over the
 * network; the failures are built in place.
 */
#include "utils/app_error.h"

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

// Differs from the other expected texts, so a row that ends in it shows that no rule matched.
const QString kFallback = QStringLiteral("Localized fallback");
const char *const kTooLong = "The request took too long. Please try again.";
const char *const kNoInternet = "No internet connection. Please check your connection and try again.";
const char *const kAuthFailed = "Authentication failed. Please try again.";
const char *const kSaveFailed = "We could not save your changes right now. Please try again.";

// Gives the time-out as text only. Wrapped in a retryable authentication failure, it can be
// recognised by its words but not by its type.
QString timeoutText() { return TimeoutException(QStringLiteral("Future not completed"), 12s).toString(); }

struct MessageCase {
    const char *name;
    // An exception pointer can hold a thrown value of any type, such as the int 42 in the table,
    // and may also be null when there is no error to describe.
    std::exception_ptr error;
    // No value means the built-in text for database failures. A value is used as it stands, even
    // an empty one: {} in a row leaves the optional unset, whereas QString() sets it to an empty
    // text.
    std::optional<QString> postgrestFallback;
    QString expected;
};

// Rows that fit two rules show which comes first. "retryableRefusedIsAuthFailure" carries the text
// of a refused connection, but as an authentication failure it gives kAuthFailed and not
// kNoInternet. "postgrestCustom" says "network down", yet the database rule answers before the
// search for network words. "emailAndPasswordPrefersPassword" names both words in capitals, so it
// checks the password's precedence and that case is ignored.
std::vector<MessageCase> messageCases()
{
    // Only gives the exceptions an address to carry. "plainClientException" has it too and still
    // ends in the fallback, so an address alone does not make a failure a network failure.
    const QUrl uri(QStringLiteral("http://127.0.0.1:54321/rest/v1/restaurants"));
    return {
        // 1: retryable fetch failures that timed out
        {"retryableTimeout", failure(AuthRetryableFetchException(timeoutText())), {}, kTooLong},
        {"retryableTimedOut",
         failure(AuthRetryableFetchException(QStringLiteral("Connection Timed Out"))),
         {},
         kTooLong},
        // 2: any authentication failure
        {"invalidCredentials",
         failure(
             AuthApiException(QStringLiteral("Invalid login credentials"), 400, QStringLiteral("invalid_credentials"))),
         {},
         QStringLiteral("Your email or password is incorrect.")},
        {"tooManyAttempts",
         failure(AuthApiException(QStringLiteral("Request rate limit reached"), 429,
                                  QStringLiteral("over_request_rate_limit"))),
         {},
         QStringLiteral("Too many attempts. Please wait a few minutes and try again.")},
        {"emailSendRateLimit",
         failure(AuthApiException(QStringLiteral("email rate limit exceeded"), 429,
                                  QStringLiteral("over_email_send_rate_limit"))),
         {},
         QStringLiteral("Too many attempts. Please wait a few minutes and try again.")},
        {"emailNotConfirmed",
         failure(AuthApiException(QStringLiteral("Email not confirmed"), 400)),
         {},
         QStringLiteral("Please verify your email address before signing in.")},
        {"alreadyRegistered",
         failure(AuthApiException(QStringLiteral("User already registered"), 422)),
         {},
         QStringLiteral("An account with this email already exists.")},
        {"emailAndPasswordPrefersPassword",
         failure(AuthApiException(QStringLiteral("EMAIL owner@x.io: PASSWORD should be longer"), 422)),
         {},
         QStringLiteral("Your password could not be accepted. Please review it and try again.")},
        {"weakPassword",
         failure(
             AuthWeakPasswordException(QStringLiteral("Password is known to be weak"), 422, {QStringLiteral("pwned")})),
         {},
         QStringLiteral("Your password could not be accepted. Please review it and try again.")},
        {"emailOnly",
         failure(AuthApiException(QStringLiteral("Unable to validate email address: invalid format"), 400)),
         {},
         QStringLiteral("Please check your email address and try again.")},
        {"retryableRefusedIsAuthFailure",
         failure(
             AuthRetryableFetchException(ClientSocketException(QStringLiteral("Connection refused"), uri).toString())),
         {},
         kAuthFailed},
        {"sessionMissing", failure(AuthSessionMissingException()), {}, kAuthFailed},
        {"pkce",
         failure(AuthPKCEGrantCodeExchangeError(QStringLiteral("Code verifier could not be found"))),
         {},
         kAuthFailed},
        {"unknownAuth", failure(AuthUnknownException(QStringLiteral("Unexpected reply"), 500)), {}, kAuthFailed},
        // 3: database failures
        {"postgrestBuiltIn",
         failure(PostgrestException(QStringLiteral("duplicate key"), QStringLiteral("23505"))),
         {},
         kSaveFailed},
        {"postgrestCustom", failure(PostgrestException(QStringLiteral("network down"))), QStringLiteral("Custom"),
         QStringLiteral("Custom")},
        {"postgrestEmpty", failure(PostgrestException(QStringLiteral("x"))), QString(), QString()},
        // 4: socket failures
        {"clientSocketRefused",
         failure(ClientSocketException(QStringLiteral("Connection refused"), uri)),
         {},
         kNoInternet},
        {"clientSocketLookup",
         failure(ClientSocketException(QStringLiteral("Failed host lookup: 'x'"))),
         {},
         kNoInternet},
        {"socket", failure(SocketException(QStringLiteral("Connection reset by peer"))), {}, kNoInternet},
        // 5: time-outs
        {"timeout", failure(TimeoutException(QStringLiteral("Operation took too long"), 15s)), {}, kTooLong},
        // 6: text forms that speak of the network
        {"networkWordAnyCase", failure(std::runtime_error("NetWork stack gone")), {}, kNoInternet},
        {"hostLookupText",
         failure(ClientException(QStringLiteral("Failed host lookup: 'api.quenlar.com'"))),
         {},
         kNoInternet},
        // 7, 8
        {"notAuthenticated",
         failure(std::runtime_error("Not authenticated")),
         {},
         QStringLiteral("Please sign in again and retry.")},
        {"couldNotLaunch",
         failure(ZStateError(QStringLiteral("Could not launch mailto:x"))),
         {},
         QStringLiteral("We could not open the next step on this device.")},
        // 9
        {"stateError", failure(ZStateError(QStringLiteral("No restaurant selected"))), {}, kFallback},
        {"aborted", failure(RequestAbortedException(uri)), {}, kFallback},
        {"plainClientException", failure(ClientException(QStringLiteral("HTTP client is closed"), uri)), {}, kFallback},
        {"nonStandardThrow", std::make_exception_ptr(42), {}, kFallback},
        {"absentError", nullptr, {}, kFallback},
    };
}

TEST(ZAppErrorMessage, MapsRealFailuresInRuleOrder)
{
    for (const MessageCase &c : messageCases()) {
        // Adds the row's name to a failed comparison, since each row reports from the same line
        // below.
        SCOPED_TRACE(c.name);
        // Compared as std::string, which gtest prints as readable text. A null and an empty
        // QString are equal in this form, which suits the "postgrestEmpty" row.
        EXPECT_EQ(ZAppError::message(c.error, kFallback, c.postgrestFallback).toStdString(), c.expected.toStdString());
    }
}

TEST(ZAppErrorMessage, EmptyPostgrestFallbackIsReturnedAsIs)
{
    // The general fallback is not empty, so an empty result can only be the third argument handed
    // through.
    const QString text = ZAppError::message(failure(PostgrestException(QStringLiteral("x"))), kFallback, QString());
    EXPECT_TRUE(text.isEmpty());
}

} // namespace
