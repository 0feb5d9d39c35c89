#pragma once

#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"

#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

class QuenlarLogger;
class ZSettingsRepository;

// The id of the restaurant the user chose, kept on the server in the user's settings row
// ("selected_restaurant_id"), never on this machine. None while nobody is signed in or the user has no
// restaurant. When the stored id names none of the user's restaurants, the oldest one becomes the selection and
// is written back. A failed build is retried by the standard rule.
//
// Saves of the selection are coalesced: one write is in flight at a time, and a selection made while one runs
// replaces any that still waits, so the server always ends with the latest choice, whatever the order in which
// the backend answers.
class SelectedRestaurantIdNotifier : public ZAsyncNotifier<std::optional<QString>> {
public:
    QCoro::Task<std::optional<QString>> build() override;

    // Publishes `restaurantId` at once, then saves it. Completes when the save that carries it (or a later
    // choice that replaced it) has finished; a failed save is only logged, except one refused because the
    // restaurant is gone (isMissingRowFailure): then the restaurants and the selection are read again and the call
    // fails with that refusal. Does nothing while nobody is signed in.
    QCoro::Task<void> select(QString restaurantId);

    struct Saves;

private:
    std::shared_ptr<Saves> _saves();
    // Queues the write of `restaurantId` for `userId` and completes once it (or a newer one) was written;
    // rethrows the failure of that write.
    static QCoro::Task<void> _save(std::shared_ptr<Saves> saves, std::shared_ptr<ZSettingsRepository> repository,
                                   QString userId, QString restaurantId);
    static QCoro::Task<void> _drain(std::shared_ptr<Saves> saves, std::shared_ptr<ZSettingsRepository> repository);
};

extern const ZAsyncNotifierProvider<SelectedRestaurantIdNotifier> selectedRestaurantIdProvider;
