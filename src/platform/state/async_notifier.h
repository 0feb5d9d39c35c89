#pragma once

#include "platform/async/alive_token.h"
#include "platform/errors/z_exception.h"
#include "platform/state/async_element.h"
#include "platform/state/notifier_base.h"
#include "platform/state/ref.h"

#include <QCoroTask>

#include <memory>
#include <optional>

template <typename N>
class ZAsyncNotifierElement;

// An asynchronous state holder: build() is a coroutine, the state is a ZAsyncValue<S>. The container makes a
// fresh instance for every build and keeps it alive while its build() runs.
//
// Member coroutines that await must not touch the holder after it was rebuilt or disposed:
//
//     QCoro::Task<void> ItemsNotifier::rename(QString name)
//     {
//         const ZOwnerGuard alive = keepAlive();   // `this` stays valid across the awaits below
//         co_await _repository->rename(name);
//         if (!alive)                              // rebuilt or disposed meanwhile: drop the result
//             co_return;
//         setState(ZAsyncValue<Items>::data(...));
//     }
template <typename S>
class ZAsyncNotifier : public ZNotifierBase {
public:
    using StateType = S;

    virtual ~ZAsyncNotifier() = default;
    virtual QCoro::Task<S> build() = 0;

    // Throw ZStateError once the holder is not alive.
    ZAsyncValue<S> state() const { return element().currentState(); }
    void setState(ZAsyncValue<S> next) { element().setState(std::move(next)); }
    // The outcome of the current build, as ZAsyncElement::future().
    QCoro::Task<S> future() { return element().future(); }

private:
    ZAsyncElement<S> &element() const
    {
        requireAlive();
        return *_element;
    }

    void attach(const ZRef &ref, ZAsyncElement<S> *element)
    {
        attachRef(ref);
        _element = element;
    }

    ZAsyncElement<S> *_element = nullptr;

    template <typename N>
    friend class ZAsyncNotifierElement;
};

template <typename N>
class ZAsyncNotifierElement final : public ZAsyncElement<typename N::StateType> {
public:
    using S = typename N::StateType;
    using Factory = std::function<std::shared_ptr<N>()>;

    ZAsyncNotifierElement(ZProviderContainer &container, const ZProviderBase &provider, ZRetry retry, Factory factory)
        : ZAsyncElement<S>(container, provider, std::move(retry)), _factory(std::move(factory))
    {}

    std::shared_ptr<N> notifier()
    {
        this->ensureBuilt();
        return _notifier;
    }

protected:
    QCoro::Task<S> startBuild(ZRef &ref) override
    {
        this->retire(std::move(_notifier));
        _notifier = _factory();
        static_cast<ZAsyncNotifier<S> &>(*_notifier).attach(ref, this);
        this->keepDuringBuild(_notifier);
        return _notifier->build();
    }

private:
    Factory _factory;
    std::shared_ptr<N> _notifier;
};
