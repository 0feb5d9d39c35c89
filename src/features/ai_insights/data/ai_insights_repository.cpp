#include "features/ai_insights/data/ai_insights_repository.h"

ZAIInsightsRepository::ZAIInsightsRepository(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                             std::shared_ptr<QuenlarLogger> logger,
                                             std::shared_ptr<ZBoundedHttpClient> httpClient)
    : _dataSource(std::move(dataSource)), _logger(std::move(logger)), _httpClient(std::move(httpClient))
{}
