/*
 * Keeps the selected restaurant id in step with the user's settings row. build() reads the stored
 * id, checks it against the restaurant list and falls back to the first entry, while select()
 * publishes a choice first and saves it afterwards. Both write through _save(), which puts the id
 * into one pending slot, and _drain() empties that slot one write at a time. The queue and the
 * selection counter live in a shared Saves object outside the notifier, so a rebuild loses neither
 * a waiting save nor the knowledge that a newer choice was made.
 */
#include "features/restaurant/domain/selected_restaurant_id_notifier.h"

#include "features/authentication/data/authentication_repository.h"
#include "features/authentication/domain/auth_notifier.h"
#include "features/restaurant/domain/restaurant_list_notifier.h"
#include "features/settings/data/settings_repository.h"
#include "features/settings/data/shared_settings_row.h"
#include "platform/async/completion.h"
#include "platform/async/fire_and_forget.h"
#include "platform/errors/missing_row_failure.h"
#include "providers/data_providers.h"
#include "utils/quenlar_logger.h"

#include <vector>

// What outlives the single builds of the holder: the save queue, and which choice came last.
struct SelectedRestaurantIdNotifier::Saves {
    // One slot, not a list: a newer choice overwrites the ids but adds its waiter, so the callers
    // it replaced still get an answer.
    struct Pending {
        QString userId;
        QString restaurantId;
        std::vector<ZCompletion<void>> waiters;
    };
    // The choice that waits for its write. The one being written has already been moved out of
    // here.
    std::optional<Pending> pending;
    // True from the start of a _drain() until it finds the slot empty, which keeps a second one
    // from running beside it.
    bool writing = false;
    // Raised by every select(); a build that sees it move returns the latest choice instead of its own.
    int selections = 0;
    // Set by select() together with the counter. The fallback save in build() leaves both alone,
    // as it is no choice of the user.
    std::optional<QString> latest;
};

namespace {

const ZProvider<std::shared_ptr<SelectedRestaurantIdNotifier::Saves>> selectionSavesProvider{
    QStringLiteral("selectionSavesProvider"),
    [](ZRef &) { return std::make_shared<SelectedRestaurantIdNotifier::Saves>(); }};

} // namespace

const ZAsyncNotifierProvider<SelectedRestaurantIdNotifier> selectedRestaurantIdProvider{
    QStringLiteral("selectedRestaurantIdProvider")};

std::shared_ptr<SelectedRestaurantIdNotifier::Saves> SelectedRestaurantIdNotifier::_saves()
{
    return ref().read(selectionSavesProvider);
}

