#pragma once

#include "platform/async/completion.h"
#include "platform/async/scheduled_task.h"
#include "platform/async/unhandled_error.h"
#include "platform/errors/z_exception.h"
#include "platform/state/async_value.h"
#include "platform/state/listener_record.h"
#include "platform/state/provider_base.h"
#include "platform/state/provider_element.h"
#include "platform/state/retry.h"

#include <QCoroTask>

#include <coroutine>
#include <optional>
#include <utility>

class ZScheduler;
ZScheduler &zContainerScheduler(ZProviderContainer &container);

// Element of an asynchronous provider. Each build starts loading (carrying the previous value or error) and
// settles to data or error when its task completes; the result of a build that was superseded meanwhile is
// dropped. Failed builds are retried by the provider's rule (see ZRetry): while a retry waits the state is
// loading with the failure, and the error shows only when no retry is left.
template <typename S>
class ZAsyncElement : public ZProviderElementBase {
public:
    ZAsyncElement(ZProviderContainer &container, const ZProviderBase &provider, ZRetry retry)
        : ZProviderElementBase(container, provider), _retry(std::move(retry))
    {}

    ZAsyncValue<S> readState()
    {
        // Read while its build runs (by a listener of a dependency that this build rebuilds, which announces itself
        // from inside): the state that build announced. A build that watches this element meets the cycle instead.
        if (isBuilding())
            return _state;
        ensureBuilt();
        return _state;
    }
    const ZAsyncValue<S> &currentState() const { return _state; }
    std::exception_ptr currentError() const override { return _state.error(); }

    // Replaces the state; listeners and watchers hear of it only when it differs. A settled state (data or
    // error) completes the pending future.
    void setState(ZAsyncValue<S> next)
    {
        if (_state == next)
            return;
        const bool wasSettled = !_state.isLoading();
        ZAsyncValue<S> previous = std::move(_state);
        _state = std::move(next);
        if (wasSettled)
            _future = ZCompletion<S>();
        const ZAsyncValue<S> current = _state;
        detail::notifyListeners<ZAsyncValue<S>>(listeners(), previous, current);
        notifyDependents(wasSettled);
        settle();
    }

    // The outcome of the current build (after any retries): the value, or the failure rethrown. Fails with
    // ZStateError when the provider is disposed first. An awaiting caller keeps an auto-dispose provider alive.
    QCoro::Task<S> future()
    {
        ensureBuilt();
        retainWaiter();
        return awaitOutcome(_future, this, elementToken());
    }

protected:
    virtual QCoro::Task<S> startBuild(ZRef &ref) = 0;

    void beforeRebuild() override { setState(_state.asLoading()); }

    void runBuild(ZRef &ref) override
    {
        if (isInitialBuild())
            _state = ZAsyncValue<S>::loading();
        try {
            _pendingTask.emplace(startBuild(ref));
        } catch (...) {
            _pendingTask.emplace(failed(std::current_exception()));
        }
    }

    void afterBuild() override
    {
        if (!_pendingTask)
            return;
        QCoro::Task<S> task = std::move(*_pendingTask);
        _pendingTask.reset();
        // Detached on purpose: the driver checks the build token before it touches this element.
        [[maybe_unused]] auto driver = drive(std::move(task), buildToken(), this, std::move(_keepDuringBuild));
    }

    void resetRetry() override
    {
        _retryCount = 0;
        _retryTimer.cancel();
    }

    void onDisposing() override
    {
        _retryTimer.cancel();
        _future.fail(std::make_exception_ptr(
            ZStateError(provider().name() + QStringLiteral(" was disposed before its value was ready."))));
    }

    // Held by the driver until the build task completes (the notifier instance whose build() runs).
    void keepDuringBuild(std::shared_ptr<void> object) { _keepDuringBuild = std::move(object); }

private:
    static QCoro::Task<S> failed(std::exception_ptr error)
    {
        co_await std::suspend_never{};
        std::rethrow_exception(error);
    }

    static QCoro::Task<S> awaitOutcome(ZCompletion<S> outcome, ZAsyncElement *element, ZAliveToken elementAlive)
    {
        struct Release {
            ZAsyncElement *element;
            ZAliveToken alive;
            bool done = false;
            void operator()()
            {
                if (!std::exchange(done, true) && alive)
                    element->releaseWaiter();
            }
            ~Release() { (*this)(); }
        } release{element, std::move(elementAlive)};
        try {
            S value = co_await outcome.wait();
            release();
            co_return value;
        } catch (...) {
            release();
            throw;
        }
    }

    static QCoro::Task<void> drive(QCoro::Task<S> task, ZAliveToken alive, ZAsyncElement *element,
                                   std::shared_ptr<void> keep)
    {
        std::optional<S> value;
        std::exception_ptr error;
        try {
            value.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        keep.reset();
        if (!alive)
            co_return;
        try {
            if (error)
                element->buildFailed(error);
            else
                element->buildSucceeded(std::move(*value));
        } catch (...) {
            reportUnhandledError(std::current_exception(), element->provider().name());
        }
    }

    void settle()
    {
        if (_state.isLoading())
            return;
        if (_state.hasError())
            _future.fail(_state.error());
        else if (_state.hasValue())
            _future.complete(*_state.valueOrNull());
    }

    void buildSucceeded(S value)
    {
        _retryCount = 0;
        setState(ZAsyncValue<S>::data(std::move(value)));
    }

    void buildFailed(const std::exception_ptr &error)
    {
        const QString stack = QStringLiteral("in the build of ") + provider().name();
        if (!isDependencyFailure(error) && !isProgrammingError(error)) {
            if (const auto delay = _retry.delayFor(_retryCount + 1, error)) {
                ++_retryCount;
                setState(_state.asLoadingWithError(error, stack));
                _retryTimer = scheduleRetry(*delay);
                return;
            }
        }
        setState(ZAsyncValue<S>::error(error, stack));
    }

    ZScheduledTask scheduleRetry(std::chrono::milliseconds delay);

    ZAsyncValue<S> _state;
    ZRetry _retry;
    int _retryCount = 0;
    ZScheduledTask _retryTimer;
    ZCompletion<S> _future;
    std::optional<QCoro::Task<S>> _pendingTask;
    std::shared_ptr<void> _keepDuringBuild;
};

#include "platform/async/scheduler.h"

template <typename S>
ZScheduledTask ZAsyncElement<S>::scheduleRetry(std::chrono::milliseconds delay)
{
    // The handle lives in this element and cancels the callback when the element goes.
    return zContainerScheduler(container()).schedule(delay, [this] {
        try {
            rebuildInPlace();
        } catch (...) {
            reportUnhandledError(std::current_exception(), provider().name());
        }
    });
}

namespace detail {

// A future provider's element: the build is a coroutine function taking the ref by value.
template <typename T>
class ZFunctionAsyncElement final : public ZAsyncElement<T> {
public:
    using Build = std::function<QCoro::Task<T>(ZRef)>;
    ZFunctionAsyncElement(ZProviderContainer &container, const ZProviderBase &provider, ZRetry retry, Build build)
        : ZAsyncElement<T>(container, provider, std::move(retry)), _build(std::move(build))
    {}

protected:
    QCoro::Task<T> startBuild(ZRef &ref) override { return _build(ref); }

private:
    Build _build;
};

} // namespace detail
