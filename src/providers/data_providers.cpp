#include "providers/data_providers.h"

#include "features/ai_insights/data/ai_insights_repository.h"
#include "features/app/data/app_url_repository.h"
#include "features/app/data/app_version_repository.h"
#include "features/authentication/data/authentication_repository.h"
#include "features/dashboard/data/dashboard_repository.h"
#include "features/dashboard/data/issue_theme_repository.h"
#include "features/feedback/data/feedback_filter_preset_repository.h"
#include "features/feedback/data/feedback_repository.h"
#include "features/qr_codes/data/qr_code_repository.h"
#include "features/restaurant/data/restaurant_repository.h"
#include "features/settings/data/settings_repository.h"
#include "ui/widgets/message_toast.h"
#include "utils/bounded_http_client.h"
#include "utils/quenlar_logger.h"

const ZProvider<std::shared_ptr<ZBoundedHttpClient>> boundedHttpClientProvider{
    QStringLiteral("boundedHttpClientProvider"), [](ZRef &ref) {
        auto client = std::make_shared<ZBoundedHttpClient>();
        ref.onDispose([client] { client->close(); });
        return client;
    }};

const ZProvider<std::shared_ptr<ZSettingsRepository>> settingsRepositoryProvider{
    QStringLiteral("settingsRepositoryProvider"), [](ZRef &ref) {
        return std::make_shared<ZSettingsRepository>(
            ref.watch(supabaseDataSourceProvider), ref.watch(sharedPrefsDataSourceProvider), ref.watch(loggerProvider));
    }};

const ZProvider<std::shared_ptr<ZAuthenticationRepository>> authenticationRepositoryProvider{
    QStringLiteral("authenticationRepositoryProvider"), [](ZRef &ref) {
        return std::make_shared<ZAuthenticationRepository>(
            ref.watch(supabaseDataSourceProvider), ref.watch(loggerProvider), ref.watch(boundedHttpClientProvider));
    }};
const ZProvider<std::shared_ptr<ZAppVersionRepository>> appVersionRepositoryProvider{
    QStringLiteral("appVersionRepositoryProvider"),
    [](ZRef &ref) { return std::make_shared<ZAppVersionRepository>(ref.watch(supabaseDataSourceProvider)); }};
const ZProvider<std::shared_ptr<ZMessageToast>> messageToastProvider{
    QStringLiteral("messageToastProvider"),
    [](ZRef &ref) { return std::make_shared<ZMessageToast>(*ref.watch(loggerProvider)); }};

const ZProvider<std::shared_ptr<ZAppUrlRepository>> appUrlRepositoryProvider{
    QStringLiteral("appUrlRepositoryProvider"), [](ZRef &ref) {
        return std::make_shared<ZAppUrlRepository>(ref.watch(supabaseDataSourceProvider), ref.watch(loggerProvider));
    }};

const ZProvider<std::shared_ptr<ZDashboardRepository>> dashboardRepositoryProvider{
    QStringLiteral("dashboardRepositoryProvider"), [](ZRef &ref) {
        return std::make_shared<ZDashboardRepository>(ref.watch(supabaseDataSourceProvider), ref.watch(loggerProvider));
    }};

const ZProvider<std::shared_ptr<ZAIInsightsRepository>> aiInsightsRepositoryProvider{
    QStringLiteral("aiInsightsRepositoryProvider"), [](ZRef &ref) {
        return std::make_shared<ZAIInsightsRepository>(ref.watch(supabaseDataSourceProvider), ref.watch(loggerProvider),
                                                       ref.watch(boundedHttpClientProvider));
    }};

const ZProvider<std::shared_ptr<ZIssueThemeRepository>> issueThemeRepositoryProvider{
    QStringLiteral("issueThemeRepositoryProvider"), [](ZRef &ref) {
        return std::make_shared<ZIssueThemeRepository>(ref.watch(supabaseDataSourceProvider), ref.watch(loggerProvider),
                                                       ref.watch(boundedHttpClientProvider));
    }};

const ZProvider<std::shared_ptr<ZRestaurantRepository>> restaurantRepositoryProvider{
    QStringLiteral("restaurantRepositoryProvider"), [](ZRef &ref) {
        return std::make_shared<ZRestaurantRepository>(ref.watch(supabaseDataSourceProvider),
                                                       ref.watch(loggerProvider));
    }};

const ZProvider<std::shared_ptr<ZQRCodeRepository>> qrCodeRepositoryProvider{
    QStringLiteral("qrCodeRepositoryProvider"), [](ZRef &ref) {
        return std::make_shared<ZQRCodeRepository>(ref.watch(supabaseDataSourceProvider), ref.watch(loggerProvider));
    }};

const ZProvider<std::shared_ptr<ZFeedbackRepository>> feedbackRepositoryProvider{
    QStringLiteral("feedbackRepositoryProvider"), [](ZRef &ref) {
        return std::make_shared<ZFeedbackRepository>(ref.watch(supabaseDataSourceProvider), ref.watch(loggerProvider));
    }};

const ZProvider<std::shared_ptr<ZFeedbackFilterPresetRepository>> feedbackFilterPresetRepositoryProvider{
    QStringLiteral("feedbackFilterPresetRepositoryProvider"), [](ZRef &ref) {
        return std::make_shared<ZFeedbackFilterPresetRepository>(ref.watch(supabaseDataSourceProvider),
                                                                 ref.watch(loggerProvider));
    }};
