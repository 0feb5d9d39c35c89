#include "platform/async/fire_and_forget.h"

#include "platform/async/unhandled_error.h"

namespace {

QCoro::Task<void> guard(QCoro::Task<void> task, QString context)
{
    try {
        co_await std::move(task);
    } catch (...) {
        reportUnhandledError(std::current_exception(), context);
    }
}

} // namespace

void fireAndForget(QCoro::Task<void> task, QString context)
{
    // A QCoro task whose handle is dropped keeps running and frees itself when done.
    [[maybe_unused]] auto detached = guard(std::move(task), std::move(context));
}
