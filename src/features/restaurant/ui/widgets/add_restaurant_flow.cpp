/*
 * Leads the user through adding a restaurant: load the list, ask for a name, create the restaurant
 * and select it. Each step waits for the one before, and a failed preload, a cancelled dialog or a
 * failed creation ends the flow with no result. It calls the list and selection notifiers directly
 * and not RestaurantNotifier::create(), so a change to the creation steps there has no effect
 * here.
 */
#include "features/restaurant/ui/widgets/add_restaurant_flow.h"

#include "features/restaurant/domain/restaurant_list_notifier.h"
#include "features/restaurant/domain/selected_restaurant_id_notifier.h"
#include "features/restaurant/ui/locale/restaurant_strings.h"
#include "features/restaurant/ui/widgets/add_restaurant_name_dialog.h"
#include "platform/async/owner_guard.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/widgets/dialog.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/page_action.h"
#include "utils/app_error.h"
#include "utils/quenlar_logger.h"

#include <QPointer>

namespace {

// The restaurant list once it is loaded: at once when it is, else after its load (which fails when the load does).
QCoro::Task<void> _readRestaurantsForFlow(ZProviderContainer *container)
{
    if (container->read(restaurantListProvider).isData())
        co_return;
    // Awaited for its failure alone; the rows are not used here.
    auto load = container->readFuture(restaurantListProvider);
    co_await load;
}

// The entered name, or none when the dialog was cancelled or dismissed.
QCoro::Task<std::optional<QString>> _promptForName(QWidget *context, ZProviderContainer *container, QString title,
                                                   QString confirmLabel)
{
    // The dialog is a child of the window and is destroyed with it, possibly while the answer is
    // awaited. The QPointer then turns null instead of dangling.
    QPointer<AddRestaurantNameDialog> dialog =
        new AddRestaurantNameDialog(*container, title, confirmLabel, context->window());
    auto answer = ZDialog::show(dialog, false);
    const int result = co_await answer;
    std::optional<QString> name;
    if (dialog && result == QDialog::Accepted)
        name = dialog->name();
    // The name has been copied out by now. If the window already destroyed the dialog, the pointer
    // is null and the delete does nothing.
    delete dialog.data();
    co_return name;
}

void showFailure(QWidget *context, ZProviderContainer *container, std::exception_ptr error)
{
    ZMessageToast(*container->read(loggerProvider))
        .showError(context, ZAppError::message(error, ::tr(ZRestaurantStrings::addRestaurantFailed)));
}

} // namespace

QCoro::Task<std::optional<RestaurantModel>> runAddRestaurantFlow(QWidget *contextWidget,
                                                                 ZProviderContainer &containerRef)
{
    // Tracks the widget across the suspensions, so the failure message below is shown only if
    // there is still a page to show it on.
    const ZOwnerGuard alive(contextWidget);
    ZProviderContainer *container = &containerRef;
    container->read(loggerProvider)->d(QStringLiteral("runAddRestaurantFlow: start"));

    // Loading comes before the prompt, so the user is not asked for a name when the list can't be
    // read.
    auto acting = runPageAction({.page = contextWidget,
                                 .container = container,
                                 .reportContext = QStringLiteral("runAddRestaurantFlow: restaurant preload failed"),
                                 .fallback = ::tr(ZRestaurantStrings::addRestaurantFailed)},
                                [container] { return _readRestaurantsForFlow(container); });

    const bool preloaded = co_await std::move(acting);
    if (!preloaded)
        co_return std::nullopt;

    auto prompt = _promptForName(contextWidget, container, ::tr(ZRestaurantStrings::addRestaurantTitle),
                                 ::tr(ZRestaurantStrings::addRestaurantConfirm));
    const std::optional<QString> name = co_await prompt;
    if (!name)
        co_return std::nullopt;

    std::exception_ptr failure;
    std::optional<RestaurantModel> created;
    // The selection needs the id from the creation, so the order is fixed. select() logs an
    // ordinary save failure itself and completes, so the flow still succeeds then; a missing-row
    // refusal is thrown and ends in the catch.
    try {
        auto list = container->readNotifier(restaurantListProvider);
        auto create = list->create(*name);
        created = co_await create;
        auto selection = container->readNotifier(selectedRestaurantIdProvider);
        auto select = selection->select(created->id());
        co_await select;
    } catch (...) {
        failure = std::current_exception();
    }
    // Handled outside the catch block because reporting has to be awaited, which a handler does
    // not allow. The report is sent even when the widget is gone.
    if (failure) {
        auto report = ZAppError::report(*container, failure, {}, QStringLiteral("runAddRestaurantFlow failed"));
        co_await report;
        if (alive)
            showFailure(contextWidget, container, failure);
        co_return std::nullopt;
    }
    std::optional<RestaurantModel> result = created;
    co_return result;
}
