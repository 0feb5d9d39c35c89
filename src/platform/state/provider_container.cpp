/*
 * Creates elements on first use and puts off follow-up work to the next turn. Rebuild requests,
 * dispose checks and retired objects gather in three lists; the first entry schedules a flush and
 * later ones join it. The flush rebuilds first, then removes unobserved elements, then releases
 * the retired objects. Once dispose() has set its flag, nothing more is queued and using a
 * provider throws.
 */
#include "platform/state/provider_container.h"

#include "platform/async/next_turn.h"
#include "platform/async/unhandled_error.h"

#include <algorithm>
#include <climits>

ZScheduler &zContainerScheduler(ZProviderContainer &container) { return container.scheduler(); }

ZProviderContainer::ZProviderContainer(std::vector<ZOverride> overrides, std::shared_ptr<ZScheduler> scheduler)
    : _scheduler(scheduler ? std::move(scheduler) : zDefaultScheduler()), _turnContext(std::make_unique<QObject>())
{
    for (ZOverride &o : overrides) {
        if (!o.provider || !o.createElement)
            throw ZArgumentError(QStringLiteral("overrides"), QStringLiteral("Must name a provider and a build."));
        const ZProviderBase *provider = o.provider;
        // When two overrides name the same provider, the later one wins.
        _overrides.insert_or_assign(provider, std::move(o));
    }
}

ZProviderContainer::~ZProviderContainer() { dispose(); }

ZProviderElementBase *ZProviderContainer::_find(const ZProviderBase &provider) const
{
    const auto it = _elements.find(&provider);
    return it == _elements.end() ? nullptr : it->second.get();
}

ZProviderElementBase &ZProviderContainer::_element(const ZProviderBase &provider)
{
    if (_disposed)
        throw ZStateError(QStringLiteral("The provider container was disposed; cannot use ") + provider.name()
                          + QStringLiteral("."));
    if (auto *element = _find(provider))
        return *element;
    const auto o = _overrides.find(&provider);
    // An override only changes how the element is made; it is stored under the same provider
    // address, so lookups work alike for both.
    auto element = o != _overrides.end() ? o->second.createElement(*this) : provider.createElement(*this);
    auto *raw = element.get();
    _elements.emplace(&provider, std::move(element));
    // Created by a plain read with nobody observing: an auto-dispose provider goes after this turn.
    if (provider.isAutoDispose())
        _scheduleDisposeCheck(provider);
    return *raw;
}

bool ZProviderContainer::exists(const ZProviderBase &provider) const { return _find(provider) != nullptr; }

int ZProviderContainer::observerCount(const ZProviderBase &provider) const
{
    const ZProviderElementBase *element = _find(provider);
    return element ? element->observerCount() : 0;
}

void ZProviderContainer::invalidate(const ZProviderBase &provider)
{
    if (auto *element = _find(provider))
        element->invalidate();
}

void ZProviderContainer::resetPerUserState()
{
    // The pointers are gathered before the first invalidate(), so the walk over the map is
    // finished if an invalidation leads to a new element.
    std::vector<ZProviderElementBase *> perUser;
    for (const auto &[provider, element] : _elements) {
        if (provider->isPerUser() && !element->isDisposed())
            perUser.push_back(element.get());
    }
    for (ZProviderElementBase *element : perUser)
        element->invalidate();
}

void ZProviderContainer::retry(const ZProviderBase &provider)
{
    ZProviderElementBase *root = _find(provider);
    if (!root)
        return;
    // Every failed holder, not only those the root's build reached: a build that stopped at its first failed
    // source never got to the ones it awaits after it, which may have failed as well.
    std::vector<ZProviderElementBase *> failed;
    for (const auto &entry : _elements) {
        ZProviderElementBase *element = entry.second.get();
        if (element != root && !element->isDisposed() && element->currentError())
            failed.push_back(element);
    }
    // Invalidating a source invalidates what watches it, the root among them; the root goes last in any case.
    for (ZProviderElementBase *element : failed)
        element->invalidate();
    root->invalidate();
}

