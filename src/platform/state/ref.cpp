/*
 * Gives a build its access to other providers, and refuses it once that build is over. Calls pass
 * through _self(), which throws on a dead ref, before they reach the container; isAlive() and
 * aliveToken() can be asked at any time. _watch() builds the target and links it to this provider,
 * while _read() only finds it.
 */
#include "platform/state/ref.h"

#include "platform/errors/z_exception.h"
#include "platform/state/provider_base.h"
#include "platform/state/provider_element.h"

ZRef::ZRef(std::shared_ptr<detail::ZBuildRecord> build) : _build(std::move(build)) {}

bool ZRef::isAlive() const { return _build && _build->element && _build->alive.isAlive(); }

ZAliveToken ZRef::aliveToken() const { return _build ? _build->alive.token() : ZAliveToken(); }

ZProviderElementBase &ZRef::_self() const
{
    if (!isAlive())
        throw ZStateError(QStringLiteral("The ref of a provider was used after its build was over (the provider "
                                         "was rebuilt or disposed)."));
    return *_build->element;
}

ZProviderContainer &ZRef::container() const { return _self().container(); }

ZProviderElementBase &ZRef::_watch(const ZProviderBase &provider, bool viaFuture)
{
    ZProviderElementBase &self = _self();
    ZProviderElementBase &element = self.container()._element(provider);
    // A coroutine may get here after its element's build flag is down, when ensureBuilt() would no
    // longer notice the cycle.
    if (&element == &self)
        throw ZStateError(QStringLiteral("Cycle detected: ") + provider.name() + QStringLiteral(" watched itself."));
    // Build failures are stored by the element and come out of readState(); only cycles and disposal throw here.
    element.ensureBuilt();
    // Linked before the caller reads the state, so a stored failure thrown there still leaves this
    // provider watching.
    element.addDependent(&self, viaFuture);
    return element;
}

ZProviderElementBase &ZRef::_read(const ZProviderBase &provider)
{
    ZProviderElementBase &self = _self();
    ZProviderElementBase &element = self.container()._element(provider);
    if (&element == &self)
        throw ZStateError(QStringLiteral("Cycle detected: ") + provider.name() + QStringLiteral(" read itself."));
    return element;
}

void ZRef::onDispose(std::function<void()> callback)
{
    _self(); // throws when the build is over
    _build->disposers.push_back(std::move(callback));
}

void ZRef::invalidateSelf() { _self().invalidate(); }
