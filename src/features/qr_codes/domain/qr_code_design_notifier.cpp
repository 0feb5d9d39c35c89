/*
 * Loads the active restaurant's card designs as the shown state, and saves and deletes designs one
 * after another through the repository. Builds and mutations can overlap, so they coordinate
 * through a ledger that outlives the single instance: a generation tells whether the active
 * restaurant changed, a revision per restaurant whether a mutation touched its list. Once a
 * backend call returns, the code checks that its starting point still holds and drops an outdated
 * list instead of publishing it. A mutation that cannot publish leaves a mark on its restaurant,
 * and when the last pending mutation ends, a marked active restaurant is loaded again.
 */
#include "features/qr_codes/domain/qr_code_design_notifier.h"

#include "features/qr_codes/data/qr_code_repository.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/async/serial_queue.h"
#include "providers/data_providers.h"
#include "utils/app_error.h"
#include "utils/quenlar_logger.h"

#include <QSet>

#include <map>

// What the holder keeps across its builds (a new instance runs every build): its container with the container's
// guard, which restaurant was activated last
// and how often the active one changed, a revision per restaurant that every mutation raises, the restaurants
// whose list must come from the backend again, and the queue of saves and deletions.
struct ZQrCodeDesignNotifier::Ledger {
    explicit Ledger(ZProviderContainer &owner) : container(owner), mounted(owner.guard()) {}

    // Only a reference, and a suspended mutation can hold the ledger longer than the container
    // lives, so `mounted` is asked before the container is used.
    ZProviderContainer &container;
    ZOwnerGuard mounted;
    // No entry means revision 0. Since prune() drops entries of restaurants that are neither
    // active nor marked, a revision says something only together with an unchanged generation.
    std::map<QString, int> restaurantRevisions;
    int activationGeneration = 0;
    std::optional<QString> activeRestaurantId;
    // Sets "nothing activated yet" apart from an activated "no restaurant"; activeRestaurantId is
    // empty in both cases.
    bool hasActiveRestaurant = false;
    ZSerialQueue mutations;
    // Counted from submission, not from the start of the work, so it reaches 0 only when nothing
    // waits in the queue either.
    int pendingMutations = 0;
    QSet<QString> pendingAuthoritativeReloads;

    bool isMounted() const { return mounted.isAlive(); }

    // The active restaurant holder's loaded value: none while it loads or failed; a loaded "no restaurant" is
    // an empty id inside.
    std::optional<std::optional<QString>> loadedRestaurantId() const
    {
        if (!mounted)
            return std::nullopt;
        const ZAsyncValue<std::optional<RestaurantModel>> active = container.read(restaurantNotifierProvider);
        if (!active.isData())
            return std::nullopt;
        const std::optional<RestaurantModel> &restaurant = *active.valueOrNull();
        return restaurant ? std::optional<QString>(restaurant->id()) : std::optional<QString>();
    }

    bool currentRestaurantMatches(const std::optional<QString> &id) const
    {
        // While the restaurant is loading nothing matches, not even an empty id; a loaded "no
        // restaurant" does match an empty id.
        const std::optional<std::optional<QString>> loaded = loadedRestaurantId();
        return loaded && *loaded == id;
    }

    // Activating the same id again keeps the generation, so a mere rebuild does not void waiting
    // mutations. Switching from A to B and back to A gives 1, 2, 3, so work begun under the first
    // A is not taken for work of the second.
    int activateRestaurant(const std::optional<QString> &id)
    {
        if (hasActiveRestaurant && activeRestaurantId == id)
            return activationGeneration;
        hasActiveRestaurant = true;
        activeRestaurantId = id;
        ++activationGeneration;
        prune();
        return activationGeneration;
    }

    // Asks two sources: the ledger learns of a switch only when build() activates the new
    // restaurant, so until then the restaurant holder's own value has to reveal it.
    bool isActiveRestaurant(int generation, const std::optional<QString> &id) const
    {
        return isMounted() && generation == activationGeneration && hasActiveRestaurant && activeRestaurantId == id
               && currentRestaurantMatches(id);
    }

    bool isActiveContext(const MutationContext &context) const
    {
        return isActiveRestaurant(context.generation, context.restaurantId);
    }

    int revision(const QString &id) const
    {
        const auto it = restaurantRevisions.find(id);
        return it == restaurantRevisions.end() ? 0 : it->second;
    }

    void advanceRevision(const QString &id) { restaurantRevisions[id] = revision(id) + 1; }

    void prune()
    {
        // With no active restaurant the first comparison fails for every entry, and only marked
        // restaurants keep theirs.
        for (auto it = restaurantRevisions.begin(); it != restaurantRevisions.end();) {
            if (it->first == activeRestaurantId || pendingAuthoritativeReloads.contains(it->first))
                ++it;
            else
                it = restaurantRevisions.erase(it);
        }
    }

