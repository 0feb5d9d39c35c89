#pragma once

#include "platform/state/subscription.h"

#include <QObject>

class ZProviderContainer;

// Tells the router to run its redirect again: fires `changed` on the next turn after later changes of the signed-in
// state and of the active restaurant (once for the changes of one turn; never for the values current when it
// subscribes). Subscribes through the
// process-wide container; without one it fails with ZStateError.
class RouterRefreshNotifier : public QObject {
    Q_OBJECT
public:
    explicit RouterRefreshNotifier(QObject *parent = nullptr);
    ~RouterRefreshNotifier() override;

    // Closes both subscriptions; no signal fires afterwards.
    void dispose();

Q_SIGNALS:
    void changed();

private:
    void scheduleChanged();

    bool _pending = false;
    bool _disposed = false;
    ZSubscription _authSubscription;
    ZSubscription _restaurantSubscription;
};
