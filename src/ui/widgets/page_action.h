#pragma once

#include "platform/async/owner_guard.h"

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class ZProviderContainer;

// How a page's action tells its failure.
struct ZPageAction {
    // The page the action belongs to: the error notice shows on its window, and nothing shows once it is gone.
    QWidget *page = nullptr;
    ZProviderContainer *container = nullptr;
    // When not empty, a failure is sent to crash reporting under this context before the notice shows, also when
    // the page is gone by then (not once the container is).
    QString reportContext;
    // The notice's text for a failure without a message of its own (ZAppError::message, or for a read
    // ZAppError::loadMessage).
    QString fallback;
    bool isRead = false;
    // Makes the notice's text instead, for pages whose failures read otherwise (a load's message, a fixed text).
    std::function<QString(const std::exception_ptr &)> message;
    // Asked after the work ended, besides whether the page lives: whether it still shows what the action began on.
    std::function<bool()> stillShown;
    // Held until the work has ended (the state holder it runs on).
    std::shared_ptr<const void> keepAlive;
};

namespace detail {
ZOwnerGuard containerGuard(const ZPageAction &action);
bool pageActionShown(const ZOwnerGuard &alive, const ZPageAction &action);
QCoro::Task<void> tellPageActionFailure(ZOwnerGuard alive, ZOwnerGuard containerAlive, ZPageAction action,
                                        std::exception_ptr failure);
} // namespace detail

// Waits for a page's action: the work that `start` starts. True when it succeeded and the page still shows. When
// it failed (also when starting it failed, such as reading its state holder): reports it (reportContext) and, while
// the page still shows, shows the error notice. Never fails itself.
QCoro::Task<bool> runPageAction(ZPageAction action, std::function<QCoro::Task<void>()> start);
// The same for work already started.
QCoro::Task<bool> runPageAction(ZPageAction action, QCoro::Task<void> work);

// The same for an action with a result: the result when it succeeded and the page still shows, else none.
template <typename T>
QCoro::Task<std::optional<T>> runPageAction(ZPageAction action, std::function<QCoro::Task<T>()> start)
{
    const ZOwnerGuard alive(action.page);
    const ZOwnerGuard containerAlive = detail::containerGuard(action);
    std::optional<T> result;
    std::exception_ptr failure;
    try {
        QCoro::Task<T> work = start();
        result.emplace(co_await std::move(work));
    } catch (...) {
        failure = std::current_exception();
    }
    action.keepAlive.reset();
    if (failure) {
        QCoro::Task<void> telling = detail::tellPageActionFailure(alive, containerAlive, std::move(action), failure);
        co_await std::move(telling);
        co_return std::nullopt;
    }
    if (!detail::pageActionShown(alive, action))
        co_return std::nullopt;
    co_return result;
}

template <typename T>
QCoro::Task<std::optional<T>> runPageAction(ZPageAction action, QCoro::Task<T> work)
{
    auto started = std::make_shared<QCoro::Task<T>>(std::move(work));
    return runPageAction<T>(std::move(action),
                            std::function<QCoro::Task<T>()>([started] { return std::move(*started); }));
}
