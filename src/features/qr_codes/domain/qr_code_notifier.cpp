/*
 * Holds the table list of the active restaurant and merges the owner's changes into it once the
 * repository has stored them. A View shared through the container counts the builds and names the
 * restaurant shown. Each change notes restaurant and generation before it calls the repository;
 * its result enters the list only if both still hold afterwards, and otherwise the list is
 * reloaded if that restaurant is still active. Failures pass through _reported, which always
 * throws, so the code behind it runs only on success.
 */
#include "features/qr_codes/domain/qr_code_notifier.h"

#include "features/qr_codes/data/qr_code_repository.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/errors/missing_row_failure.h"
#include "providers/data_providers.h"
#include "utils/app_error.h"
#include "utils/quenlar_logger.h"

#include <algorithm>

// What the holder keeps across its builds: its container with the container's guard, which build is the current
// one and which restaurant it shows.
struct QRCodeNotifier::View {
    explicit View(ZProviderContainer &owner) : container(owner), mounted(owner.guard()) {}
    ZProviderContainer &container;
    ZOwnerGuard mounted;
    int generation = 0;
    // Empty from the start of a build until the active restaurant is known, and for as long as
    // there is none. Renaming and removing do nothing during that time.
    std::optional<QString> restaurantId;
};

namespace {

// All builds in one container get the same View, so a build or change still waiting for the
// backend notices when a newer build has raised the counter.
const ZProvider<std::shared_ptr<QRCodeNotifier::View>> qrCodeViewProvider{
    QStringLiteral("qrCodeViewProvider"),
    [](ZRef &ref) { return std::make_shared<QRCodeNotifier::View>(ref.container()); }};

using Tables = ZRowList<TableModel>;

} // namespace

const ZAsyncNotifierProvider<QRCodeNotifier> qrCodeNotifierProvider{QStringLiteral("qrCodeNotifierProvider")};

// Gives an id only for a settled value: while the restaurant is loading or has failed, there is no
// active one. The guard comes first because the container must not be read once it is gone.
std::optional<QString> QRCodeNotifier::_activeRestaurantId(const View &view)
{
    if (!view.mounted)
        return std::nullopt;
    const ZAsyncValue<std::optional<RestaurantModel>> active = view.container.read(restaurantNotifierProvider);
    if (active.isLoading() || active.hasError() || !active.hasValue() || !*active.valueOrNull())
        return std::nullopt;
    return (*active.valueOrNull())->id();
}

bool QRCodeNotifier::_isCurrentView(const std::shared_ptr<View> &view, const ViewRequest &request)
{
    return view->mounted && view->generation == request.generation && view->restaurantId
           && *view->restaurantId == request.restaurantId;
}

// The view alone can lag behind: the active restaurant may have changed before the rebuild for it
// has begun. Asking for the active restaurant as well keeps a result out of the list in that gap.
bool QRCodeNotifier::_canPublish(const std::shared_ptr<View> &view, const ViewRequest &request)
{
    return _isCurrentView(view, request) && _activeRestaurantId(*view) == request.restaurantId;
}

// When another restaurant has become active, its list is unaffected by the change, so nothing is
// reloaded.
void QRCodeNotifier::_invalidateIfRestaurantIsActive(const View &view, const QString &restaurantId)
{
    if (view.mounted && _activeRestaurantId(view) == restaurantId)
        view.container.invalidate(qrCodeNotifierProvider);
}

// Takes the restaurant the list shows, since the table ids being changed come from that list.
// Adding a table asks for the active restaurant instead.
std::optional<QRCodeNotifier::ViewRequest> QRCodeNotifier::_activeViewRequest() const
{
    if (!_view->restaurantId)
        return std::nullopt;
    return ViewRequest{*_view->restaurantId, _view->generation};
}

QCoro::Task<Tables> QRCodeNotifier::build()
{
    _view = ref().read(qrCodeViewProvider);
    const auto view = _view;
    const auto logger = ref().read(loggerProvider);
    const auto repository = ref().read(qrCodeRepositoryProvider);
    // Raised before the first wait, which makes every earlier build and change outdated at once.
    // If build 5 starts while build 4 waits, build 4 finds 5 instead of its own 4 and ends with an
    // empty list.
    const int generation = ++view->generation;
    view->restaurantId.reset();
    logger->d(QStringLiteral("QRCodeNotifier.build"));

    QCoro::Task<std::optional<RestaurantModel>> activeTask = ref().watchFuture(restaurantNotifierProvider);
    const std::optional<RestaurantModel> restaurant = co_await std::move(activeTask);
    if (!view->mounted || view->generation != generation)
        co_return Tables();
    if (!restaurant) {
        logger->d(QStringLiteral("QRCodeNotifier.build: no active restaurant"));
        co_return Tables();
    }
    // Set only after the generation check, so an outdated build cannot overwrite the restaurant of
    // a newer one.
    view->restaurantId = restaurant->id();
    QCoro::Task<ZRowList<TableModel>> load = repository->getTables(restaurant->id());
    ZRowList<TableModel> tables = co_await std::move(load);
    // Loading the tables was another wait, so generation and restaurant are checked again before
    // the rows are handed out.
    if (!_canPublish(view, ViewRequest{restaurant->id(), generation}))
        co_return Tables();
    logger->d(QStringLiteral("QRCodeNotifier.build: ") + QString::number(tables.rows.size())
              + QStringLiteral(" tables"));
    co_return tables;
}

