#include "features/dashboard/data/dashboard_repository.h"

ZDashboardRepository::ZDashboardRepository(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                           std::shared_ptr<QuenlarLogger> logger)
    : _dataSource(std::move(dataSource)), _logger(std::move(logger))
{}
