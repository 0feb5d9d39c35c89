/*
 * Carries out the parts of a page action that need no template: telling a failure, and adapting
 * work without a result. Both void overloads end in the template runPageAction, which awaits the
 * work and calls tellPageActionFailure when it throws.
 */
#include "ui/widgets/page_action.h"

#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/widgets/message_toast.h"
#include "utils/app_error.h"

#include <QWidget>

ZOwnerGuard detail::containerGuard(const ZPageAction &action) { return action.container->guard(); }

bool detail::pageActionShown(const ZOwnerGuard &alive, const ZPageAction &action)
{
    // The guard is tested first, so stillShown is not called once the page is gone.
    return alive && (!action.stillShown || action.stillShown());
}

QCoro::Task<void> detail::tellPageActionFailure(ZOwnerGuard alive, ZOwnerGuard containerAlive, ZPageAction action,
                                                std::exception_ptr failure)
{
    ZProviderContainer &container = *action.container;
    if (!action.reportContext.isEmpty() && containerAlive) {
        QCoro::Task<void> reporting = ZAppError::report(container, failure, {}, action.reportContext);
        co_await std::move(reporting);
    }
    // Both guards are tested again because the page or the container may have gone while the
    // report was awaited.
    if (!containerAlive || !pageActionShown(alive, action))
        co_return;
    const QString text = action.message  ? action.message(failure)
                         : action.isRead ? ZAppError::loadMessage(failure, action.fallback)
                                         : ZAppError::message(failure, action.fallback);
    container.read(messageToastProvider)->showError(action.page, text);
}

namespace {

// Work without a result as work whose result is only that it ended.
QCoro::Task<bool> withEndResult(std::function<QCoro::Task<void>()> start)
{
    // Called inside the coroutine, so an exception from start itself travels through the task like
    // one from the work.
    QCoro::Task<void> work = start();
    co_await std::move(work);
    co_return true;
}

} // namespace

QCoro::Task<bool> runPageAction(ZPageAction action, std::function<QCoro::Task<void>()> start)
{
    QCoro::Task<std::optional<bool>> running = runPageAction<bool>(
        std::move(action),
        std::function<QCoro::Task<bool>()>([start = std::move(start)] { return withEndResult(start); }));
    const std::optional<bool> done = co_await std::move(running);
    co_return done.has_value();
}

QCoro::Task<bool> runPageAction(ZPageAction action, QCoro::Task<void> work)
{
    // std::function needs a callable that can be copied, while a task can only be moved; the
    // shared pointer bridges the two. The task is moved out, so the callable works for one call
    // only.
    auto started = std::make_shared<QCoro::Task<void>>(std::move(work));
    return runPageAction(std::move(action),
                         std::function<QCoro::Task<void>()>([started] { return std::move(*started); }));
}
