#pragma once

#include "features/feedback/domain/feedback_category.h"
#include "features/feedback/domain/feedback_filter_preset.h"
#include "features/feedback/domain/feedback_model.h"
#include "features/feedback/ui/feedback_navigation.h"
#include "features/qr_codes/domain/table_model.h"
#include "features/restaurant/domain/restaurant_model.h"
#include "platform/state/async_value.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class FeedbackDetailView;
class FeedbackFilterHeader;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class ZProviderContainer;
class ZRouterEngine;
class ZSkippedRowsNotice;

// What a feed page hands on to the page that replaces it when a card is selected in the wide layout (the new
// location builds a new page): the open filter panel and the list's scroll position stay as they were.
struct FeedbackFeedCarry {
    bool pending = false;
    bool filtersExpanded = false;
    int scrollValue = 0;
};

// The feed at /feedback: the filter header and the active restaurant's feedback as cards, newest first. On a wide
// window (ZWidthWatcher) the list is a 360 px column beside the detail of the selected feedback (the route's id,
// else the first one) and a click selects /feedback?id=<id>; narrower, the list stands alone under the branded app
// bar and a click opens /feedback/<id>. Scrolling to within 240 px of the end loads the next page; Refresh and F5
// load the feed and the saved filters again. Filters named by the route are applied once after the page shows.
class FeedbackFeedPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int listWidth = 360;
    static constexpr int loadMoreDistance = 240;

    FeedbackFeedPage(ZProviderContainer &container, ZRouterEngine &router, FeedbackFeedLocationArgs args,
                     std::shared_ptr<FeedbackFeedCarry> carry = {}, QWidget *parent = nullptr);

    bool isWide() const { return _wide; }
    FeedbackFilterHeader *header() const { return _header; }
    // The list's scroll area, none while the list is not shown.
    QScrollArea *listScroll() const { return _scroll; }
    FeedbackDetailView *detailPane() const { return _pane; }
    bool filtersExpanded() const { return _filtersExpanded; }
    // Starts a refresh without waiting for it.
    void triggerRefresh();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> _refresh();
    QCoro::Task<void> _saveCurrentFilter();
    QCoro::Task<void> _deleteSavedFilter(FeedbackFilterPreset preset);
    void _applySavedFilter(const FeedbackFilterPreset &preset);
    void _applyRouteFilters();
    void _validateTableFilter();
    void _showTableNotice();
    void _renderHeader();
    void _renderBody();
    void _renderBodyOf(ZAsyncValue<QList<FeedbackModel>> list);
    // Adds the cards of list[from...] below those shown.
    void _addCards(const QList<FeedbackModel> &list, int from);
    void _dropScrollRestore();
    void _onScrolled();
    void _followWidth();
    void _open(const FeedbackModel &feedback);
    std::optional<QString> _activeRestaurantId() const;
    ZAsyncValue<QList<FeedbackFilterPreset>> _shownPresets() const;

    ZProviderContainer &_container;
    QPointer<ZRouterEngine> _router;
    FeedbackFeedLocationArgs _args;
    bool _wide = false;
    bool _filtersExpanded = false;
    bool _routeFiltersApplied = false;
    // A table filter was cleared while the page was not on screen.
    bool _tableNoticePending = false;
    std::shared_ptr<FeedbackFeedCarry> _carry;
    // Where the next list is scrolled to once it is laid out (-1: the top), and what waits for its range.
    int _scrollToRestore = -1;
    QList<QMetaObject::Connection> _restoreConnections;
    // The restaurant whose feed this page shows; a switch drops the selection the route named.
    std::optional<QString> _shownRestaurantId;
    // What the cards shown were built from, to tell a grown list (cards added) from a new one (rebuilt).
    QList<QString> _renderedIds;
    std::optional<QString> _renderedSelected;
    QList<TableModel> _renderedTables;
    bool _renderedWide = false;
    // A body is being built, and a state announced meanwhile waits for the next one.
    bool _rendering = false;
    bool _renderAgain = false;
    ZAsyncValue<QList<FeedbackModel>> _list;
    ZAsyncValue<QList<TableModel>> _tableState;
    ZAsyncValue<QList<FeedbackFilterPreset>> _presets;
    int _presetsSkipped = 0;
    ZAsyncValue<std::optional<RestaurantModel>> _restaurant;
    QVBoxLayout *_layout;
    QWidget *_appBar = nullptr;
    FeedbackFilterHeader *_header;
    QPointer<QWidget> _body;
    QScrollArea *_scroll = nullptr;
    QWidget *_cards = nullptr;
    ZSkippedRowsNotice *_skippedNotice = nullptr;
    FeedbackDetailView *_pane = nullptr;
};