    // Before and after each backend call of a mutation: a load running meanwhile must not publish.
    void beginMutationFence(const QString &id)
    {
        if (!isMounted())
            return;
        // The mark also keeps prune() from erasing the revision just raised when the restaurant is
        // no longer the active one.
        pendingAuthoritativeReloads.insert(id);
        advanceRevision(id);
        prune();
    }

    void requestAuthoritativeReload(const QString &id)
    {
        if (!isMounted())
            return;
        // After a fence the mark is usually still set and the revision already raised, so there is
        // nothing more to do. If the mark was removed in between, both steps are repeated.
        if (!pendingAuthoritativeReloads.contains(id)) {
            pendingAuthoritativeReloads.insert(id);
            advanceRevision(id);
        }
        prune();
    }

    void completeAuthoritativeReload(const QString &id)
    {
        // Removes the mark but not the revision, so a load that began before the mutation still
        // fails its comparison in build().
        pendingAuthoritativeReloads.remove(id);
        prune();
    }

    // After the last queued mutation: the active restaurant loads again when its list may be stale; the others
    // load anyway when they become active again.
    void flushAuthoritativeReload()
    {
        if (!isMounted())
            return;
        const std::optional<std::optional<QString>> loaded = loadedRestaurantId();
        const std::optional<QString> active = loaded ? *loaded : std::nullopt;
        const bool reload = active && pendingAuthoritativeReloads.contains(*active);
        pendingAuthoritativeReloads.clear();
        // Raised so that a load already under way cannot pass off its older list as the fresh one.
        if (reload)
            advanceRevision(*active);
        prune();
        // Comes last, so that a build set off by it finds the marks and revisions settled.
        if (reload)
            container.invalidate(qrCodeDesignNotifierProvider);
    }

    // The holder's loaded state, or none.
    std::optional<ZQrCodeDesignState> currentState() const
    {
        if (!mounted || !container.exists(qrCodeDesignNotifierProvider))
            return std::nullopt;
        const ZAsyncValue<ZQrCodeDesignState> state = container.read(qrCodeDesignNotifierProvider);
        return state.isData() ? state.valueOrNullopt() : std::nullopt;
    }

    void publish(ZQrCodeDesignState state) const
    {
        // Goes through the container instead of an instance, because a later build may have
        // replaced the instance that accepted the mutation.
        if (mounted)
            container.readNotifier(qrCodeDesignNotifierProvider)
                ->setState(ZAsyncValue<ZQrCodeDesignState>::data(std::move(state)));
    }
};

namespace {

// Kept in a provider of its own, so the ledger is not tied to one instance of the holder: each
// build() fetches it from here.
const ZProvider<std::shared_ptr<ZQrCodeDesignNotifier::Ledger>> qrCodeDesignLedgerProvider{
    QStringLiteral("qrCodeDesignLedgerProvider"),
    [](ZRef &ref) { return std::make_shared<ZQrCodeDesignNotifier::Ledger>(ref.container()); }};

using Ledger = ZQrCodeDesignNotifier::Ledger;
using Records = ZRowList<ZQrCodeDesignRecord>;

// Counts the mutation as pending until it ends; after the last one, reloads what the mutations may have left stale.
template <typename T>
QCoro::Task<T> counted(std::shared_ptr<Ledger> ledger, QCoro::Task<T> mutation)
{
    // Success and failure both have to pass the decrement below. Otherwise one failed mutation
    // would hold the count above 0 and no later flush would run.
    std::exception_ptr failure;
    std::optional<T> result;
    try {
        result.emplace(co_await std::move(mutation));
    } catch (...) {
        failure = std::current_exception();
    }
    if (--ledger->pendingMutations == 0)
        ledger->flushAuthoritativeReload();
    if (failure)
        std::rethrow_exception(failure);
    T value = std::move(*result);
    co_return value;
}

// The counterpart of counted() for mutations without a result, needed because std::optional<void>
// does not exist.
QCoro::Task<void> countedVoid(std::shared_ptr<Ledger> ledger, QCoro::Task<void> mutation)
{
    std::exception_ptr failure;
    try {
        co_await std::move(mutation);
    } catch (...) {
        failure = std::current_exception();
    }
    if (--ledger->pendingMutations == 0)
        ledger->flushAuthoritativeReload();
    if (failure)
        std::rethrow_exception(failure);
}

// Does not return normally: the caller's co_await ends in an exception. Without a living container
// the report is skipped, but the failure is still passed on.
QCoro::Task<void> reportAndRethrow(std::shared_ptr<Ledger> ledger, std::shared_ptr<QuenlarLogger> logger,
                                   QString context, std::exception_ptr failure)
{
    if (ledger->isMounted()) {
        QCoro::Task<void> reporting = ZAppError::report(*logger, failure, {}, context);
        co_await std::move(reporting);
    }
    std::rethrow_exception(failure);
}

} // namespace

