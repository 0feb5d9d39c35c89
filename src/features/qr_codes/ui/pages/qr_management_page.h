#pragma once

#include "features/qr_codes/domain/table_model.h"
#include "features/qr_codes/ui/widgets/qr_table_actions.h"
#include "features/qr_codes/ui/widgets/table_qr_image_cache.h"

#include <memory>

#include <QList>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class QScrollArea;
class QrExportFlow;
class QToolButton;
class QVBoxLayout;
class QrTableGrid;
class QrTablesHeader;
class ZErrorState;
class ZSkippedRowsNotice;
class ZProviderContainer;
class ZRouterEngine;
class ZStateViews;

// The QR codes page (/qr-codes): the active restaurant's tables as cards with live QR codes of their guest links,
// and the controls that add, rename and delete tables, create a numbered batch, open a table's guest page in the
// browser and export cards. Wide, the page sits inside the navigation shell; narrow, it has the branded app bar
// with the add-multiple action and a floating add button (the one add control there; the list leaves room below its
// last card for it). `wide` is the layout it is built in; it then follows its window's width in place. The body follows
// the table list: a spinner while it loads, the error view with "Try Again" when it failed, the empty card, or the
// grid. Each of these views is built once and the list's state only switches between them; the header and the grid
// change in place, so the scroll position, the focus and the cards of the tables that stay survive every change. The
// page never edits the list itself: every change goes through QRCodeNotifier, and a notice after a wait shows only
// while the view that started it is still shown. Object names: "qrManagementPage", "qrManagementScroll",
// "qrTablesSpinner", "qrTablesEmptyCard", "qrAppBarAddMultipleButton", "qrAddTableFab".
class QRManagementPage : public QWidget {
    Q_OBJECT
public:
    QRManagementPage(ZProviderContainer &container, ZRouterEngine &router, bool wide, QWidget *parent = nullptr);
    ~QRManagementPage() override;

    bool isWide() const { return _wide; }
    QrTablesHeader *header() const { return _header; }
    // The grid while the list shows tables, else none.
    QrTableGrid *grid() const;
    QScrollArea *scrollArea() const { return _scroll; }
    const ZTableQrImageCache &qrImages() const { return _qrImages; }
    // The exports started here and what they remember.
    const QrExportFlow &exportFlow() const { return *_exportFlow; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _scheduleStateUpdate();
    // Shows the list's state: the view that belongs to it, the grid's tables and the controls it allows.
    void _showState();
    void _buildViews();
    void _placeFloatingButton();
    void _followWidth();
    // Arranges the parts for the layout of `_wide`.
    void _applyWidth();
    // Whether the view an operation started from is still shown: the heading (and the add controls) while the page
    // stays (no `gridEpoch`); a card while the grid of `gridEpoch` is shown, without a loading or failed list in
    // between.
    std::function<bool()> _viewCheck(std::optional<int> gridEpoch);
    // The loaded list, or an empty one while it loads, reloads or failed.
    QList<TableModel> _loadedTables() const;
    bool _hasLoadedTables() const;

    void _handleTableAction(QrTableAction action, const TableModel &table);
    void _handleBulkAction(QrBulkAction action);
    QCoro::Task<void> _showAddTableDialog();
    QCoro::Task<void> _showRenameTableDialog(TableModel table);
    QCoro::Task<void> _confirmDelete(TableModel table);
    QCoro::Task<void> _showBulkCreateDialog();
    QCoro::Task<void> _openQrLink(QString link);

    ZProviderContainer &_container;
    ZRouterEngine &_router;
    bool _wide;
    QWidget *_appBar = nullptr;
    QScrollArea *_scroll = nullptr;
    QVBoxLayout *_column = nullptr;
    QrTablesHeader *_header = nullptr;
    ZStateViews *_views = nullptr;
    QWidget *_loadingView = nullptr;
    ZErrorState *_errorView = nullptr;
    QWidget *_emptyView = nullptr;
    QWidget *_gridView = nullptr;
    QrTableGrid *_grid = nullptr;
    ZSkippedRowsNotice *_skippedNotice = nullptr;
    QToolButton *_appBarAddMultiple = nullptr;
    QToolButton *_floatingAdd = nullptr;
    bool _stateUpdateScheduled = false;
    // Counts the grids shown: it moves on when the list stops being shown (loading, failed) or shows another
    // restaurant's tables.
    int _gridEpoch = 0;
    std::optional<QString> _gridRestaurantId;
    ZTableQrImageCache _qrImages;
    std::unique_ptr<QrExportFlow> _exportFlow;
};
