/*
 * Builds the page that lists a restaurant's tables and their QR codes, and turns clicks in its
 * header, app bar, floating button and table cards into dialogs, exports and notifier calls. Data
 * flows one way: the providers change, a deferred _showState reads them again, and it picks one of
 * the loading, error, empty or grid views. User actions run as coroutines that ask first, check
 * that the page still fits, then call the notifier. The shared _gridEpoch counter is what ends
 * work begun on a card once that grid is no longer shown. Width is followed separately, switching
 * between the wide header and the narrow app bar with its floating button.
 */
#include "features/qr_codes/ui/pages/qr_management_page.h"

#include "features/qr_codes/domain/qr_code_notifier.h"
#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "features/qr_codes/ui/pages/qr_export_flow.h"
#include "features/qr_codes/ui/widgets/bulk_create_tables_dialog.h"
#include "features/qr_codes/ui/widgets/qr_table_grid.h"
#include "features/qr_codes/ui/widgets/qr_tables_header.h"
#include "features/qr_codes/ui/widgets/table_change_failure.h"
#include "features/qr_codes/ui/widgets/table_label_dialog.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/owner_guard.h"
#include "platform/errors/missing_row_failure.h"
#include "platform/errors/z_exception.h"
#include "platform/layout/width_watcher.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "platform/state/watch.h"
#include "providers/data_providers.h"
#include "ui/design/color_scheme.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/branded_app_bar.h"
#include "ui/widgets/button.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/content_constraint.h"
#include "ui/widgets/empty_state_card.h"
#include "ui/widgets/error_state.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/page_action.h"
#include "ui/widgets/skipped_rows_notice.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/state_views.h"
#include "utils/app_urls.h"

#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using enum ZQrCodesStrings;

namespace {

// Hands a table's link to the browser: only http and https links with a host are.
QCoro::Task<void> openQrLink(QString link)
{
    // Strict parsing makes a malformed link an invalid QUrl instead of letting Qt repair it into a
    // different address.
    QCoro::Task<bool> launching = launchExternalURL(QUrl(link, QUrl::StrictMode));
    const bool opened = co_await std::move(launching);
    // The false result becomes an exception because runPageAction, which awaits this task in
    // _openQrLink, reports failures that are thrown.
    if (!opened)
        throw ZException(QStringLiteral("Could not launch QR link"));
}

// Both numbers serve twice: for placing the button and for the space kept free below the narrow
// list. Changing them here keeps the two in step.
constexpr int kFloatingButtonSize = 56;
constexpr int kFloatingButtonMargin = 16;

// The button comes back without a parent, so the caller has to put it into a bar or layout that
// takes ownership.
QToolButton *appBarAction(const char *objectName, const char *icon, ZQrCodesStrings tooltip)
{
    auto *button = new QToolButton;
    button->setObjectName(QString::fromLatin1(objectName));
    ZStyleVariant::set(button, ZStyleVariant::icon);
    button->setIconSize(QSize(24, 24));
    button->setCursor(Qt::PointingHandCursor);
    // Icon colour and texts are set in the bound callback because they depend on the theme and the
    // language.
    ZLook::bind(button, [button, icon, tooltip] {
        button->setIcon(ZIcons::icon(QString::fromLatin1(icon), ZColors::textPrimary(button)));
        button->setToolTip(::tr(tooltip));
        button->setAccessibleName(::tr(tooltip));
    });
    return button;
}

QWidget *emptyView()
{
    auto *card = new ZEmptyStateCard(
        QStringLiteral("qr_code_2"), [] { return ::tr(noTablesYet); }, [] { return ::tr(noTablesEmptyMessage); },
        {.margins = QMargins(32, 32, 32, 32), .belowIcon = 16, .belowTitle = 8});
    card->setObjectName(QStringLiteral("qrTablesEmptyCard"));
    return card;
}

QWidget *loadingView()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("qrTablesSpinner"));
    // The spinner is centred in a box of at least 160 px, so the area does not shrink to the 32 px
    // of the spinner itself.
    box->setMinimumHeight(160);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(new ZSpinner(32, 3.0), 0, Qt::AlignCenter);
    return box;
}

} // namespace

