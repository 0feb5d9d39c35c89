#pragma once

#include "platform/state/provider.h"
#include "platform/state/ref.h"

#include <memory>

// Reaches the container from work that outlives the build it started in: a change whose holder was rebuilt while
// it awaited the backend still has to invalidate that holder, but must not touch a container that was disposed.
//
//     const auto link = ref().read(holderLinkProvider);
//     co_await slowChange();
//     link->invalidate(itemsProvider); // nothing happens once the container is gone
class ZHolderLink {
public:
    explicit ZHolderLink(ZRef ref) : _ref(std::move(ref)) {}

    // False once the container was disposed.
    bool isMounted() const { return _ref.isAlive(); }
    // The container, or null once it was disposed.
    ZProviderContainer *container() const { return isMounted() ? &_ref.container() : nullptr; }

    template <typename P>
    void invalidate(const P &provider) const
    {
        if (ZProviderContainer *c = container())
            c->invalidate(provider);
    }

private:
    ZRef _ref;
};

// One link per container; it lives until the container is disposed.
extern const ZProvider<std::shared_ptr<ZHolderLink>> holderLinkProvider;
