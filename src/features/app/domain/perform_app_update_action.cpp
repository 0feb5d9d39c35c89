#include "features/app/domain/perform_app_update_action.h"

#include "features/app/domain/app_update_providers.h"

QCoro::Task<void> performAppUpdateAction(QWidget *, ZProviderContainer &container, QString platform)
{
    if (platform != QLatin1String("windows"))
        co_return;
    // Read before the first suspension: the function keeps what it needs.
    const std::function<QCoro::Task<void>()> check = container.read(desktopUpdateCheckerProvider);
    co_await check();
}