// The order matters: _buildViews needs _column and _scroll, and _applyWidth needs the header that
// _buildViews makes. The watches skip their immediate call, so the first state is shown once, by
// the _showState at the end.
QRManagementPage::QRManagementPage(ZProviderContainer &container, ZRouterEngine &router, bool wide, QWidget *parent)
    : QWidget(parent), _container(container), _router(router), _wide(wide)
{
    setObjectName(QStringLiteral("qrManagementPage"));
    ZProviderContainer *owner = &_container;
    ZRouterEngine *engine = &_router;
    // Both callbacks hold pointers to the container and the router rather than the page, so they
    // touch no page member when an export calls them late. The container and the router must
    // therefore outlive the export flow.
    _exportFlow = std::make_unique<QrExportFlow>(
        _container, this,
        [owner, engine](QrExportDesignerRequest request) {
            return QrExportFlow::openDesigner(*owner, *engine, std::move(request));
        },
        [owner](ZQrCodeDesign design) { return QrExportFlow::saveDefaultDesign(*owner, std::move(design)); });
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    _scroll = new QScrollArea;
    _scroll->setObjectName(QStringLiteral("qrManagementScroll"));
    // The content takes the viewport's width, which is why the horizontal scroll bar can be
    // switched off.
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->viewport()->setAutoFillBackground(false);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("qrManagementBody"));
    body->setAutoFillBackground(false);
    _column = new QVBoxLayout(body);
    _column->setSpacing(0);
    auto *constraint = new ZContentConstraint(body, ZContentConstraint::kMainPageWidth);
    constraint->setAutoFillBackground(false);
    _scroll->setWidget(constraint);
    root->addWidget(_scroll, 1);

    _buildViews();
    _applyWidth();
    new ZWidthWatcher(this, [this] { _followWidth(); });
    // The new value is ignored: a change is only a signal, and _showState reads both providers
    // again, so it works with their latest state.
    const auto follow = [this](const auto &) { _scheduleStateUpdate(); };
    const ZListenOptions later{.fireImmediately = false};
    zWatch(this, _container, qrCodeNotifierProvider, follow, later);
    zWatch(this, _container, restaurantNotifierProvider, follow, later);
    _showState();
}

// Defined here, where QrExportFlow is a complete type, as destroying the owned flow requires.
QRManagementPage::~QRManagementPage() = default;

void QRManagementPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A page that is its own window also checks the width on resize, besides the watcher. A
    // repeated check costs nothing, since _followWidth returns when the class of width is
    // unchanged.
    if (window() == this)
        _followWidth();
    // The floating button belongs to no layout, so nothing else moves it when the page changes
    // size.
    _placeFloatingButton();
}

// Works only when the limit between narrow and wide is crossed; resizing within one of them leaves
// margins and header alone.
void QRManagementPage::_followWidth()
{
    const bool wide = ZWidthWatcher::isWide(this);
    if (wide == _wide)
        return;
    _wide = wide;
    _applyWidth();
}

// Applies _wide to margins, header and the narrow-only controls, and may run any number of times.
// The narrow bottom margin is 24 + 56 + 16 = 96 px, against 24 px when wide.
void QRManagementPage::_applyWidth()
{
    // Narrow, the list ends with room for the floating button below its last card.
    _column->setContentsMargins(0, _wide ? 28 : 16, 0, _wide ? 24 : 24 + kFloatingButtonSize + kFloatingButtonMargin);
    _header->setCompact(!_wide);
    // The app bar and the floating button are made the first time the page is narrow, then shown or hidden.
    if (!_wide && !_appBar) {
        ZBrandedAppBarOptions options;
        _appBarAddMultiple = appBarAction("qrAppBarAddMultipleButton", "playlist_add", createMultipleTablesTitle);
        // The bar may be made long after the last _showState, so the button takes its state from
        // the provider now; later changes reach it through _showState.
        _appBarAddMultiple->setEnabled(_hasLoadedTables());
        connect(_appBarAddMultiple, &QToolButton::clicked, this,
                [this] { fireAndForget(_showBulkCreateDialog(), QStringLiteral("QRManagementPage.bulk")); });
        options.actions = {_appBarAddMultiple};
        _appBar = buildBrandedAppBar([] { return ::tr(qrCodesAppBarTitle); }, std::move(options));
        // Index 0 puts the bar above the scroll area. The cast holds because the constructor
        // installs a QVBoxLayout as the page's layout.
        static_cast<QVBoxLayout *>(layout())->insertWidget(0, _appBar);

        // A direct child of the page, outside the layout, so that it floats over the list and
        // stays put while the list scrolls.
        _floatingAdd = new QToolButton(this);
        _floatingAdd->setObjectName(QStringLiteral("qrAddTableFab"));
        _floatingAdd->setIconSize(QSize(24, 24));
        _floatingAdd->setFixedSize(kFloatingButtonSize, kFloatingButtonSize);
        _floatingAdd->setCursor(Qt::PointingHandCursor);
        ZStyleVariant::set(_floatingAdd, ZStyleVariant::fab);
        ZLook::bind(_floatingAdd, [add = _floatingAdd] {
            add->setToolTip(::tr(addTableDialogTitle));
            add->setAccessibleName(::tr(addTableDialogTitle));
            const ZColorScheme scheme = ZColors::isDark(add) ? ZColorScheme::dark() : ZColorScheme::light();
            add->setIcon(ZIcons::icon(QStringLiteral("add"), scheme.onPrimary));
        });
        connect(_floatingAdd, &QToolButton::clicked, this,
                [this] { fireAndForget(_showAddTableDialog(), QStringLiteral("QRManagementPage.add")); });
    }
    // Both pointers stay null on a page that has never been narrow.
    if (_appBar)
        _appBar->setVisible(!_wide);
    if (_floatingAdd) {
        _floatingAdd->setVisible(!_wide);
        _placeFloatingButton();
    }
}

