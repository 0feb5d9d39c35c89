#pragma once

#include "features/app/domain/app_update_availability.h"
#include "features/app/domain/desktop_auto_updater_notifier.h"
#include "features/app/domain/package_info.h"
#include "platform/state/future_provider.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

class AutoUpdaterClient;
class ZDesktopUpdater;

// The platform name of this application: always "windows". The one platform of every update question: the
// published version app info offers, the feed the updater reads and the installers it takes from it.
extern const ZProvider<QString> appUpdatePlatformProvider;
// The backend base URL the update feed is read from (the build setting).
extern const ZProvider<QString> updateBackendUrlProvider;
// The installed application's version text and build number text.
extern const ZFutureProvider<PackageInfo> packageInfoProvider;
// The offer of a newer published build; computed once and reused for the rest of the run.
extern const ZFutureProvider<AppUpdateAvailability> appUpdateAvailabilityProvider;
// The program's own desktop updater (feed, download, signature check, installer hand-off).
extern const ZProvider<std::shared_ptr<ZDesktopUpdater>> desktopUpdaterProvider;
extern const ZProvider<std::shared_ptr<AutoUpdaterClient>> autoUpdaterClientProvider;
extern const ZNotifierProvider<DesktopAutoUpdaterNotifier> desktopAutoUpdaterProvider;
// Runs checkForUpdates of the desktop auto-updater's notifier.
extern const ZProvider<std::function<QCoro::Task<void>()>> desktopUpdateCheckerProvider;
