#include "features/dashboard/data/issue_theme_repository.h"

ZIssueThemeRepository::ZIssueThemeRepository(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                             std::shared_ptr<QuenlarLogger> logger,
                                             std::shared_ptr<ZBoundedHttpClient> httpClient)
    : _dataSource(std::move(dataSource)), _logger(std::move(logger)), _httpClient(std::move(httpClient))
{}