// Keeps the button 16 px from the right and bottom edges: on a page of 400 by 800 it goes to x =
// 400 - 56 - 16 = 328 and y = 800 - 56 - 16 = 728.
void QRManagementPage::_placeFloatingButton()
{
    if (!_floatingAdd)
        return;
    _floatingAdd->move(width() - kFloatingButtonSize - kFloatingButtonMargin,
                       height() - kFloatingButtonSize - kFloatingButtonMargin);
    // Siblings such as the scroll area could otherwise be painted over the button and take its
    // clicks.
    _floatingAdd->raise();
}

// Merges changes: when the tables and the restaurant both change before control returns to the
// event loop, the first schedules the update and the second finds the flag set, so _showState runs
// once and sees both.
void QRManagementPage::_scheduleStateUpdate()
{
    if (_stateUpdateScheduled)
        return;
    _stateUpdateScheduled = true;
    // With the page as context object, Qt drops the pending call if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the update, so a change raised while _showState runs schedules another
        // pass instead of being lost.
        _stateUpdateScheduled = false;
        _showState();
    });
}

// Null unless the grid is the view on display, even though the grid object exists from
// construction on.
QrTableGrid *QRManagementPage::grid() const { return _views->current() == _gridView ? _grid : nullptr; }

// A loaded but empty list counts as loaded; loading and failed states do not.
bool QRManagementPage::_hasLoadedTables() const
{
    const auto state = _container.read(qrCodeNotifierProvider);
    return state.isData();
}

// Gives an empty list both when nothing is loaded and when there are no tables. Code that must
// tell these apart asks _hasLoadedTables.
QList<TableModel> QRManagementPage::_loadedTables() const
{
    const auto state = _container.read(qrCodeNotifierProvider);
    return state.isData() ? state.value().rows : QList<TableModel>();
}

// Makes the check an export uses to see whether its starting view still exists. The guard is
// tested first, so _gridEpoch is not read from a destroyed page. With an epoch, say 7, the check
// turns false once the counter reaches 8; without one, only the page's lifetime counts.
std::function<bool()> QRManagementPage::_viewCheck(std::optional<int> gridEpoch)
{
    return [this, alive = ZOwnerGuard(this), gridEpoch] { return alive && (!gridEpoch || *gridEpoch == _gridEpoch); };
}

void QRManagementPage::_buildViews()
{
    // The actions that need the loaded list are given by _showState.
    _header = new QrTablesHeader(
        {.addTable = [this] { fireAndForget(_showAddTableDialog(), QStringLiteral("QRManagementPage.add")); }});
    _column->addWidget(_header);
    _column->addSpacing(20);

    _views = new ZStateViews;
    _loadingView = _views->add(loadingView());
    ZProviderContainer &container = _container;
    // The message starts empty because _showState fills it in before showing this view. The retry
    // action captures the container, not the page.
    _errorView = _views->add(new ZErrorState([] { return ::tr(couldNotLoadQrCodes); }, [] { return QString(); },
                                             [] { return QStringLiteral("Try Again"); },
                                             [&container] { container.retry(qrCodeNotifierProvider); }));
    _emptyView = _views->add(emptyView(), ZStateViews::Placement::top);
    // The grid starts without tables and is handed _scroll, so the scroll area has to exist by
    // now. Delete has its own callback, apart from the other card actions.
    _grid = new QrTableGrid(
        {}, _scroll, _qrImages,
        [this](QrTableAction action, const TableModel &table) { _handleTableAction(action, table); },
        [this](const TableModel &table) {
            fireAndForget(_confirmDelete(table), QStringLiteral("QRManagementPage.delete"));
        });
    // This wrapper, holding the skipped rows notice above the grid, is what gets registered as the
    // view; grid() therefore compares the current view with _gridView and not with _grid.
    _gridView = _views->add(new QWidget, ZStateViews::Placement::top);
    auto *gridColumn = new QVBoxLayout(_gridView);
    gridColumn->setContentsMargins(0, 0, 0, 0);
    _skippedNotice = new ZSkippedRowsNotice;
    _skippedNotice->setContentsMargins(0, 0, 0, 12);
    gridColumn->addWidget(_skippedNotice);
    gridColumn->addWidget(_grid);
    _column->addWidget(_views, 1);
}

