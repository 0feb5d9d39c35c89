/*
 * Waits for a task and reduces its outcome to a bool. An exception is stored first, so success and
 * failure both pass through the release of `keepAlive` and the check of `context`.
 */
#include "features/settings/ui/widgets/settings_action.h"

#include "platform/async/owner_guard.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/widgets/message_toast.h"
#include "utils/app_error.h"
#include "utils/quenlar_logger.h"

#include <QWidget>

QCoro::Task<bool> runSettingsAction(QWidget *context, ZProviderContainer &container,
                                    std::shared_ptr<const void> keepAlive, QCoro::Task<void> work, QString fallback)
{
    const ZOwnerGuard alive(context);
    ZProviderContainer *owner = &container;
    std::exception_ptr failure;
    try {
        co_await std::move(work);
    } catch (...) {
        failure = std::current_exception();
    }
    // Let go as soon as the work has ended, before any notice is shown.
    keepAlive.reset();
    if (!alive)
        co_return false;
    if (failure) {
        ZMessageToast(*owner->read(loggerProvider)).showError(context, ZAppError::message(failure, fallback));
        co_return false;
    }
    co_return true;
}
