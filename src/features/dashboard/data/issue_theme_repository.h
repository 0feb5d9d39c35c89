#pragma once

#include "features/dashboard/domain/issue_theme.h"
#include "features/dashboard/domain/issue_theme_request.h"
#include "utils/bounded_http_client_handle.h"

#include <QByteArray>

#include <QCoroTask>

#include <chrono>
#include <memory>

class QuenlarLogger;
class ZAbortTrigger;
class ZBoundedHttpClient;
class ZSupabaseDataSource;

// The biggest-issue theme of the dashboard, from the edge function dashboard-issue-theme. It keeps the data
// source, the logger and the HTTP client (a private one with its defaults when none is given, closed with the
// repository); its request time-out is fixed at 30 seconds.
class ZIssueThemeRepository {
public:
    static constexpr std::chrono::seconds kRequestTimeout{30};

    ZIssueThemeRepository(std::shared_ptr<ZSupabaseDataSource> dataSource, std::shared_ptr<QuenlarLogger> logger,
                          std::shared_ptr<ZBoundedHttpClient> httpClient = nullptr);

    // Asks for the theme of the request with the signed-in user's token (refreshing an expired session first), one
    // attempt of at most 30 seconds that `cancel` aborts when it fires. Failures: IssueThemeException of kind
    // insufficientEvidence for a 422 answer; of kind transport for any other status but 200 ("status=<code>"), a
    // request that failed or was cancelled (the failure's text), an empty headline ("Empty headline") and a
    // missing session ("No valid Supabase session"). A failed session refresh, an answer that is not a JSON object
    // and a headline or description that is neither text nor null fail with their own errors.
    QCoro::Task<IssueTheme> fetchTheme(const IssueThemeRequest &request, std::shared_ptr<ZAbortTrigger> cancel) const;

    const std::shared_ptr<ZBoundedHttpClient> &httpClient() const { return _httpClient.get(); }
    bool ownsHttpClient() const { return _httpClient.isOwned(); }

private:
    // The coroutines hold their collaborators by value, so a request outlives the repository object safely.
    static QCoro::Task<IssueTheme> _fetch(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                          std::shared_ptr<QuenlarLogger> logger,
                                          std::shared_ptr<ZBoundedHttpClient> httpClient, IssueThemeRequest request,
                                          std::shared_ptr<ZAbortTrigger> cancel);

    std::shared_ptr<ZSupabaseDataSource> _dataSource;
    std::shared_ptr<QuenlarLogger> _logger;
    ZBoundedHttpClientHandle _httpClient;
};
