#pragma once

#include "platform/async/completion.h"

#include <QCoroTask>

#include <deque>
#include <memory>
#include <type_traits>

// Runs jobs one after another. submit() takes a factory that starts the job (a QCoro::Task<T>) and calls it
// only when every job submitted before has finished; the returned task completes with that job's result or
// failure. A failing job does not stop the queue. Jobs already submitted still run when the queue object is
// destroyed (their state is shared with them).
class ZSerialQueue {
public:
    ZSerialQueue();

    template <typename Factory>
    auto submit(Factory factory) -> std::invoke_result_t<Factory>
    {
        return run(_state, std::move(factory));
    }

    // True while a job runs; pendingCount() counts jobs that wait behind it.
    bool isRunning() const { return _state->running; }
    int pendingCount() const { return int(_state->waiting.size()); }

private:
    struct State {
        bool running = false;
        std::deque<ZCompletion<void>> waiting;
    };

    static QCoro::Task<void> acquire(std::shared_ptr<State> state);
    static void release(const std::shared_ptr<State> &state);

    template <typename Factory>
    static auto run(std::shared_ptr<State> state, Factory factory) -> std::invoke_result_t<Factory>
    {
        using Result = typename std::invoke_result_t<Factory>::value_type;
        co_await acquire(state);
        std::exception_ptr error;
        if constexpr (std::is_void_v<Result>) {
            try {
                co_await factory();
            } catch (...) {
                error = std::current_exception();
            }
            release(state);
            if (error)
                std::rethrow_exception(error);
        } else {
            std::optional<Result> result;
            try {
                result.emplace(co_await factory());
            } catch (...) {
                error = std::current_exception();
            }
            release(state);
            if (error)
                std::rethrow_exception(error);
            co_return std::move(*result);
        }
    }

    std::shared_ptr<State> _state;
};
