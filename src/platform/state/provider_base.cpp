#include "platform/state/provider_base.h"

#include "platform/state/provider_element.h"

ZProviderBase::ZProviderBase(QString name, bool autoDispose) : _name(std::move(name)), _autoDispose(autoDispose) {}

ZProviderBase::~ZProviderBase() = default;