template <typename Change>
void QRCodeNotifier::_finishChange(const ViewRequest &request, bool belongs, Change change)
{
    const std::shared_ptr<View> view = _view;
    // The change is stored in the backend but does not fit the list at hand, so it is not merged;
    // a reload picks it up if its restaurant is still active.
    if (!belongs || !_canPublish(view, request)) {
        _invalidateIfRestaurantIsActive(*view, request.restaurantId);
        return;
    }
    // The view is still the one of the request, so no build ran since: the current instance shows it.
    const std::shared_ptr<QRCodeNotifier> holder = view->container.readNotifier(qrCodeNotifierProvider);
    // Checked once more in case a build ran while the notifier was being read; that build loads
    // the tables itself.
    if (view->generation != request.generation)
        return;
    const ZAsyncValue<Tables> current = holder->state();
    if (!current.isData()) {
        // Nothing loaded to change: a list of this change's result alone would hide the other tables.
        view->container.invalidate(qrCodeNotifierProvider);
        return;
    }
    // The change works on a copy that is then set as a whole new state, so the published list is
    // never seen half changed.
    Tables next = *current.valueOrNull();
    change(next.rows);
    holder->setState(ZAsyncValue<Tables>::data(std::move(next)));
}

// Never returns normally: it reloads if needed, reports, then throws the original failure again.
// Callers rely on this and read their result afterwards without another check.
QCoro::Task<void> QRCodeNotifier::_reported(std::shared_ptr<View> view, std::shared_ptr<QuenlarLogger> logger,
                                            QString context, std::exception_ptr failure, QString restaurantId)
{
    // The answer may have been lost after the change was stored, or the change found its table gone (deleted by
    // another console of the owner): the tables are read again, so that what shows is what the backend holds (a
    // table added twice would get two QR tokens).
    if (ZAppError::mayHaveTakenEffect(failure) || isMissingRowFailure(failure))
        _invalidateIfRestaurantIsActive(*view, restaurantId);
    // Reporting is skipped once the container is gone, but the caller still gets the exception.
    if (view->mounted) {
        QCoro::Task<void> reporting = ZAppError::report(*logger, failure, {}, context);
        co_await std::move(reporting);
    }
    std::rethrow_exception(failure);
}

QCoro::Task<void> QRCodeNotifier::addTable(QString label)
{
    const ZOwnerGuard alive = keepAlive();
    const auto logger = ref().read(loggerProvider);
    const auto repository = ref().read(qrCodeRepositoryProvider);
    const auto view = _view;
    logger->d(QStringLiteral("QRCodeNotifier.addTable: label=") + label);
    const std::optional<QString> restaurantId = _activeRestaurantId(*view);
    if (!restaurantId)
        co_return;
    // The generation is noted before the backend is called; read afterwards, it would match any
    // build that ran meanwhile and the check would prove nothing.
    const ViewRequest request{*restaurantId, _view->generation};
    // The exception is carried out of the handler because co_await is not allowed inside a catch
    // block, and reporting has to be awaited.
    std::exception_ptr failure;
    std::optional<TableModel> created;
    try {
        QCoro::Task<TableModel> creating = repository->createTable(request.restaurantId, label);
        created.emplace(co_await std::move(creating));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        QCoro::Task<void> reported =
            _reported(view, logger, QStringLiteral("QRCodeNotifier.addTable failed"), failure, request.restaurantId);
        co_await std::move(reported);
    }
    // Becomes true only if _finishChange really ran the lambda. It does so before it returns, so
    // capturing locals by reference is fine.
    bool published = false;
    _finishChange(request, created->restaurantId() == request.restaurantId, [&](QList<TableModel> &tables) {
        tables.append(*created);
        published = true;
    });
    if (published)
        logger->d(QStringLiteral("QRCodeNotifier.addTable: done id=") + created->id());
}

