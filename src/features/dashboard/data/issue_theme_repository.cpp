/*
 * Posts one dashboard issue request to an edge function and turns the reply into an IssueTheme or
 * an exception. fetchTheme passes the repository's collaborators to the static coroutine _fetch,
 * which takes the token, sends the body built by requestBody, sorts the outcome by failure and
 * status, and only then parses. Only a 200 answer reaches the JSON step, where trimmedText reads
 * the text members. No state is kept between requests.
 */
#include "features/dashboard/data/issue_theme_repository.h"

#include "data/supabase/supabase_data_source.h"
#include "features/dashboard/domain/issue_theme_exception.h"
#include "platform/backend/function_call.h"
#include "platform/errors/z_exception.h"
#include "providers/data_providers.h"
#include "utils/bounded_http_client.h"
#include "utils/quenlar_logger.h"

#include <nlohmann/json.hpp>

#include <QMap>

const ZProvider<std::shared_ptr<ZIssueThemeRepository>> issueThemeRepositoryProvider{
    QStringLiteral("issueThemeRepositoryProvider"), [](ZRef &ref) {
        return std::make_shared<ZIssueThemeRepository>(ref.watch(supabaseDataSourceProvider), ref.watch(loggerProvider),
                                                       ref.watch(boundedHttpClientProvider));
    }};

namespace {

const QString kFunction = QStringLiteral("dashboard-issue-theme");

nlohmann::ordered_json requestBody(const IssueThemeRequest &request)
{
    // The ordered type writes the members in the order they are added here; the plain json type
    // would sort them by key.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["restaurantId"] = request.restaurantId.toStdString();
    body["period"] = dashboardPeriodName(request.period).toStdString();
    body["category"] = FeedbackCategoryX::id(request.category).toStdString();
    body["fingerprint"] = request.fingerprint.toStdString();
    return body;
}

// A text member trimmed; empty when it is missing or null. Any other type fails the read.
QString trimmedText(const nlohmann::json &reply, const char *key)
{
    // The lookup goes through find because operator[] on a const JSON object requires the key to
    // exist.
    const auto member = reply.find(key);
    if (member == reply.end() || member->is_null())
        return {};
    if (!member->is_string())
        throw ZFormatException(QStringLiteral("ZIssueThemeRepository.fetchTheme: \"") + QString::fromLatin1(key)
                               + QStringLiteral("\" is not a text"));
    return QString::fromStdString(member->get<std::string>()).trimmed();
}

} // namespace

ZIssueThemeRepository::ZIssueThemeRepository(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                             std::shared_ptr<QuenlarLogger> logger,
                                             std::shared_ptr<ZBoundedHttpClient> httpClient)
    : _dataSource(std::move(dataSource)), _logger(std::move(logger)), _httpClient(std::move(httpClient))
{}

QCoro::Task<IssueTheme> ZIssueThemeRepository::fetchTheme(const IssueThemeRequest &request,
                                                          std::shared_ptr<ZAbortTrigger> cancel) const
{
    // This is no coroutine itself: the request behind the reference is copied into the frame of
    // _fetch before the call returns, so the caller may pass a temporary.
    return _fetch(_dataSource, _logger, _httpClient.get(), request, std::move(cancel));
}

QCoro::Task<IssueTheme> ZIssueThemeRepository::_fetch(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                      std::shared_ptr<QuenlarLogger> logger,
                                                      std::shared_ptr<ZBoundedHttpClient> httpClient,
                                                      IssueThemeRequest request, std::shared_ptr<ZAbortTrigger> cancel)
{
    logger->d(QStringLiteral("ZIssueThemeRepository.fetchTheme: restaurantId=") + request.restaurantId
              + QStringLiteral(" period=") + dashboardPeriodName(request.period) + QStringLiteral(" category=")
              + FeedbackCategoryX::id(request.category) + QStringLiteral(" fingerprint=") + request.fingerprint);
    // The token is taken before the request: a failed session refresh reaches the caller as it is.
    QCoro::Task<QByteArray> tokenTask = ZFunctionCall::freshAccessToken(dataSource->client());
    const QByteArray token = co_await std::move(tokenTask);
    if (token.isEmpty())
        throw IssueThemeException(IssueThemeError::transport, QStringLiteral("No valid Supabase session"));
    std::optional<ZHttpResponse> response;
    // Whatever the send throws is held here and becomes a single transport error after the try
    // block, with its text logged and passed on.
    std::exception_ptr failure;
    try {
        QCoro::Task<ZHttpResponse> posting =
            ZFunctionCall::send(dataSource->client(), kFunction, requestBody(request), token,
                                [httpClient, cancel](QUrl url, QString body, QMap<QString, QString> headers) {
                                    // The client and the trigger are captured by value, so the
                                    // callable keeps both alive for as long as it exists itself.
                                    return httpClient->post(url, body, headers, kRequestTimeout, cancel);
                                });
        response.emplace(co_await std::move(posting));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString text = errorText(failure);
        logger->e(QStringLiteral("ZIssueThemeRepository.fetchTheme: transport error: ") + text);
        throw IssueThemeException(IssueThemeError::transport, text);
    }

    const int status = response->statusCode();
    const QString replyText = QString::fromUtf8(response->body);
    // This must come before the general status check, which would report 422 as a transport error.
    // It is logged as a warning, not as an error.
    if (status == 422) {
        logger->w(QStringLiteral("ZIssueThemeRepository.fetchTheme: insufficient_evidence (422) body=") + replyText);
        throw IssueThemeException(IssueThemeError::insufficientEvidence);
    }
    // Other success codes fail too: a 204 ends as transport with the text "status=204".
    if (status != 200) {
        logger->e(QStringLiteral("ZIssueThemeRepository.fetchTheme: status=") + QString::number(status)
                  + QStringLiteral(" body=") + replyText);
        throw IssueThemeException(IssueThemeError::transport, QStringLiteral("status=") + QString::number(status));
    }
    // With exceptions switched off, malformed or empty text yields a discarded value instead of a
    // throw. Valid JSON of another kind, such as [], is refused by the object check that follows.
    const nlohmann::json reply = nlohmann::json::parse(response->body.toStdString(), nullptr, false);
    if (reply.is_discarded() || !reply.is_object())
        throw ZFormatException(QStringLiteral("ZIssueThemeRepository.fetchTheme: the answer is not a JSON object"));
    // Missing, null and blank headlines all come back empty, so "   " is refused just like an
    // absent member.
    const QString headline = trimmedText(reply, "headline");
    if (headline.isEmpty())
        throw IssueThemeException(IssueThemeError::transport, QStringLiteral("Empty headline"));
    // The iterator points into reply and is used again when the theme is filled, so reply must
    // stay alive and unchanged until then. For the log, a missing member reads the same as an
    // explicit null.
    const auto cachedMember = reply.find("cached");
    const QString cachedText =
        cachedMember == reply.end() ? QStringLiteral("null") : QString::fromStdString(cachedMember->dump());
    logger->d(QStringLiteral("ZIssueThemeRepository.fetchTheme: cached=") + cachedText + QStringLiteral(" headlineLen=")
              + QString::number(headline.size()));
    IssueTheme theme;
    theme.headline = headline;
    // An empty description is accepted, unlike an empty headline, but one of the wrong type still
    // fails the whole read.
    theme.description = trimmedText(reply, "description");
    // Only a JSON true counts. The checks run left to right, so get<bool> is never reached for a
    // missing member or another type: 1 or "true" gives false instead of throwing.
    theme.cached = cachedMember != reply.end() && cachedMember->is_boolean() && cachedMember->get<bool>();
    co_return theme;
}
