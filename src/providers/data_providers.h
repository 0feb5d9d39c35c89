#pragma once

#include "platform/state/provider.h"

#include <memory>

class QuenlarLogger;
class ZAuthenticationRepository;
class ZBoundedHttpClient;
class ZConnection;
class ZAppUrlRepository;
class ZDesign;
class ZSettingsRepository;
class ZMessageToast;
class ZSharedPrefsDataSource;
class ZSupabaseDataSource;
class ZAppVersionRepository;
class ZAIInsightsRepository;
class ZDashboardRepository;
class ZIssueThemeRepository;
class ZRestaurantRepository;
class ZQRCodeRepository;
class ZFeedbackRepository;
class ZFeedbackFilterPresetRepository;

// The shared infrastructure of the application, one provider each. The first five have no value of their own:
// start-up supplies them when it creates the container; read without an override they fail with
// "<name> must be overridden at ZProviderContainer creation". The repositories' providers are declared beside
// their repositories' owners below as they join; each is built in its repository's source, and the notices' in
// ui/widgets/message_toast.cpp, so that this table knows no feature.

inline const auto loggerProvider =
    ZProvider<std::shared_ptr<QuenlarLogger>>::mustBeOverridden(QStringLiteral("loggerProvider"));
inline const auto supabaseDataSourceProvider =
    ZProvider<std::shared_ptr<ZSupabaseDataSource>>::mustBeOverridden(QStringLiteral("supabaseDataSourceProvider"));
inline const auto sharedPrefsDataSourceProvider = ZProvider<std::shared_ptr<ZSharedPrefsDataSource>>::mustBeOverridden(
    QStringLiteral("sharedPrefsDataSourceProvider"));
inline const auto designProvider =
    ZProvider<std::shared_ptr<ZDesign>>::mustBeOverridden(QStringLiteral("designProvider"));
inline const auto connectionProvider =
    ZProvider<std::shared_ptr<ZConnection>>::mustBeOverridden(QStringLiteral("connectionProvider"));

// One client for every edge-function call; disposing the container closes it, failing the requests in flight.
extern const ZProvider<std::shared_ptr<ZBoundedHttpClient>> boundedHttpClientProvider;

// The user's settings row and the two local preferences (language tag, theme mode).
extern const ZProvider<std::shared_ptr<ZSettingsRepository>> settingsRepositoryProvider;

// Sign-in, sign-up, sign-out, recovery and the account edge functions (through the shared bounded client).
extern const ZProvider<std::shared_ptr<ZAuthenticationRepository>> authenticationRepositoryProvider;
// The published builds of the application (table app_versions), from the backend data source alone.
extern const ZProvider<std::shared_ptr<ZAppVersionRepository>> appVersionRepositoryProvider;
// The floating notices of every page, writing to the application logger.
extern const ZProvider<std::shared_ptr<ZMessageToast>> messageToastProvider;

// The link table of the legal and help pages.
extern const ZProvider<std::shared_ptr<ZAppUrlRepository>> appUrlRepositoryProvider;

// The dashboard's statistics, the AI weekly summaries and the biggest-issue theme; the last two share the one
// bounded client.
extern const ZProvider<std::shared_ptr<ZDashboardRepository>> dashboardRepositoryProvider;
extern const ZProvider<std::shared_ptr<ZAIInsightsRepository>> aiInsightsRepositoryProvider;
extern const ZProvider<std::shared_ptr<ZIssueThemeRepository>> issueThemeRepositoryProvider;

// The owner's restaurants (table restaurants and the procedure that deletes one).
extern const ZProvider<std::shared_ptr<ZRestaurantRepository>> restaurantRepositoryProvider;
// The restaurants' tables (table restaurant_tables), with new QR tokens from the system's random source.
extern const ZProvider<std::shared_ptr<ZQRCodeRepository>> qrCodeRepositoryProvider;

// The guest feedback of the owner's restaurants (the feed procedure and table feedbacks) and their saved feed
// filters (table restaurant_feedback_filter_presets).
extern const ZProvider<std::shared_ptr<ZFeedbackRepository>> feedbackRepositoryProvider;
extern const ZProvider<std::shared_ptr<ZFeedbackFilterPresetRepository>> feedbackFilterPresetRepositoryProvider;
