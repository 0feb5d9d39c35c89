#pragma once

#include "features/app/domain/app_version_info.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class ZSupabaseDataSource;

// Reads the published builds of the application from the backend table app_versions.
class ZAppVersionRepository {
public:
    explicit ZAppVersionRepository(std::shared_ptr<ZSupabaseDataSource> dataSource);

    // The newest public build for `platform` (by build number, then release time, then id), or none. Failures of
    // the request reach the caller.
    QCoro::Task<std::optional<AppVersionInfo>> getLatestVersionFor(QString platform) const;

private:
    std::shared_ptr<ZSupabaseDataSource> _dataSource;
};
