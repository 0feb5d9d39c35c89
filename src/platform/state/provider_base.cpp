/*
 * Stores a provider's name and the two flags that a container reads to decide how long its state
 * lasts.
 */
#include "platform/state/provider_base.h"

#include "platform/state/provider_element.h"

ZProviderBase::ZProviderBase(QString name, bool autoDispose, bool perUser)
    : _name(std::move(name)), _autoDispose(autoDispose), _perUser(perUser)
{}

ZProviderBase::~ZProviderBase() = default;
