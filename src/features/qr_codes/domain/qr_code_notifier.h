#pragma once

#include "features/qr_codes/domain/table_model.h"
#include "platform/backend/row_list.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

class QuenlarLogger;

// The tables of the active restaurant, reloaded whenever the active restaurant changes; a failed load is retried
// by the standard rule. A table row that cannot be read is left out and counted (the list's `skipped`, of the last
// load; a change in place keeps it).
//
// Changes update the list in place only while it still shows the restaurant they were made for (same build, and
// that restaurant still active). Otherwise their result is dropped, and the list reloads if that restaurant is the
// active one. A change that finds no loaded list (still loading, or failed) reloads it too rather than showing
// its own result alone. A failed change is reported under its context and rethrown; the list stays as it was, unless
// the change may have taken effect all the same (a lost answer, a server failure) or found its row gone (a table
// deleted by another console): then it is read again.
class QRCodeNotifier : public ZAsyncNotifier<ZRowList<TableModel>> {
public:
    QCoro::Task<ZRowList<TableModel>> build() override;

    // Adds a table with the label as given to the active restaurant; nothing without one.
    QCoro::Task<void> addTable(QString label);
    // Renames to the trimmed label; nothing when it is blank or no restaurant is shown.
    QCoro::Task<void> renameTable(QString tableId, QString label);
    QCoro::Task<void> removeTable(QString tableId);
    // `count` tables "<prefix> <n>" for the active restaurant, numbered after its highest automatic label.
    QCoro::Task<void> addBulkTables(int count, QString prefix);
    // The same for any restaurant of the owner (the onboarding wizard's just-created one).
    QCoro::Task<void> addBulkTablesForRestaurant(QString restaurantId, int count, QString prefix);

    struct View;
    struct ViewRequest {
        QString restaurantId;
        int generation = 0;
    };

private:
    std::optional<ViewRequest> _activeViewRequest() const;
    // Publishes `change` of the shown list when `request` may, else reloads when its restaurant is active.
    template <typename Change>
    void _finishChange(const ViewRequest &request, bool belongs, Change change);
    static bool _isCurrentView(const std::shared_ptr<View> &view, const ViewRequest &request);
    static bool _canPublish(const std::shared_ptr<View> &view, const ViewRequest &request);
    static std::optional<QString> _activeRestaurantId(const View &view);
    static void _invalidateIfRestaurantIsActive(const View &view, const QString &restaurantId);
    // Reports `failure` under `context` while the holder is mounted, then rethrows it. A failure that may have taken
    // effect first reloads the list when `restaurantId` is the active restaurant.
    static QCoro::Task<void> _reported(std::shared_ptr<View> view, std::shared_ptr<QuenlarLogger> logger,
                                       QString context, std::exception_ptr failure, QString restaurantId);

    std::shared_ptr<View> _view;
};

extern const ZAsyncNotifierProvider<QRCodeNotifier> qrCodeNotifierProvider;