void ZProviderContainer::retryIfFailed(const ZProviderBase &provider)
{
    // The lookup creates nothing: a provider without an element, or one whose element reports no
    // error, is left as it is.
    if (const auto *element = _find(provider); element && element->currentError())
        retry(provider);
}

void ZProviderContainer::_scheduleRebuild(const ZProviderBase &provider)
{
    if (_disposed)
        return;
    _pendingRebuilds.push_back(&provider);
    _scheduleFlush();
}

void ZProviderContainer::_scheduleDisposeCheck(const ZProviderBase &provider)
{
    if (_disposed)
        return;
    _pendingDisposeChecks.push_back(&provider);
    _scheduleFlush();
}

// Holds the object until the end of the running or next flush instead of destroying it inside the
// caller, which may still be executing one of its methods.
void ZProviderContainer::_retire(std::shared_ptr<void> object)
{
    if (_disposed)
        return;
    _retired.push_back(std::move(object));
    _scheduleFlush();
}

void ZProviderContainer::_scheduleFlush()
{
    if (_flushScheduled || _disposed)
        return;
    _flushScheduled = true;
    runOnNextTurn(_turnContext.get(), [this] { _flush(); });
}

void ZProviderContainer::_flush()
{
    // Cleared before the work starts, so requests made during this flush can schedule another one.
    _flushScheduled = false;
    // The list is swapped for an empty one, so a rebuild that queues more does not change the list
    // being walked; the new entries wait for the next flush.
    const auto rebuilds = std::exchange(_pendingRebuilds, {});
    for (const ZProviderBase *provider : rebuilds) {
        auto *element = _find(*provider);
        // The element may be gone or already up to date by now. One that nobody observes is
        // skipped and stays dirty.
        if (!element || !element->isDirty() || element->observerCount() == 0)
            continue;
        try {
            element->ensureBuilt();
        } catch (...) {
            reportUnhandledError(std::current_exception(), provider->name());
        }
        if (_disposed)
            return;
    }
    // Taken after the rebuilds, so checks they queued are handled in this same flush.
    const auto checks = std::exchange(_pendingDisposeChecks, {});
    for (const ZProviderBase *provider : checks) {
        auto *element = _find(*provider);
        // The count at this moment decides: a provider with 0 observers when queued and 1 now is
        // kept.
        if (!element || element->observerCount() > 0)
            continue;
        // Taken out of the map before disposeNow(), so code that runs during disposal cannot find
        // the dying element; a read would create a new one.
        auto owned = std::move(_elements.at(provider));
        _elements.erase(provider);
        owned->disposeNow();
    }
    _retired.clear();
}

void ZProviderContainer::dispose()
{
    if (_disposed)
        return;
    // Set first, so a nested dispose() returns at once and a disposer that reads a provider gets a
    // ZStateError.
    _disposed = true;
    _alive.kill();
    _turnContext.reset();
    std::vector<ZProviderElementBase *> order;
    for (auto &[provider, element] : _elements)
        order.push_back(element.get());
    // Newest first; elements that never finished a build have no order and go first.
    std::sort(order.begin(), order.end(), [](const ZProviderElementBase *a, const ZProviderElementBase *b) {
        // A negative order becomes INT_MAX: orders 0, 2 and -1 are handled as -1, 2, 0.
        const int oa = a->mountOrder() < 0 ? INT_MAX : a->mountOrder();
        const int ob = b->mountOrder() < 0 ? INT_MAX : b->mountOrder();
        return oa > ob;
    });
    // Every holder is marked dead before any disposer runs.
    for (auto *element : order)
        element->markDead();
    // Each pass covers the whole list, so all builds have ended before the first disposeNow(). The
    // map still owns the elements, which keeps these pointers valid.
    for (auto *element : order)
        element->endBuild();
    for (auto *element : order)
        element->disposeNow();
    // Moved out so that the map is already empty while the elements are destroyed; a lookup from a
    // destructor then finds nothing.
    auto elements = std::move(_elements);
    _elements.clear();
    elements.clear();
    _retired.clear();
    _pendingRebuilds.clear();
    _pendingDisposeChecks.clear();
}