QCoro::Task<std::optional<QString>> SelectedRestaurantIdNotifier::build()
{
    const auto logger = ref().read(loggerProvider);
    // Watched, unlike the reads below, so signing in or out builds the selection again.
    const ZAuthState auth = ref().watch(authNotifierProvider);
    if (auth != ZAuthState::authenticated)
        co_return std::nullopt;
    const std::optional<ZAuthUser> user = ref().read(authenticationRepositoryProvider)->getCurrentUser();
    if (!user)
        co_return std::nullopt;
    const QString userId = user->id;
    const auto settings = ref().read(settingsRepositoryProvider);
    const auto saves = _saves();
    // Compared again after the suspensions below. If it was 0 here and select(B) ran during the
    // reads, it is 1 and build() returns B, not the stored id it read earlier.
    const int selectionsAtStart = saves->selections;
    ZProviderContainer &container = ref().container();

    QCoro::Task<std::optional<UserSettings>> readRow = ref().read(sharedSettingsRowProvider)->read(userId);
    const std::optional<UserSettings> row = co_await std::move(readRow);
    const std::optional<QString> stored = row ? row->selectedRestaurantId : std::nullopt;
    // The container outlives this build while the build is alive; the ref says whether it still is.
    if (!ref().isAlive())
        co_return std::nullopt;
    // Read, not watched: a later change of the list does not by itself rebuild the selection.
    QCoro::Task<ZRowList<RestaurantModel>> readList = container.readFuture(restaurantListProvider);
    const QList<RestaurantModel> restaurants = (co_await std::move(readList)).rows;
    if (!ref().isAlive())
        co_return std::nullopt;
    if (saves->selections != selectionsAtStart) {
        const std::optional<QString> latest = saves->latest;
        co_return latest;
    }

    if (stored) {
        for (const RestaurantModel &restaurant : restaurants) {
            if (restaurant.id() == *stored)
                co_return stored;
        }
    }
    if (restaurants.isEmpty())
        co_return std::nullopt;

    const QString oldest = restaurants.first().id();
    std::exception_ptr failure;
    // The fallback stands even when it can't be saved: the failure is logged and the oldest id is
    // still returned.
    try {
        QCoro::Task<void> save = _save(saves, settings, userId, oldest);
        co_await std::move(save);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logger->e(QStringLiteral("SelectedRestaurantIdNotifier.build fallback persist failed"), failure);
    // The save suspended this build once more, so a choice may have arrived since the first
    // comparison.
    if (saves->selections != selectionsAtStart) {
        const std::optional<QString> latest = saves->latest;
        co_return latest;
    }
    co_return oldest;
}

QCoro::Task<void> SelectedRestaurantIdNotifier::select(QString restaurantId)
{
    const ZOwnerGuard alive = keepAlive();
    const auto logger = ref().read(loggerProvider);
    const std::optional<ZAuthUser> user = ref().read(authenticationRepositoryProvider)->getCurrentUser();
    if (!user)
        co_return;
    const auto settings = ref().read(settingsRepositoryProvider);
    const auto saves = _saves();
    // The counter, the latest id and the state change without a suspension between them, so a
    // build that resumes later sees the three in agreement.
    ++saves->selections;
    saves->latest = restaurantId;
    setState(ZAsyncValue<std::optional<QString>>::data(restaurantId));

    std::exception_ptr failure;
    try {
        QCoro::Task<void> save = _save(saves, settings, user->id, restaurantId);
        co_await std::move(save);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    logger->e(QStringLiteral("SelectedRestaurantIdNotifier.select failed"), failure);
    // Other failures end here as a normal completion, and the published choice stays in place.
    if (!isMissingRowFailure(failure))
        co_return;
    // The restaurant is gone (deleted by another console of the owner): the list is read again, and so is the
    // selection, unless a newer choice replaced this one meanwhile.
    if (alive && saves->latest == restaurantId) {
        ZProviderContainer &container = ref().container();
        container.invalidate(restaurantListProvider);
        container.invalidate(selectedRestaurantIdProvider);
    }
    std::rethrow_exception(failure);
}

// While A is being written, select(B) and select(C) leave one pending entry with C and two
// waiters, and both complete with the write of C. The function is static and takes its arguments
// by value, so it doesn't depend on the notifier that called it.
QCoro::Task<void> SelectedRestaurantIdNotifier::_save(std::shared_ptr<Saves> saves,
                                                      std::shared_ptr<ZSettingsRepository> repository, QString userId,
                                                      QString restaurantId)
{
    ZCompletion<void> written;
    if (!saves->pending)
        saves->pending.emplace();
    saves->pending->userId = userId;
    saves->pending->restaurantId = restaurantId;
    saves->pending->waiters.push_back(written);
    if (!saves->writing) {
        saves->writing = true;
        fireAndForget(_drain(saves, repository), QStringLiteral("SelectedRestaurantIdNotifier.save"));
    }
    co_await written.wait();
}

QCoro::Task<void> SelectedRestaurantIdNotifier::_drain(std::shared_ptr<Saves> saves,
                                                       std::shared_ptr<ZSettingsRepository> repository)
{
    while (saves->pending) {
        // The slot is emptied before the write suspends, so a choice made meanwhile opens a new
        // entry and is picked up by the next round of the loop.
        Saves::Pending next = std::move(*saves->pending);
        saves->pending.reset();
        std::exception_ptr failure;
        try {
            nlohmann::ordered_json fields = nlohmann::ordered_json::object();
            fields["selected_restaurant_id"] = next.restaurantId.toStdString();
            QCoro::Task<UserSettings> write = repository->updateSettings(next.userId, fields);
            co_await std::move(write);
        } catch (...) {
            failure = std::current_exception();
        }
        // A failure goes to the waiters of this entry alone. The loop then carries on with
        // whatever was queued during the write.
        for (ZCompletion<void> &waiter : next.waiters) {
            if (failure)
                waiter.fail(failure);
            else
                waiter.complete();
        }
    }
    // Nothing suspends between the last look at the slot and this line, so a save queued earlier
    // was seen by the loop and a later one starts a new drain.
    saves->writing = false;
}
