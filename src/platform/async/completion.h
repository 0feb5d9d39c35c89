#pragma once

#include <QCoroTask>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

// A one-shot result that any number of coroutines can await. Copies share one state (so a callback or a
// detached coroutine can hold it safely); the first complete() or fail() wins and later ones are ignored.
// Waiters are resumed synchronously inside complete()/fail(), in the order they started waiting.
template <typename T>
class ZCompletion {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    struct State {
        bool done = false;
        std::optional<Stored> value;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
    };

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> handle) const { state->waiters.push_back(handle); }
        void await_resume() const noexcept {}
    };

public:
    ZCompletion() : _state(std::make_shared<State>()) {}

    bool isDone() const { return _state->done; }

    template <typename... Args>
    bool complete(Args &&...args)
    {
        if (_state->done)
            return false;
        _state->value.emplace(std::forward<Args>(args)...);
        finish();
        return true;
    }

    bool fail(std::exception_ptr error)
    {
        if (_state->done)
            return false;
        _state->error = std::move(error);
        finish();
        return true;
    }

    // Completes with the result (a copy for every waiter) or rethrows the failure.
    QCoro::Task<T> wait() const { return waitOn(_state); }

private:
    static QCoro::Task<T> waitOn(std::shared_ptr<State> state)
    {
        // A named awaiter: GCC 12 destroys a braced temporary awaiter twice when it is the operand of co_await.
        Awaiter awaiter{state};
        co_await awaiter;
        if (state->error)
            std::rethrow_exception(state->error);
        // A copy for this waiter: co_return of a non-const lvalue moves it (QCoro's return_value takes U&&),
        // which would leave the shared value empty for every later waiter.
        if constexpr (!std::is_void_v<T>) {
            T copy = *state->value;
            co_return copy;
        }
    }

    void finish()
    {
        _state->done = true;
        // Keep the state alive while waiters run: one of them may drop the last other copy.
        auto state = _state;
        auto waiters = std::move(state->waiters);
        state->waiters.clear();
        for (auto handle : waiters)
            handle.resume();
    }

    std::shared_ptr<State> _state;
};