// The one place that maps provider state to what is visible and clickable. It can be called again
// at any time, since it derives everything from the current state.
void QRManagementPage::_showState()
{
    const auto state = _container.read(qrCodeNotifierProvider);
    const bool loaded = state.isData();
    // A grid that stops being shown (or shows another restaurant's tables) ends the views started from its cards.
    std::optional<QString> gridKey;
    if (loaded) {
        const auto restaurant = _container.read(restaurantNotifierProvider);
        const auto *active = restaurant.valueOrNull();
        // Loaded tables without an active restaurant still get a key, so that "loaded" stays
        // distinct from the missing key of a state that is not loaded.
        gridKey = active && *active ? (*active)->id() : QString();
    }
    // Say the counter is 5: a loading pass makes it 6, tables of restaurant A make it 7, changed
    // rows of A leave it at 7, and restaurant B makes it 8. Work started from a card at 7 thus
    // survives an update of the same list but not a reload or a switch. Comparing before
    // _gridRestaurantId is overwritten is essential.
    if (!gridKey || gridKey != _gridRestaurantId)
        ++_gridEpoch;
    _gridRestaurantId = gridKey;

    // The set is rebuilt on each pass, so an action left unset is withdrawn. Adding one table is
    // offered in every state, adding several needs a loaded list, and exporting needs at least one
    // row.
    QrTablesHeader::Actions actions;
    actions.addTable = [this] { fireAndForget(_showAddTableDialog(), QStringLiteral("QRManagementPage.add")); };
    if (loaded) {
        actions.addMultiple = [this] {
            fireAndForget(_showBulkCreateDialog(), QStringLiteral("QRManagementPage.bulk"));
        };
        if (!state.value().rows.isEmpty())
            actions.exportAll = [this](QrBulkAction action) { _handleBulkAction(action); };
    }
    _header->setActions(std::move(actions));
    if (_appBarAddMultiple)
        _appBarAddMultiple->setEnabled(loaded);

    // A state with neither value nor error counts as loading, so the error branch below is reached
    // only with an error to describe.
    if (state.isLoading() || (!state.hasValue() && !state.hasError())) {
        _views->setCurrent(_loadingView);
    } else if (!loaded) {
        _errorView->setMessage(ZErrorState::loadMessage(state.error()));
        _views->setCurrent(_errorView);
    } else if (state.value().rows.isEmpty()) {
        _views->setCurrent(_emptyView);
    } else {
        // Notice and grid are filled before the view becomes current, so rows from an earlier list
        // are not shown first.
        _skippedNotice->setCount(state.value().skipped);
        _grid->setTables(state.value().rows);
        _views->setCurrent(_gridView);
    }
}

// Actions from a single card. The exports get a check tied to the current epoch, taken at the
// click; rename and link opening note the epoch themselves.
void QRManagementPage::_handleTableAction(QrTableAction action, const TableModel &table)
{
    switch (action) {
    case QrTableAction::rename:
        fireAndForget(_showRenameTableDialog(table), QStringLiteral("QRManagementPage.rename"));
        return;
    case QrTableAction::showFeedbackPage:
        fireAndForget(_openQrLink(table.qrUrl()), QStringLiteral("QRManagementPage.openLink"));
        return;
    case QrTableAction::print:
        fireAndForget(_exportFlow->printTables(_viewCheck(_gridEpoch), QList<TableModel>{table}),
                      QStringLiteral("QRManagementPage.print"));
        return;
    case QrTableAction::savePdf:
        fireAndForget(_exportFlow->saveTablesPdf(_viewCheck(_gridEpoch), QList<TableModel>{table}),
                      QStringLiteral("QRManagementPage.savePdf"));
        return;
    case QrTableAction::saveImage:
        fireAndForget(_exportFlow->saveTableImage(_viewCheck(_gridEpoch), table),
                      QStringLiteral("QRManagementPage.saveImage"));
        return;
    }
}

