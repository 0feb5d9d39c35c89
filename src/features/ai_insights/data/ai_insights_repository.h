#pragma once

#include "utils/bounded_http_client_handle.h"

#include <chrono>
#include <memory>

class QuenlarLogger;
class ZBoundedHttpClient;
class ZSupabaseDataSource;

// The AI weekly summaries: the table ai_summaries and the edge function summary-generate-weekly-trigger. It keeps the
// data source, the logger and the HTTP client (a private one with its defaults when none is given, closed with the
// repository); its weekly-summary generation request is fixed at 60 seconds. Its operations arrive with the AI
// insights.
class ZAIInsightsRepository {
public:
    static constexpr std::chrono::seconds kRequestTimeout{60};

    ZAIInsightsRepository(std::shared_ptr<ZSupabaseDataSource> dataSource, std::shared_ptr<QuenlarLogger> logger,
                          std::shared_ptr<ZBoundedHttpClient> httpClient = nullptr);

    const std::shared_ptr<ZBoundedHttpClient> &httpClient() const { return _httpClient.get(); }
    bool ownsHttpClient() const { return _httpClient.isOwned(); }

private:
    std::shared_ptr<ZSupabaseDataSource> _dataSource;
    std::shared_ptr<QuenlarLogger> _logger;
    ZBoundedHttpClientHandle _httpClient;
};
