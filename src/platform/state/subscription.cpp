/*
 * Ties a listener's registration to the life of an object, detaching it from its element at most
 * once.
 */
#include "platform/state/subscription.h"

#include "platform/state/provider_element.h"

ZSubscription::ZSubscription(std::shared_ptr<detail::ZListenerRecordBase> record) : _record(std::move(record)) {}

ZSubscription &ZSubscription::operator=(ZSubscription &&other) noexcept
{
    if (this != &other) {
        close();
        _record = std::move(other._record);
    }
    return *this;
}

ZSubscription::~ZSubscription() { close(); }

void ZSubscription::close()
{
    if (!_record)
        return;
    // The local copy keeps the record alive while removeListener() erases the element's own.
    auto record = std::move(_record);
    if (record->closed)
        return;
    record->closed = true;
    if (auto *element = std::exchange(record->element, nullptr))
        element->removeListener(record.get());
}
