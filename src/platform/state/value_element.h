#pragma once

#include "platform/errors/z_exception.h"
#include "platform/state/listener_record.h"
#include "platform/state/provider_base.h"
#include "platform/state/provider_element.h"
#include "platform/state/state_equality.h"

#include <exception>
#include <optional>

// Element of a synchronous provider: a value, or the failure its build threw (rethrown to every reader until
// the provider is built again).
template <typename S>
class ZValueElement : public ZProviderElementBase {
public:
    using ZProviderElementBase::ZProviderElementBase;

    S readState()
    {
        ensureBuilt();
        return currentValue();
    }

    // The value as it stands, without building.
    const S &currentValue() const
    {
        if (_error)
            std::rethrow_exception(_error);
        if (!_value)
            throw ZStateError(provider().name() + QStringLiteral(" has no state yet."));
        return *_value;
    }

    std::exception_ptr currentError() const override { return _error; }

    // Replaces the value; listeners and watchers hear of it only when it differs from the current one.
    void setState(S next)
    {
        if (_value && !_error && zStatesEqual(*_value, next))
            return;
        std::optional<S> previous;
        if (!_error)
            previous = std::move(_value);
        _error = nullptr;
        _value.emplace(std::move(next));
        const S current = *_value;
        detail::notifyListeners<S>(listeners(), previous, current);
        notifyDependents(true);
    }

protected:
    virtual S buildValue(ZRef &ref) = 0;

    void runBuild(ZRef &ref) override
    {
        try {
            S value = buildValue(ref);
            if (isInitialBuild()) {
                _value.emplace(std::move(value));
                _error = nullptr;
            } else {
                // Announced once the build is over: a listener that hears of it may read this provider.
                _rebuilt.emplace(std::move(value));
            }
        } catch (...) {
            const bool hadValue = _value.has_value() && !_error;
            _error = std::current_exception();
            _value.reset();
            if (hadValue && !isInitialBuild())
                notifyDependents(true);
        }
    }

    void afterBuild() override
    {
        if (!_rebuilt)
            return;
        S value = std::move(*_rebuilt);
        _rebuilt.reset();
        setState(std::move(value));
    }

private:
    std::optional<S> _value;
    std::exception_ptr _error;
    std::optional<S> _rebuilt;
};

namespace detail {

// A plain provider's element: the build is a function.
template <typename T>
class ZFunctionValueElement final : public ZValueElement<T> {
public:
    using Build = std::function<T(ZRef &)>;
    ZFunctionValueElement(ZProviderContainer &container, const ZProviderBase &provider, Build build)
        : ZValueElement<T>(container, provider), _build(std::move(build))
    {}

protected:
    T buildValue(ZRef &ref) override { return _build(ref); }

private:
    Build _build;
};

} // namespace detail
