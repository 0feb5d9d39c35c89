#pragma once

#include "features/feedback/domain/feedback_category.h"
#include "features/feedback/domain/feedback_feed.h"
#include "features/feedback/domain/feedback_filter_preset.h"
#include "features/feedback/ui/feedback_navigation.h"
#include "features/qr_codes/domain/table_model.h"
#include "features/restaurant/domain/restaurant_model.h"
#include "platform/backend/row_list.h"
#include "platform/state/async_value.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <memory>
#include <optional>

class FeedbackCard;
class FeedbackDelayedLoadingIndicator;
class FeedbackDetailView;
class FeedbackFilterHeader;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class ZErrorState;
class ZProviderContainer;
class ZRouterEngine;
class ZSkippedRowsNotice;
class ZStateViews;

// The feed at /feedback: the filter header and the active restaurant's feedback as cards, newest first. On a wide
// window (ZWidthWatcher) the list is a 360 px column beside the detail of the selected feedback (the route's id,
// else the first one) and a click selects /feedback?id=<id>; narrower, the list stands alone under the branded app
// bar and a click opens /feedback/<id>. Another location of the feed (a selection, a link's filters) is shown on the
// page already built (showLocation), also when the page was built for /feedback/<id> on a wide window. Scrolling to
// within 240 px of the end loads the next page; Refresh and F5 load the feed and the saved filters again. Filters named
// by the route are applied once after the page shows. The page is built once: the loading, error, empty and list views
// stand one above the other and one is shown; the list keeps a card per feedback id and adds, moves, updates and
// removes only the cards whose feedback changed, so that the scroll position, the focus and a press under way stay
// where they are through every new state.
class FeedbackFeedPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int listWidth = 360;
    static constexpr int loadMoreDistance = 240;

    FeedbackFeedPage(ZProviderContainer &container, ZRouterEngine &router, FeedbackFeedLocationArgs args,
                     QWidget *parent = nullptr);

    bool isWide() const { return _wide; }
    FeedbackFilterHeader *header() const { return _header; }
    // The list's scroll area, none while the list is not shown.
    QScrollArea *listScroll() const { return _listShown() ? _scroll : nullptr; }
    FeedbackDetailView *detailPane() const { return _pane; }
    bool filtersExpanded() const { return _filtersExpanded; }
    // Shows another location of the feed on this page (a card selected, a link's filters): the cards, the open
    // filter panel and the list's position stay.
    void showLocation(FeedbackFeedLocationArgs args);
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
    void _showAppBar();
    void _buildViews();
    // Shows the feed's current state in the views built once.
    void _showFeed();
    // Brings the list's range to the cards shown now, `changedBlocks` measured anew.
    void _relayoutList(const QList<QWidget *> &changedBlocks);
    // Shows `view`, one of the list's views (the loading view starts its delay anew).
    void _showView(QWidget *view);
    bool _listShown() const;
    // Brings the cards to `list` in its order: new ones made, changed ones told, gone ones removed (then true).
    // With `fill`, new cards at the end are made only until they are that high: the rest of the list is placed
    // by a later call.
    bool _placeCards(const QList<FeedbackModel> &list, std::optional<int> fill = std::nullopt);
    FeedbackCard *_makeCard(const FeedbackModel &feedback, QWidget *block);
    void _showPane(const std::optional<QString> &selected);
    void _buildPane(const QString &selected);
    void _applyWidth();
    // Scrolls the list to `position` once it reaches that far.
    void _scrollBackTo(int position);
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
    // Where the list is scrolled to once it is long enough (-1: nowhere), and what waits for its range.
    int _scrollToRestore = -1;
    QList<QMetaObject::Connection> _restoreConnections;
    // Where the list was when cards went, until its range has followed (-1: none went).
    int _shrunkFrom = -1;
    // The restaurant whose feed this page shows; a switch drops the selection the route named.
    std::optional<QString> _shownRestaurantId;
    ZAsyncValue<FeedbackFeed> _feed;
    ZAsyncValue<ZRowList<TableModel>> _tableState;
    ZAsyncValue<ZRowList<FeedbackFilterPreset>> _presets;
    ZAsyncValue<std::optional<RestaurantModel>> _restaurant;
    std::optional<QString> _selected;
    QList<TableModel> _shownTables;
    QVBoxLayout *_layout;
    // The narrow layout's app bar, none until the page first shows narrow.
    QWidget *_appBar = nullptr;
    FeedbackFilterHeader *_header;
    QScrollArea *_scroll = nullptr;
    QVBoxLayout *_column = nullptr;
    ZSkippedRowsNotice *_skippedNotice = nullptr;
    // The loading, error, empty and list views, one of them shown.
    ZStateViews *_views = nullptr;
    FeedbackDelayedLoadingIndicator *_loadingView = nullptr;
    ZErrorState *_errorView = nullptr;
    QWidget *_emptyView = nullptr;
    QWidget *_cards = nullptr;
    // The cards in the list's order, in blocks of a page each (a further page lays out its own block only).
    QList<QPointer<FeedbackCard>> _cardOrder;
    QHash<QString, QPointer<FeedbackCard>> _cardsById;
    // The blocks whose cards the last placing changed (not the new ones).
    QSet<QWidget *> _touchedBlocks;
    QWidget *_paneHolder = nullptr;
    QWidget *_rowFiller = nullptr;
    FeedbackDetailView *_pane = nullptr;
    // The pane waits for the list's frame to be out.
    bool _panePending = false;
    // A list shown first holds the cards that fill the view; the rest of its cards wait for that frame to be out.
    bool _cardsPending = false;
};
