/*
 * Asks the backend for the top public row of one platform and turns it into an AppVersionInfo,
 * with an empty optional when no row matches.
 */
#include "features/app/data/app_version_repository.h"

#include "data/supabase/supabase_data_source.h"
#include "platform/backend/backend_client.h"
#include "providers/data_providers.h"

const ZProvider<std::shared_ptr<ZAppVersionRepository>> appVersionRepositoryProvider{
    QStringLiteral("appVersionRepositoryProvider"),
    [](ZRef &ref) { return std::make_shared<ZAppVersionRepository>(ref.watch(supabaseDataSourceProvider)); }};

ZAppVersionRepository::ZAppVersionRepository(std::shared_ptr<ZSupabaseDataSource> dataSource)
    : _dataSource(std::move(dataSource))
{}

QCoro::Task<std::optional<AppVersionInfo>> ZAppVersionRepository::getLatestVersionFor(QString platform) const
{
    // The frame keeps its own reference, so nothing after the suspension depends on this object.
    const std::shared_ptr<ZSupabaseDataSource> dataSource = _dataSource;
    // Two rows with build 42 are settled by the later released_at, then by the higher id. Nulls go
    // last because a descending PostgreSQL sort puts them first by default, where a row without a
    // build number would win. The limit leaves maybeSingle one row at most.
    auto request = dataSource->client()
                       .from(QStringLiteral("app_versions"))
                       .select(QStringLiteral("platform, version, build_number"))
                       .eq(QStringLiteral("platform"), platform)
                       .eq(QStringLiteral("is_public"), true)
                       .order(QStringLiteral("build_number"), ZSortDirection::descending, ZNullsPlacement::nullsLast)
                       .order(QStringLiteral("released_at"), ZSortDirection::descending, ZNullsPlacement::nullsLast)
                       .order(QStringLiteral("id"), ZSortDirection::descending, ZNullsPlacement::nullsLast)
                       .limit(1)
                       .maybeSingle();
    const std::optional<nlohmann::json> row = co_await std::move(request);
    if (!row)
        co_return std::nullopt;
    co_return AppVersionInfo::fromJson(*row);
}
