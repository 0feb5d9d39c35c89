/*
 * Runs a restaurant selection to its end and sorts the outcome: success is silent, a missing row
 * becomes a notice, and other failures go to the awaiting caller.
 */
#include "features/restaurant/ui/widgets/restaurant_choice.h"

#include "features/restaurant/domain/selected_restaurant_id_notifier.h"
#include "features/restaurant/ui/locale/restaurant_strings.h"
#include "platform/errors/missing_row_failure.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/widgets/message_toast.h"

QCoro::Task<void> chooseRestaurant(QPointer<QWidget> context, ZProviderContainer &container, QString restaurantId)
{
    // Both objects are read before the wait and held by shared pointers, so they stay alive while
    // the coroutine is suspended.
    const std::shared_ptr<SelectedRestaurantIdNotifier> notifier = container.readNotifier(selectedRestaurantIdProvider);
    const std::shared_ptr<ZMessageToast> toast = container.read(messageToastProvider);
    std::exception_ptr failure;
    try {
        QCoro::Task<void> selecting = notifier->select(std::move(restaurantId));
        co_await std::move(selecting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    if (!isMissingRowFailure(failure))
        std::rethrow_exception(failure);
    // The QPointer is null if the widget was destroyed during the wait.
    if (context)
        toast->showError(context, ::tr(ZRestaurantStrings::restaurantGone));
}
