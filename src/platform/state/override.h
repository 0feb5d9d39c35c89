#pragma once

#include <functional>
#include <memory>

class ZProviderBase;
class ZProviderContainer;
class ZProviderElementBase;

// Replaces one provider's build in one container. Made by the providers' overrideWithValue/overrideWith and
// passed to the ZProviderContainer constructor.
struct ZOverride {
    const ZProviderBase *provider = nullptr;
    std::function<std::unique_ptr<ZProviderElementBase>(ZProviderContainer &)> createElement;
};