QCoro::Task<void> QRCodeNotifier::renameTable(QString tableId, QString label)
{
    const ZOwnerGuard alive = keepAlive();
    const auto logger = ref().read(loggerProvider);
    const auto repository = ref().read(qrCodeRepositoryProvider);
    const auto view = _view;
    const QString trimmed = label.trimmed();
    logger->d(QStringLiteral("QRCodeNotifier.renameTable: id=") + tableId + QStringLiteral(" label=") + trimmed);
    // A label of blanks only is ignored without an error, and the backend is not called.
    if (trimmed.isEmpty())
        co_return;
    const std::optional<ViewRequest> request = _activeViewRequest();
    if (!request)
        co_return;
    std::exception_ptr failure;
    std::optional<TableModel> renamed;
    try {
        QCoro::Task<TableModel> renaming = repository->updateTableLabel(tableId, trimmed);
        renamed.emplace(co_await std::move(renaming));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        QCoro::Task<void> reported = _reported(view, logger, QStringLiteral("QRCodeNotifier.renameTable failed"),
                                               failure, request->restaurantId);
        co_await std::move(reported);
    }
    bool published = false;
    _finishChange(*request, renamed->restaurantId() == request->restaurantId, [&](QList<TableModel> &tables) {
        // The row is replaced where it stands, so the order of the list stays. If the id is not in
        // the list, nothing changes.
        for (TableModel &table : tables) {
            if (table.id() == tableId)
                table = *renamed;
        }
        published = true;
    });
    if (published)
        logger->d(QStringLiteral("QRCodeNotifier.renameTable: done"));
}

QCoro::Task<void> QRCodeNotifier::removeTable(QString tableId)
{
    const ZOwnerGuard alive = keepAlive();
    const auto logger = ref().read(loggerProvider);
    const auto repository = ref().read(qrCodeRepositoryProvider);
    const auto view = _view;
    logger->d(QStringLiteral("QRCodeNotifier.removeTable: id=") + tableId);
    const std::optional<ViewRequest> request = _activeViewRequest();
    if (!request)
        co_return;
    std::exception_ptr failure;
    try {
        QCoro::Task<void> removing = repository->deleteTable(tableId);
        co_await std::move(removing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        QCoro::Task<void> reported = _reported(view, logger, QStringLiteral("QRCodeNotifier.removeTable failed"),
                                               failure, request->restaurantId);
        co_await std::move(reported);
    }
    bool published = false;
    // A deletion returns no row whose restaurant could be compared, so `belongs` is simply true;
    // the checks on the view still apply.
    _finishChange(*request, true, [&](QList<TableModel> &tables) {
        tables.removeIf([&](const TableModel &table) { return table.id() == tableId; });
        published = true;
    });
    if (published)
        logger->d(QStringLiteral("QRCodeNotifier.removeTable: done"));
}

QCoro::Task<void> QRCodeNotifier::addBulkTables(int count, QString prefix)
{
    const ZOwnerGuard alive = keepAlive();
    ref().read(loggerProvider)->d(QStringLiteral("QRCodeNotifier.addBulkTables: count=") + QString::number(count));
    const std::optional<QString> restaurantId = _activeRestaurantId(*_view);
    if (!restaurantId)
        co_return;
    QCoro::Task<void> adding = addBulkTablesForRestaurant(*restaurantId, count, prefix);
    co_await std::move(adding);
}

QCoro::Task<void> QRCodeNotifier::addBulkTablesForRestaurant(QString restaurantId, int count, QString prefix)
{
    const ZOwnerGuard alive = keepAlive();
    const auto logger = ref().read(loggerProvider);
    const auto repository = ref().read(qrCodeRepositoryProvider);
    const auto view = _view;
    logger->d(QStringLiteral("QRCodeNotifier.addBulkTablesForRestaurant: restaurantId=") + restaurantId
              + QStringLiteral(" count=") + QString::number(count));
    // The restaurant comes from the caller and need not be the active one. In that case the tables
    // are still created, but the list shown is neither changed nor reloaded.
    const ViewRequest request{restaurantId, _view->generation};
    std::exception_ptr failure;
    QList<TableModel> created;
    try {
        QCoro::Task<QList<TableModel>> creating = repository->createBulkTables(restaurantId, count, prefix);
        created = co_await std::move(creating);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        QCoro::Task<void> reported =
            _reported(view, logger, QStringLiteral("QRCodeNotifier.addBulkTables failed"), failure, restaurantId);
        co_await std::move(reported);
    }
    // A single row of another restaurant makes the whole result unfit for merging. An empty result
    // counts as belonging and adds nothing.
    const bool belongs = std::all_of(created.begin(), created.end(),
                                     [&](const TableModel &table) { return table.restaurantId() == restaurantId; });
    bool published = false;
    _finishChange(request, belongs, [&](QList<TableModel> &tables) {
        tables.append(created);
        published = true;
    });
    if (published)
        logger->d(QStringLiteral("QRCodeNotifier.addBulkTables: +") + QString::number(created.size()));
}