void QRManagementPage::_handleBulkAction(QrBulkAction action)
{
    // The list is read at the click, not taken from the header. The header is updated one event
    // loop turn late, so its export menu may still be there when the rows are already gone.
    const QList<TableModel> tables = _loadedTables();
    if (tables.isEmpty())
        return;
    // Without an epoch, a bulk export is tied to the page and not to the grid: it goes on with the
    // tables copied here even if the list reloads or the restaurant changes.
    const QrExportFlow::IsMounted view = _viewCheck(std::nullopt);
    switch (action) {
    case QrBulkAction::printAll:
        fireAndForget(_exportFlow->printTables(view, tables), QStringLiteral("QRManagementPage.printAll"));
        return;
    case QrBulkAction::saveAllPdf:
        fireAndForget(_exportFlow->saveTablesPdf(view, tables), QStringLiteral("QRManagementPage.saveAllPdf"));
        return;
    case QrBulkAction::saveAllImages:
        fireAndForget(_exportFlow->saveTableImages(view, tables), QStringLiteral("QRManagementPage.saveAllImages"));
        return;
    }
}

// Asks for a label, then adds the table. The guard, the container reference and the texts are
// taken before the first suspension, because the page may be gone when the dialog's answer
// arrives.
QCoro::Task<void> QRManagementPage::_showAddTableDialog()
{
    const ZOwnerGuard alive(this);
    ZProviderContainer &container = _container;
    // The suggested name takes its number from the loaded tables; the user can replace it in the
    // dialog.
    const QString prefill = ::trArgs(defaultTableNamePrefix,
                                     {{QStringLiteral("n"), QString::number(nextAutoTableNumber(_loadedTables()))}});
    const QString title = ::tr(addTableDialogTitle);
    const QString confirm = ::tr(ZGeneralStrings::add);
    QCoro::Task<std::optional<QString>> asking = TableLabelDialog::ask(this, container, title, confirm, prefill);
    const std::optional<QString> label = co_await std::move(asking);
    // No label means the dialog was cancelled. The grid epoch is not compared, since adding does
    // not start from a card.
    if (!label || !alive)
        co_return;
    const std::shared_ptr<ZMessageToast> toast = container.read(messageToastProvider);
    const auto notifier = container.readNotifier(qrCodeNotifierProvider);
    // The action captures the notifier and a copy of the label, not the page. A failure is turned
    // into text by the message function, and the success toast follows only a true result.
    auto acting = runPageAction(
        {.page = this,
         .container = &container,
         .message =
             [](const std::exception_ptr &failure) { return tableChangeFailureText(failure, addTableFailedToast); }},
        [notifier, label = *label] { return notifier->addTable(label); });
    const bool added = co_await std::move(acting);
    if (added)
        toast->showSuccess(this, ::tr(tableAddedToast));
}

// The table is taken by value: the card's reference may be invalid by the time the dialog closes,
// while the coroutine still needs the id and the old label.
QCoro::Task<void> QRManagementPage::_showRenameTableDialog(TableModel table)
{
    const ZOwnerGuard alive(this);
    // Remembered now and compared twice: after the dialog closes, and through stillShown by the
    // running action.
    const int grid = _gridEpoch;
    ZProviderContainer &container = _container;
    const QString title = ::tr(renameTableDialogTitle);
    const QString confirm = ::tr(ZGeneralStrings::save);
    QCoro::Task<std::optional<QString>> asking = TableLabelDialog::ask(this, container, title, confirm, table.label());
    const std::optional<QString> label = co_await std::move(asking);
    // An unchanged label ends here without a write or a toast, so confirming "Table 4" as "Table
    // 4" does nothing. The guard stands before the epoch because reading _gridEpoch needs a living
    // page.
    if (!label || !alive || grid != _gridEpoch || *label == table.label())
        co_return;
    const std::shared_ptr<ZMessageToast> toast = container.read(messageToastProvider);
    const auto notifier = container.readNotifier(qrCodeNotifierProvider);
    // A table deleted meanwhile (by another console of the owner) is gone from the list read again.
    auto acting =
        runPageAction({.page = this,
                       .container = &container,
                       .message =
                           [](const std::exception_ptr &failure) {
                               return isMissingRowFailure(failure)
                                          ? ::tr(tableGoneToast)
                                          : tableChangeFailureText(failure, renameTableFailedToast);
                           },
                       .stillShown = [this, grid] { return grid == _gridEpoch; }},
                      [notifier, id = table.id(), label = *label] { return notifier->renameTable(id, label); });
    const bool renamed = co_await std::move(acting);
    if (renamed)
        toast->showSuccess(this, ::tr(tableRenamedToast));
}

