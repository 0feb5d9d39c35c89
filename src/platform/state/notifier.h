#pragma once

#include "platform/async/alive_token.h"
#include "platform/errors/z_exception.h"
#include "platform/state/notifier_base.h"
#include "platform/state/ref.h"
#include "platform/state/value_element.h"

#include <memory>
#include <optional>

template <typename N>
class ZNotifierElement;

// A synchronous state holder. Derive, implement build(), and change the state with setState() from member
// functions. The container makes a fresh instance for every build; the instance is alive until the provider
// is rebuilt or disposed.
template <typename S>
class ZNotifier : public ZNotifierBase {
public:
    using StateType = S;

    virtual ~ZNotifier() = default;
    virtual S build() = 0;

    // The current state; rethrows a build failure. Throws ZStateError once the holder is not alive.
    S state() const { return element().currentValue(); }
    void setState(S next) { element().setState(std::move(next)); }

private:
    ZValueElement<S> &element() const
    {
        requireAlive();
        return *_element;
    }

    void attach(const ZRef &ref, ZValueElement<S> *element)
    {
        attachRef(ref);
        _element = element;
    }

    ZValueElement<S> *_element = nullptr;

    template <typename N>
    friend class ZNotifierElement;
};

// Element of a ZNotifierProvider: one notifier instance per build.
template <typename N>
class ZNotifierElement final : public ZValueElement<typename N::StateType> {
public:
    using S = typename N::StateType;
    using Factory = std::function<std::shared_ptr<N>()>;

    ZNotifierElement(ZProviderContainer &container, const ZProviderBase &provider, Factory factory)
        : ZValueElement<S>(container, provider), _factory(std::move(factory))
    {}

    std::shared_ptr<N> notifier()
    {
        this->ensureBuilt();
        return _notifier;
    }

protected:
    S buildValue(ZRef &ref) override
    {
        this->retire(std::move(_notifier));
        _notifier = _factory();
        static_cast<ZNotifier<S> &>(*_notifier).attach(ref, this);
        return _notifier->build();
    }

private:
    Factory _factory;
    std::shared_ptr<N> _notifier;
};