const ZAsyncNotifierProvider<ZQrCodeDesignNotifier> qrCodeDesignNotifierProvider{
    QStringLiteral("qrCodeDesignNotifierProvider"), {.retry = ZRetry::none()}};

QCoro::Task<ZQrCodeDesignState> ZQrCodeDesignNotifier::build()
{
    _ledger = ref().read(qrCodeDesignLedgerProvider);
    const auto ledger = _ledger;
    const auto logger = ref().read(loggerProvider);
    const auto repository = ref().read(qrCodeRepositoryProvider);
    logger->d(QStringLiteral("ZQrCodeDesignNotifier.build"));
    // The state this holder shows now, for builds that must not publish a load of their own.
    const auto currentOrBuiltInDefault = [this] {
        if (isAlive()) {
            const ZAsyncValue<ZQrCodeDesignState> current = state();
            if (const ZQrCodeDesignState *value = current.valueOrNull())
                return *value;
        }
        return ZQrCodeDesignState::builtInDefault();
    };

    QCoro::Task<std::optional<RestaurantModel>> activeTask = ref().watchFuture(restaurantNotifierProvider);
    const std::optional<RestaurantModel> restaurant = co_await std::move(activeTask);
    const std::optional<QString> id = restaurant ? std::optional<QString>(restaurant->id()) : std::nullopt;
    // The restaurant may have changed during the wait. This build is then outdated and hands back
    // what is shown instead of activating the old id.
    if (!isAlive() || !ledger->currentRestaurantMatches(id))
        co_return currentOrBuiltInDefault();
    const int generation = ledger->activateRestaurant(id);
    if (!ledger->isActiveRestaurant(generation, id))
        co_return currentOrBuiltInDefault();
    // Comes after the activation on purpose: going to "no restaurant" also raises the generation,
    // which voids mutations still waiting for the previous one.
    if (!id)
        co_return ZQrCodeDesignState::builtInDefault();

    // Noted before the request goes out. If it is 3 here and a save runs meanwhile, the fences
    // raise it to 4 and 5; this load then finds 5, gives way, and leaves publishing to the save.
    const int revision = ledger->revision(*id);
    QCoro::Task<Records> load = repository->getQrDesigns(*id);
    Records records = co_await std::move(load);
    if (isAlive() && ledger->isActiveRestaurant(generation, id) && ledger->revision(*id) == revision) {
        ledger->completeAuthoritativeReload(*id);
        co_return ZQrCodeDesignState::fromRecords(*id, std::move(records));
    }
    co_return currentOrBuiltInDefault();
}

QCoro::Task<std::optional<ZQrCodeDesignRecord>> ZQrCodeDesignNotifier::saveDesign(ZQrCodeDesign design)
{
    const auto ledger = _ledger;
    const auto logger = ref().read(loggerProvider);
    const auto repository = ref().read(qrCodeRepositoryProvider);
    const std::optional<std::optional<QString>> loaded = ledger->loadedRestaurantId();
    // The loaded restaurant must also be the one build() activated, or the context would pair an
    // id with a generation that is not its own. Otherwise the call ends with an empty result and
    // nothing is sent.
    if (!ledger->isMounted() || !loaded || !*loaded || **loaded != ledger->activeRestaurantId)
        return []() -> QCoro::Task<std::optional<ZQrCodeDesignRecord>> { co_return std::nullopt; }();
    // Fixes the target at the time of the call, so a design cannot end up with a restaurant that
    // becomes active later.
    const MutationContext context{**loaded, ledger->activationGeneration};
    ++ledger->pendingMutations;
    // Captures copies and not `this`, since this instance may be replaced before the mutation gets
    // its turn; _save() therefore has to work from its arguments alone.
    return ledger->mutations.submit([ledger, repository, logger, context, design] {
        return counted(ledger, _save(ledger, repository, logger, context, design));
    });
}

