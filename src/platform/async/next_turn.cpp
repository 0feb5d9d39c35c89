/*
 * Both helpers post zero-delay timers: one calls back, the other resumes a coroutine.
 */
#include "platform/async/next_turn.h"

#include "platform/async/unhandled_error.h"

#include <QCoreApplication>
#include <QTimer>

#include <coroutine>

void runOnNextTurn(QObject *context, std::function<void()> callback)
{
    // Qt drops the call when the context is destroyed before the timer fires.
    QTimer::singleShot(0, context, [callback = std::move(callback)] {
        try {
            callback();
        } catch (...) {
            reportUnhandledError(std::current_exception(), QStringLiteral("next-turn callback"));
        }
    });
}

namespace {

struct NextTurnAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        // Bound to the application, not to the coroutine's owner, so the coroutine resumes even
        // after that owner is gone.
        QTimer::singleShot(0, QCoreApplication::instance(), [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

} // namespace

QCoro::Task<void> nextTurn() { co_await NextTurnAwaiter{}; }
