#pragma once

#include "platform/state/listener_record.h"

#include <memory>

// A listener registration. Closing it (or destroying it) stops the callbacks; an auto-dispose provider whose
// last listener closed is disposed after the current turn. Safe to close after the container is gone.
class ZSubscription {
public:
    ZSubscription() = default;
    explicit ZSubscription(std::shared_ptr<detail::ZListenerRecordBase> record);
    ZSubscription(ZSubscription &&other) noexcept = default;
    ZSubscription &operator=(ZSubscription &&other) noexcept;
    ZSubscription(const ZSubscription &) = delete;
    ZSubscription &operator=(const ZSubscription &) = delete;
    ~ZSubscription();

    void close();
    bool isClosed() const { return !_record || _record->closed; }

private:
    std::shared_ptr<detail::ZListenerRecordBase> _record;
};
