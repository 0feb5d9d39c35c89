#pragma once

#include <memory>

class QuenlarLogger;
class ZSupabaseDataSource;

// The dashboard's reads of the active restaurant's feedback. It keeps the backend data source and the logger;
// its operations arrive with the dashboard.
class ZDashboardRepository {
public:
    ZDashboardRepository(std::shared_ptr<ZSupabaseDataSource> dataSource, std::shared_ptr<QuenlarLogger> logger);

    const std::shared_ptr<ZSupabaseDataSource> &dataSource() const { return _dataSource; }
    const std::shared_ptr<QuenlarLogger> &logger() const { return _logger; }

private:
    std::shared_ptr<ZSupabaseDataSource> _dataSource;
    std::shared_ptr<QuenlarLogger> _logger;
};
