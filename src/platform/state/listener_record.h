#pragma once

#include "platform/async/unhandled_error.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ZProviderElementBase;

namespace detail {

// One listener on one element. The element clears `element` when it goes; a ZSubscription holds the record.
struct ZListenerRecordBase {
    virtual ~ZListenerRecordBase() = default;
    ZProviderElementBase *element = nullptr;
    bool closed = false;
};

template <typename S>
struct ZListenerRecord final : ZListenerRecordBase {
    using Callback = std::function<void(const std::optional<S> &previous, const S &next)>;
    explicit ZListenerRecord(Callback cb) : callback(std::move(cb)) {}
    Callback callback;
};

// Calls every open listener; a failing listener is reported and does not stop the others.
template <typename S>
void notifyListeners(const std::vector<std::shared_ptr<ZListenerRecordBase>> &listeners,
                     const std::optional<S> &previous, const S &next)
{
    const auto snapshot = listeners;
    for (const auto &record : snapshot) {
        if (record->closed)
            continue;
        try {
            static_cast<ZListenerRecord<S> &>(*record).callback(previous, next);
        } catch (...) {
            reportUnhandledError(std::current_exception(), QStringLiteral("provider listener"));
        }
    }
}

} // namespace detail