QCoro::Task<std::optional<ZQrCodeDesignRecord>>
ZQrCodeDesignNotifier::_save(std::shared_ptr<Ledger> ledger, std::shared_ptr<ZQRCodeRepository> repository,
                             std::shared_ptr<QuenlarLogger> logger, MutationContext context, ZQrCodeDesign design)
{
    // The owner switched restaurants while the save waited for its turn.
    if (!ledger->isActiveContext(context))
        co_return std::nullopt;
    const QString restaurantId = context.restaurantId;
    // A co_await is not allowed inside a catch handler, so the exception is kept here and reported
    // after the block.
    std::exception_ptr failure;
    try {
        ledger->beginMutationFence(restaurantId);
        QCoro::Task<ZQrCodeDesignRecord> upsert = repository->upsertQrDesign(design, restaurantId);
        const ZQrCodeDesignRecord record = co_await std::move(upsert);
        // The second fence catches loads that began during the upsert: they noted the revision of
        // the first fence and may have read the list without this design.
        ledger->beginMutationFence(restaurantId);
        // The design is stored although its restaurant is no longer active, so the record is still
        // returned; only the reload and the publishing are left out.
        if (!ledger->isActiveContext(context)) {
            ledger->requestAuthoritativeReload(restaurantId);
            co_return record;
        }
        QCoro::Task<Records> reload = repository->getQrDesigns(restaurantId);
        Records records = co_await std::move(reload);
        if (ledger->isActiveContext(context)) {
            // Removing the mark before publishing spares the flush in counted() a second load of
            // the same list.
            ledger->completeAuthoritativeReload(restaurantId);
            ledger->publish(ZQrCodeDesignState::fromRecords(restaurantId, std::move(records), record.design()));
            logger->d(QStringLiteral("ZQrCodeDesignNotifier.saveDesign: published id=") + record.id());
        } else {
            ledger->requestAuthoritativeReload(restaurantId);
        }
        co_return record;
    } catch (...) {
        failure = std::current_exception();
    }
    // The upsert may have succeeded even though a later step such as the reload failed, so the
    // shown list counts as stale.
    ledger->requestAuthoritativeReload(restaurantId);
    QCoro::Task<void> reported =
        reportAndRethrow(ledger, logger, QStringLiteral("ZQrCodeDesignNotifier.saveDesign failed"), failure);
    co_await std::move(reported);
    co_return std::nullopt;
}

QCoro::Task<void> ZQrCodeDesignNotifier::deleteDesign(QString designId)
{
    const auto ledger = _ledger;
    const auto logger = ref().read(loggerProvider);
    const auto repository = ref().read(qrCodeRepositoryProvider);
    const std::optional<std::optional<QString>> loaded = ledger->loadedRestaurantId();
    const std::optional<ZQrCodeDesignState> current = ledger->currentState();
    // Unlike saveDesign(), this also needs a loaded design state that belongs to the same
    // restaurant. Without one the call ends quietly and nothing is sent.
    if (!ledger->isMounted() || !loaded || !*loaded || !current || current->restaurantId() != **loaded)
        return []() -> QCoro::Task<void> { co_return; }();
    const MutationContext context{**loaded, ledger->activationGeneration};
    ++ledger->pendingMutations;
    return ledger->mutations.submit([ledger, repository, logger, context, designId] {
        return countedVoid(ledger, _delete(ledger, repository, logger, context, designId));
    });
}

QCoro::Task<void> ZQrCodeDesignNotifier::_delete(std::shared_ptr<Ledger> ledger,
                                                 std::shared_ptr<ZQRCodeRepository> repository,
                                                 std::shared_ptr<QuenlarLogger> logger, MutationContext context,
                                                 QString designId)
{
    // Checked when the turn comes, because the context dates from the call: a switch in between
    // drops the deletion without an error.
    if (!ledger->isActiveContext(context))
        co_return;
    const QString restaurantId = context.restaurantId;
    std::optional<ZQrCodeDesign> previous;
    // Read before the removal, while the state still shows the design that was active; it goes to
    // fromRecords() together with the deleted id.
    if (const std::optional<ZQrCodeDesignState> current = ledger->currentState();
        current && current->restaurantId() == restaurantId)
        previous = current->activeDesign();
    std::exception_ptr failure;
    try {
        ledger->beginMutationFence(restaurantId);
        QCoro::Task<void> removal = repository->deleteQrDesign(designId, restaurantId);
        co_await std::move(removal);
        // As in _save(), turns away loads that began while the backend call was running and may
        // still list the deleted design.
        ledger->beginMutationFence(restaurantId);
        if (!ledger->isActiveContext(context)) {
            ledger->requestAuthoritativeReload(restaurantId);
            co_return;
        }
        QCoro::Task<Records> reload = repository->getQrDesigns(restaurantId);
        Records records = co_await std::move(reload);
        if (ledger->isActiveContext(context)) {
            ledger->completeAuthoritativeReload(restaurantId);
            ledger->publish(ZQrCodeDesignState::fromRecords(restaurantId, std::move(records), previous, designId));
            logger->d(QStringLiteral("ZQrCodeDesignNotifier.deleteDesign: published"));
        } else {
            ledger->requestAuthoritativeReload(restaurantId);
        }
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // The deletion may have gone through before the failure, for instance when only the reload
    // failed, so the list has to be fetched again.
    ledger->requestAuthoritativeReload(restaurantId);
    QCoro::Task<void> reported =
        reportAndRethrow(ledger, logger, QStringLiteral("ZQrCodeDesignNotifier.deleteDesign failed"), failure);
    // Ends in the exception, so whoever awaits deleteDesign() learns of the failure.
    co_await std::move(reported);
}