// Deletes only after a confirmation that names the table. It takes a copy of the table for the
// same reason as the rename.
QCoro::Task<void> QRManagementPage::_confirmDelete(TableModel table)
{
    const ZOwnerGuard alive(this);
    const int grid = _gridEpoch;
    ZProviderContainer &container = _container;
    ZConfirmDialog::Options options;
    options.title = ::tr(deleteTableDialogTitle);
    options.paragraphs = {::trArgs(deleteTableConfirmMessage, {{QStringLiteral("label"), table.label()}})};
    options.confirmLabel = ::tr(ZGeneralStrings::delete_);
    options.destructive = true;
    options.confirmObjectName = QStringLiteral("deleteTableConfirmButton");
    QCoro::Task<bool> asking = ZConfirmDialog::ask(this, std::move(options));
    const bool confirmed = co_await std::move(asking);
    // If the list was reloaded or the restaurant switched while the question was open, a yes is
    // discarded, as it was given for a grid no longer shown.
    if (!confirmed || !alive || grid != _gridEpoch)
        co_return;
    const std::shared_ptr<ZMessageToast> toast = container.read(messageToastProvider);
    const auto notifier = container.readNotifier(qrCodeNotifierProvider);
    auto acting = runPageAction(
        {.page = this,
         .container = &container,
         .message =
             [](const std::exception_ptr &failure) { return tableChangeFailureText(failure, deleteTableFailedToast); },
         .stillShown = [this, grid] { return grid == _gridEpoch; }},
        [notifier, id = table.id()] { return notifier->removeTable(id); });
    const bool removed = co_await std::move(acting);
    if (removed)
        toast->showSuccess(this, ::tr(tableDeletedToast));
}

QCoro::Task<void> QRManagementPage::_showBulkCreateDialog()
{
    // Both buttons can still be clicked between a state change and the deferred _showState, so the
    // loaded state is checked again. Without a loaded list the first number would be worked out
    // from no tables.
    if (!_hasLoadedTables())
        co_return;
    const ZOwnerGuard alive(this);
    ZProviderContainer &container = _container;
    // The prefix and the first number are fixed as the dialog opens.
    const QString prefix = ::tr(tableAutoLabelPrefix);
    const qint64 firstNumber = nextAutoTableNumber(_loadedTables());
    const auto notifier = container.readNotifier(qrCodeNotifierProvider);
    // The dialog gets the creating action itself and runs it with the chosen count, so no
    // runPageAction follows here. The action holds copies of the notifier and the prefix and does
    // not depend on the page.
    BulkCreateTablesDialog::CreateAction create = [notifier, prefix](int count) {
        return notifier->addBulkTables(count, prefix);
    };
    QCoro::Task<std::optional<int>> asking =
        BulkCreateTablesDialog::ask(this, container, firstNumber, std::move(create));
    const std::optional<int> count = co_await std::move(asking);
    // Without a count there is nothing to announce, and without the page there is nowhere to show
    // the toast.
    if (!count || !alive)
        co_return;
    container.read(messageToastProvider)
        ->showSuccess(this,
                      ::tpArgs(createdTablesCountToast, *count, {{QStringLiteral("count"), QString::number(*count)}}));
}

// Unlike the other actions, this hands runPageAction a task, not a callable. QCoro tasks start at
// once, so the launch begins while the arguments are being prepared. Nothing of the page is used
// after the wait, hence no owner guard.
QCoro::Task<void> QRManagementPage::_openQrLink(QString link)
{
    const int grid = _gridEpoch;
    auto acting = runPageAction({.page = this,
                                 .container = &_container,
                                 .fallback = ::tr(couldNotOpenQrLinkToast),
                                 .stillShown = [this, grid] { return grid == _gridEpoch; }},
                                openQrLink(std::move(link)));
    co_await std::move(acting);
}

#include "moc_qr_management_page.cpp"
