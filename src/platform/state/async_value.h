#pragma once

#include "platform/errors/z_exception.h"
#include "platform/state/state_equality.h"

#include <QString>

#include <exception>
#include <optional>
#include <utility>

// The state of an asynchronous provider: loading, data or error. A loading state may carry the value or the
// error of the state before it (a rebuild, or a retry that is waiting), so a view can keep showing what it had.
template <typename T>
class ZAsyncValue {
public:
    // Loading with nothing from before.
    ZAsyncValue() = default;

    static ZAsyncValue loading() { return ZAsyncValue(); }
    static ZAsyncValue data(T value)
    {
        ZAsyncValue v;
        v._loading = false;
        v._value.emplace(std::move(value));
        return v;
    }
    static ZAsyncValue error(std::exception_ptr error, QString stackTrace = {})
    {
        ZAsyncValue v;
        v._loading = false;
        v._error = std::move(error);
        v._stackTrace = std::move(stackTrace);
        return v;
    }

    // This state turned into loading, keeping its value and error as "previous".
    ZAsyncValue asLoading() const
    {
        ZAsyncValue v = *this;
        v._loading = true;
        return v;
    }
    // Loading that carries `error` and whatever value this state had.
    ZAsyncValue asLoadingWithError(std::exception_ptr error, QString stackTrace = {}) const
    {
        ZAsyncValue v = asLoading();
        v._error = std::move(error);
        v._stackTrace = std::move(stackTrace);
        return v;
    }

    bool isLoading() const { return _loading; }
    bool hasValue() const { return _value.has_value(); }
    bool hasError() const { return static_cast<bool>(_error); }
    // Loading while a previous value or error is still carried (a refresh, or a pending retry).
    bool isRefreshing() const { return _loading && (hasValue() || hasError()); }
    // Data without loading or error.
    bool isData() const { return !_loading && hasValue() && !hasError(); }

    // The value; rethrows the error when there is one and no value, and throws ZStateError when the state
    // holds neither.
    const T &value() const
    {
        if (_value)
            return *_value;
        if (_error)
            std::rethrow_exception(_error);
        throw ZStateError(QStringLiteral("The asynchronous value has no data yet."));
    }
    const T *valueOrNull() const { return _value ? &*_value : nullptr; }
    std::optional<T> valueOrNullopt() const { return _value; }
    std::exception_ptr error() const { return _error; }
    const QString &stackTrace() const { return _stackTrace; }

    // Equal when the kind, the carried error (the same failure object) and the value (T's operator==; never
    // equal values when T has none) are the same.
    friend bool operator==(const ZAsyncValue &a, const ZAsyncValue &b)
    {
        if (a._loading != b._loading || a._error != b._error || a._value.has_value() != b._value.has_value())
            return false;
        if (!a._value)
            return true;
        return zStatesEqual(*a._value, *b._value);
    }

private:
    bool _loading = true;
    std::optional<T> _value;
    std::exception_ptr _error;
    QString _stackTrace;
};
