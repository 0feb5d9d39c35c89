#pragma once

#include "platform/async/completion.h"
#include "platform/async/scheduler.h"
#include "platform/errors/timeout_exception.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <memory>

namespace detail {

template <typename T>
QCoro::Task<void> forwardOutcome(QCoro::Task<T> task, ZCompletion<T> outcome)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome.complete();
        } else {
            outcome.complete(co_await std::move(task));
        }
    } catch (...) {
        outcome.fail(std::current_exception());
    }
}

} // namespace detail

// Completes with `task`'s result or failure, or fails with TimeoutException(message, duration) when `duration`
// passes first. The task is not cancelled: it runs on, and its late result or failure is dropped. Time comes
// from `scheduler` (the real timers by default).
template <typename T>
QCoro::Task<T> withTimeout(QCoro::Task<T> task, std::chrono::milliseconds duration, QString message,
                           std::shared_ptr<ZScheduler> scheduler = {})
{
    if (!scheduler)
        scheduler = zDefaultScheduler();
    ZCompletion<T> outcome;
    [[maybe_unused]] auto forwarder = detail::forwardOutcome(std::move(task), outcome);
    ZScheduledTask deadline;
    if (!outcome.isDone()) {
        deadline = scheduler->schedule(duration, [outcome, duration, message]() mutable {
            outcome.fail(std::make_exception_ptr(TimeoutException(message, duration)));
        });
    }
    if constexpr (std::is_void_v<T>)
        co_await outcome.wait();
    else
        co_return co_await outcome.wait();
}
