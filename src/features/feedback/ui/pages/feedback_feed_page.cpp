#include "features/feedback/ui/pages/feedback_feed_page.h"

#include "features/feedback/data/feedback_repository.h"
#include "features/feedback/domain/feedback_detail_notifier.h"
#include "features/feedback/domain/feedback_filter_preset_notifier.h"
#include "features/feedback/domain/feedback_filters_notifier.h"
#include "features/feedback/domain/feedback_notifier.h"
#include "features/feedback/domain/feedback_table_label.h"
#include "features/feedback/ui/locale/feedback_strings.h"
#include "features/feedback/ui/widgets/delayed_loading_indicator.h"
#include "features/feedback/ui/widgets/feedback_card.h"
#include "features/feedback/ui/widgets/feedback_detail_view.h"
#include "features/feedback/ui/widgets/feedback_filter_header.h"
#include "features/feedback/ui/widgets/feedback_filter_name_dialog.h"
#include "features/qr_codes/domain/qr_code_notifier.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/app/after_paint.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/owner_guard.h"
#include "platform/layout/width_watcher.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "platform/state/watch.h"
#include "providers/data_providers.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/branded_app_bar.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/content_constraint.h"
#include "ui/widgets/error_state.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/page_action.h"
#include "ui/widgets/skipped_rows_notice.h"
#include "ui/widgets/state_views.h"
#include "utils/app_error.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

FeedbackFeedPage::FeedbackFeedPage(ZProviderContainer &container, ZRouterEngine &router, FeedbackFeedLocationArgs args,
                                   QWidget *parent)
    : QWidget(parent), _container(container), _router(&router), _args(std::move(args)), _layout(new QVBoxLayout(this)),
      _header(nullptr)
{
    if (_args.selectedFeedbackId && _args.selectedFeedbackId->isEmpty())
        _args.selectedFeedbackId.reset();
    _restaurant = container.read(restaurantNotifierProvider);
    _shownRestaurantId = _activeRestaurantId();
    setObjectName(QStringLiteral("feedbackFeedPage"));
    setFocusPolicy(Qt::StrongFocus);
    // F5 refreshes wherever the focus is in the window while the feed is shown (a hidden feed below the detail
    // page does not take it); keyPressEvent covers a window that is not the active one.
    auto *refreshKey = new QShortcut(QKeySequence(Qt::Key_F5), this);
    refreshKey->setContext(Qt::WindowShortcut);
    connect(refreshKey, &QShortcut::activated, this, &FeedbackFeedPage::triggerRefresh);
    new ZWidthWatcher(this, [this] { _followWidth(); });
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
    FeedbackFilterHeader::Callbacks callbacks;
    callbacks.refresh = [this] { triggerRefresh(); };
    callbacks.toggle = [this] {
        _filtersExpanded = !_filtersExpanded;
        _renderHeader();
    };
    const auto filters = [this] { return _container.readNotifier(feedbackFiltersNotifierProvider); };
    callbacks.period = [filters](FeedbackPeriodScope value) { filters()->setPeriod(value); };
    callbacks.rating = [filters](FeedbackRatingScope value) { filters()->setRating(value); };
    callbacks.table = [filters](std::optional<QString> value) { filters()->setTableId(std::move(value)); };
    callbacks.category = [filters](FeedbackFilter value) { filters()->setCategory(value); };
    callbacks.polarity = [filters](FeedbackPolarityScope value) { filters()->setPolarity(value); };
    callbacks.save = [this] {
        fireAndForget(_saveCurrentFilter(), QStringLiteral("FeedbackFeedPage.saveCurrentFilter"));
    };
    callbacks.applySaved = [this](FeedbackFilterPreset preset) { _applySavedFilter(preset); };
    callbacks.deleteSaved = [this](FeedbackFilterPreset preset) {
        fireAndForget(_deleteSavedFilter(std::move(preset)), QStringLiteral("FeedbackFeedPage.deleteSavedFilter"));
    };
    _header = new FeedbackFilterHeader(std::move(callbacks), this);
    _buildViews();

    zWatch(this, container, feedbackFiltersNotifierProvider, [this](const FeedbackFiltersState &) { _renderHeader(); });
    // The saved filters as their holder announces them: reading the holder again from its own notice would read
    // it while it is being built.
    zWatch(this, container, feedbackFilterPresetsNotifierProvider,
           [this](const ZAsyncValue<ZRowList<FeedbackFilterPreset>> &presets) {
               _presets = presets;
               _renderHeader();
           });
    zWatch(this, container, restaurantNotifierProvider,
           [this](const ZAsyncValue<std::optional<RestaurantModel>> &restaurant) {
               _restaurant = restaurant;
               // Another restaurant: the feedback the route selected belongs to the previous one.
               const std::optional<QString> active = _activeRestaurantId();
               const bool switched = active && _shownRestaurantId && *active != *_shownRestaurantId;
               if (active)
                   _shownRestaurantId = active;
               if (switched) {
                   _args.selectedFeedbackId.reset();
                   _showFeed();
               } else {
                   _renderHeader();
               }
           });
    zWatch(
        this, container, qrCodeNotifierProvider,
        [this](const ZAsyncValue<ZRowList<TableModel>> &tables) {
            _tableState = tables;
            // The cards name their tables: a table list that loads again (after a failure) relabels them.
            if (_feed.hasValue())
                _showFeed();
            else
                _renderHeader();
            _validateTableFilter();
        },
        ZListenOptions{.fireImmediately = false});
    _tableState = container.read(qrCodeNotifierProvider);
    zWatch(this, container, feedbackNotifierProvider, [this](const ZAsyncValue<FeedbackFeed> &feed) {
        _feed = feed;
        _showFeed();
    });
    // After the first frame: the filters the route names, and a table filter whose table is already gone.
    QTimer::singleShot(0, this, [this] {
        _applyRouteFilters();
        _validateTableFilter();
    });
}

std::optional<QString> FeedbackFeedPage::_activeRestaurantId() const
{
    const ZAsyncValue<std::optional<RestaurantModel>> &active = _restaurant;
    if (!active.hasValue() || !*active.valueOrNull())
        return std::nullopt;
    return (*active.valueOrNull())->id();
}

ZAsyncValue<QList<FeedbackFilterPreset>> FeedbackFeedPage::_shownPresets() const
{
    const ZAsyncValue<ZRowList<FeedbackFilterPreset>> &state = _presets;
    if (!state.hasValue()) {
        const auto none = state.hasError()
                              ? ZAsyncValue<QList<FeedbackFilterPreset>>::error(state.error(), state.stackTrace())
                              : ZAsyncValue<QList<FeedbackFilterPreset>>::loading();
        return state.isLoading() ? none.asLoading() : none;
    }
    const std::optional<QString> restaurantId = _activeRestaurantId();
    QList<FeedbackFilterPreset> own;
    for (const FeedbackFilterPreset &preset : state.valueOrNull()->rows) {
        if (restaurantId && preset.restaurantId() == *restaurantId)
            own.append(preset);
    }
    return state.isLoading() ? ZAsyncValue<QList<FeedbackFilterPreset>>::data(own).asLoading()
                             : ZAsyncValue<QList<FeedbackFilterPreset>>::data(own);
}

void FeedbackFeedPage::_renderHeader()
{
    FeedbackFilterHeader::State state;
    state.wide = _wide;
    state.filters = _container.read(feedbackFiltersNotifierProvider);
    state.expanded = _filtersExpanded;
    state.savedFilters = _shownPresets();
    state.skippedSavedFilters = _presets.hasValue() ? _presets.valueOrNull()->skipped : 0;
    state.tables = _tableState.isData() ? _tableState.valueOrNull()->rows : QList<TableModel>();
    _header->present(state);
}

void FeedbackFeedPage::showLocation(FeedbackFeedLocationArgs args)
{
    if (args.selectedFeedbackId && args.selectedFeedbackId->isEmpty())
        args.selectedFeedbackId.reset();
    _args = std::move(args);
    // The filters a link names are applied as on a page built for it.
    _routeFiltersApplied = false;
    _applyRouteFilters();
    _showFeed();
}

void FeedbackFeedPage::_applyRouteFilters()
{
    if (_routeFiltersApplied)
        return;
    _routeFiltersApplied = true;
    if (!_args.category && !_args.polarity && !_args.period)
        return;
    const auto filters = _container.readNotifier(feedbackFiltersNotifierProvider);
    if (_args.category)
        filters->setCategory(FeedbackFilterNames::filterFor(*_args.category));
    if (_args.polarity)
        filters->setPolarity(*_args.polarity);
    if (_args.period)
        filters->setPeriod(*_args.period);
}

void FeedbackFeedPage::_validateTableFilter()
{
    if (!_tableState.isData())
        return;
    const FeedbackFiltersState filters = _container.read(feedbackFiltersNotifierProvider);
    if (!filters.tableId() || resolveFeedbackTableLabel(filters.tableId(), _tableState.valueOrNull()->rows))
        return;
    _container.readNotifier(feedbackFiltersNotifierProvider)->setTableId(std::nullopt);
    // A feed kept below another page tells the owner when it is on screen again, not over that page.
    _tableNoticePending = true;
    _showTableNotice();
}

void FeedbackFeedPage::_showTableNotice()
{
    if (!_tableNoticePending || !isVisible())
        return;
    _tableNoticePending = false;
    _container.read(messageToastProvider)->showError(this, ::tr(ZFeedbackStrings::feedbackFilterTableMissingToast));
}

void FeedbackFeedPage::_showAppBar()
{
    // The narrow layout's app bar, shown while the page is narrow; made when the page first shows narrow.
    if (_wide || !isVisible()) {
        if (_appBar)
            _appBar->hide();
        return;
    }
    if (!_appBar) {
        auto *refresh = new QToolButton;
        refresh->setObjectName(QStringLiteral("feedbackAppBarRefresh"));
        ZLook::bind(refresh, [refresh] {
            refresh->setIcon(ZIcons::icon(QStringLiteral("refresh"), ZColors::textPrimary(refresh)));
            refresh->setToolTip(::tr(ZGeneralStrings::refresh));
        });
        refresh->setAutoRaise(true);
        connect(refresh, &QToolButton::clicked, this, &FeedbackFeedPage::triggerRefresh);
        _appBar = buildBrandedAppBar([] { return ::tr(ZFeedbackStrings::feedbackFeedTitle); }, {.actions = {refresh}});
        _layout->insertWidget(0, _appBar);
    }
    _appBar->show();
}

void FeedbackFeedPage::_buildViews()
{
    _scroll = new QScrollArea;
    _scroll->setObjectName(QStringLiteral("feedbackListScroll"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("feedbackListContent"));
    _column = new QVBoxLayout(content);
    _column->setContentsMargins(0, 0, 0, 24);
    _column->setSpacing(0);
    _column->addWidget(_header);
    _skippedNotice = new ZSkippedRowsNotice(content);
    _skippedNotice->setContentsMargins(4, 0, 4, 12);
    _column->addWidget(_skippedNotice);

    // The loading and error views fill the height; the empty card and the list stand at its top.
    _views = new ZStateViews(content);
    _loadingView = _views->add(new FeedbackDelayedLoadingIndicator(QStringLiteral("feedbackFeedSpinner")));
    _errorView =
        _views->add(new ZErrorState([] { return ::tr(ZFeedbackStrings::couldNotLoadFeedback); },
                                    [] { return ::tr(ZGeneralStrings::tryAgainInMoment); },
                                    [] { return ::tr(ZGeneralStrings::retry); }, [this] { triggerRefresh(); }));

    auto *empty = new QFrame;
    empty->setObjectName(QStringLiteral("feedbackEmptyCard"));
    auto *inside = new QVBoxLayout(empty);
    inside->setContentsMargins(24, 24, 24, 24);
    auto *text = new QLabel(empty);
    text->setObjectName(QStringLiteral("feedbackEmptyText"));
    ZStyleVariant::set(empty, ZStyleVariant::tile);
    ZLook::bind(empty, [text] { text->setText(::tr(ZFeedbackStrings::feedbackEmptyAutoMessage)); });
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    ZStyleVariant::setProperty(text, ZStyleVariant::textStyleProperty, "bodyLarge");
    inside->addWidget(text);
    _emptyView = _views->add(empty, ZStateViews::Placement::top);

    _cards = new QWidget;
    _cards->setObjectName(QStringLiteral("feedbackListCards"));
    auto *pages = new QVBoxLayout(_cards);
    pages->setContentsMargins(0, 0, 0, 0);
    pages->setSpacing(0);
    _views->add(_cards, ZStateViews::Placement::top);
    _views->setCurrent(_loadingView);
    _column->addWidget(_views, 1);
    _scroll->setWidget(content);

    QScrollBar *bar = _scroll->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &FeedbackFeedPage::_onScrolled);
    connect(bar, &QScrollBar::rangeChanged, this, &FeedbackFeedPage::_onScrolled);
    // The owner's own move at the end of the list (the list may already be there) asks for the next page too.
    connect(bar, &QScrollBar::actionTriggered, this, &FeedbackFeedPage::_onScrolled);

    auto *row = new QWidget;
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(16);
    rowLayout->addWidget(_scroll);
    _paneHolder = new QWidget(row);
    auto *paneLayout = new QVBoxLayout(_paneHolder);
    paneLayout->setContentsMargins(0, 28, 0, 24);
    _paneHolder->hide();
    rowLayout->addWidget(_paneHolder, 1);
    // The wide layout without a list: the list's column on the left, the rest empty.
    _rowFiller = new QWidget(row);
    _rowFiller->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    _rowFiller->hide();
    rowLayout->addWidget(_rowFiller, 1);
    _layout->addWidget(new ZContentConstraint(row, ZContentConstraint::kMainPageWidth), 1);
}

void FeedbackFeedPage::_showFeed()
{
    const ZAsyncValue<FeedbackFeed> &feed = _feed;
    const QList<FeedbackModel> none;
    const QList<FeedbackModel> &items = feed.hasValue() ? feed.valueOrNull()->items : none;
    // A list still at hand from the previous restaurant is not shown while the new one loads.
    const std::optional<QString> active = _activeRestaurantId();
    const bool stale = !items.isEmpty() && active && items.first().restaurantId() != *active;
    const bool hasList = !items.isEmpty() && !stale;
    const bool failed = feed.hasError() && !feed.isLoading();
    // Tables being read again keep their labels until the answer.
    const QList<TableModel> tables = _tableState.hasValue() ? _tableState.valueOrNull()->rows : QList<TableModel>();
    const bool relabel = tables != _shownTables;
    _shownTables = tables;

    _skippedNotice->setCount(feed.hasValue() && !stale && !failed ? feed.valueOrNull()->skippedCount : 0);
    if (hasList) {
        const std::optional<QString> selected = _args.selectedFeedbackId.value_or(items.first().id());
        // Another list (its first feedback is not the one shown first) starts at the top; the same list, longer
        // or read again, stays where the owner is.
        const bool another =
            _cardOrder.isEmpty() || !_cardOrder.first() || _cardOrder.first()->feedback().id() != items.first().id();
        const bool grown = !another && items.size() > _cardOrder.size();
        // The owner scrolled to the end for a further page: a position still waiting to be restored is theirs.
        if (grown)
            _dropScrollRestore();
        const bool reselect = selected != _selected;
        _selected = selected;
        const QList<QPointer<FeedbackCard>> before = _cardOrder;
        const bool wasList = _listShown();
        // A list that appears on screen shows in its first frame only the cards that fill the view (each card is
        // styled and measured as it is made), and as far below it as the end of the list asks for more; the
        // others are made once that frame is out. A position to restore needs the whole list.
        std::optional<int> fill;
        if (!wasList && _cardOrder.isEmpty() && _scrollToRestore < 0 && _scroll->isVisible())
            fill = _scroll->viewport()->height() + loadMoreDistance;
        const bool removed = _placeCards(items, fill);
        if (_cardOrder.size() == items.size())
            _cardsPending = false;
        else if (!std::exchange(_cardsPending, true))
            ZAfterPaint::run(_cards, QStringLiteral("FeedbackFeedPage cards below the view"), [this] {
                if (!std::exchange(_cardsPending, false))
                    return;
                _showFeed();
                // The range follows the cards made now at once: until the layouts come to it, it would end at the
                // first frame's cards.
                _relayoutList(
                    _cards->findChildren<QWidget *>(QStringLiteral("feedbackListPage"), Qt::FindDirectChildrenOnly));
            });
        for (const QPointer<FeedbackCard> &card : std::as_const(_cardOrder)) {
            if (reselect)
                card->setSelected(_wide && card->feedback().id() == _selected);
            if (relabel)
                card->setTableLabel(resolveFeedbackTableLabel(card->feedback().tableId(), tables));
        }
        _showView(_cards);
        if (another && _scrollToRestore < 0)
            _scroll->verticalScrollBar()->setValue(0);
        // A shorter list: where the owner was is kept if the list still reaches it, else it waits at the top for
        // the list to be long enough again.
        if (removed && _scrollToRestore < 0)
            _shrunkFrom = _scroll->verticalScrollBar()->value();
        // Cards only added below those shown (a further page, which also ended any wait for a position to
        // restore): the list's range follows with the layouts that come next, measuring the new cards once.
        const bool appended = !removed && wasList && _cardOrder.size() > before.size()
                              && std::equal(before.begin(), before.end(), _cardOrder.begin());
        if (removed || !wasList || (_cardOrder != before && !appended))
            _relayoutList(_touchedBlocks.values());
    } else {
        _selected.reset();
        _showView(failed ? static_cast<QWidget *>(_errorView)
                         : (feed.hasValue() && !stale ? _emptyView : static_cast<QWidget *>(_loadingView)));
        if (failed)
            _errorView->setMessage([error = feed.error()] {
                return ZAppError::message(error, ::tr(ZGeneralStrings::tryAgainInMoment),
                                          ::tr(ZGeneralStrings::tryAgainInMoment));
            });
    }
    _applyWidth();
}

void FeedbackFeedPage::_relayoutList(const QList<QWidget *> &changedBlocks)
{
    // The layouts would hear of the cards one turn after the other, from the cards up: the list's range follows
    // here at once, so that what reads it (the end of the list, a position to restore) sees the cards shown.
    for (QWidget *block : changedBlocks)
        block->updateGeometry();
    _cards->updateGeometry();
    _views->updateGeometry();
    QEvent relayout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(_scroll, &relayout);
}

void FeedbackFeedPage::_showView(QWidget *view)
{
    if (view == _loadingView && _views->current() != _loadingView)
        _loadingView->restart();
    _views->setCurrent(view);
}

bool FeedbackFeedPage::_listShown() const { return _views->current() == _cards; }

FeedbackCard *FeedbackFeedPage::_makeCard(const FeedbackModel &feedback, QWidget *block)
{
    auto *card = new FeedbackCard(feedback, _wide && feedback.id() == _selected,
                                  resolveFeedbackTableLabel(feedback.tableId(), _shownTables), block);
    connect(card, &FeedbackCard::clicked, this, [this, card] { _open(card->feedback()); });
    _cardsById.insert(feedback.id(), card);
    return card;
}

namespace {

// A block of cards: a page of the list, laid out on its own.
QWidget *newCardBlock(QWidget *parent)
{
    auto *block = new QWidget(parent);
    block->setObjectName(QStringLiteral("feedbackListPage"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(12);
    return block;
}

QVBoxLayout *blockColumn(QWidget *block) { return static_cast<QVBoxLayout *>(block->layout()); }

} // namespace

bool FeedbackFeedPage::_placeCards(const QList<FeedbackModel> &list, std::optional<int> fill)
{
    bool removed = false;
    _touchedBlocks.clear();
    // The cards whose feedback is no longer in the list go.
    QSet<QString> ids;
    ids.reserve(list.size());
    for (const FeedbackModel &feedback : list)
        ids.insert(feedback.id());
    for (auto it = _cardsById.begin(); it != _cardsById.end();) {
        if (ids.contains(it.key()) && it.value()) {
            ++it;
            continue;
        }
        if (FeedbackCard *card = it.value()) {
            if (QWidget *block = card->parentWidget()) {
                blockColumn(block)->removeWidget(card);
                _touchedBlocks.insert(block);
            }
            card->hide();
            card->deleteLater();
            removed = true;
        }
        it = _cardsById.erase(it);
    }
    _cardOrder.removeIf(
        [&](const QPointer<FeedbackCard> &card) { return !card || !_cardsById.contains(card->feedback().id()); });

    // Walks the list and the cards shown side by side: a card already in its place stays, one elsewhere moves
    // here, a feedback without one gets a new card; what follows the last card shown goes into blocks of its own.
    auto *pages = static_cast<QVBoxLayout *>(_cards->layout());
    qsizetype shown = 0;
    QWidget *tail = nullptr;
    QList<QPointer<FeedbackCard>> order;
    order.reserve(list.size());
    for (const FeedbackModel &feedback : list) {
        FeedbackCard *card = _cardsById.value(feedback.id());
        if (card && shown < _cardOrder.size() && _cardOrder.at(shown) == card) {
            ++shown;
            card->setFeedback(feedback);
            order.append(card);
            continue;
        }
        if (card) {
            card->setFeedback(feedback);
            _cardOrder.removeOne(card);
            if (QWidget *block = card->parentWidget()) {
                blockColumn(block)->removeWidget(card);
                _touchedBlocks.insert(block);
            }
        }
        // A new card is made in its block: moved there afterwards, it would be styled twice.
        if (shown < _cardOrder.size()) {
            // Before the next card shown, in its block.
            FeedbackCard *next = _cardOrder.at(shown);
            QWidget *block = next->parentWidget();
            if (!card)
                card = _makeCard(feedback, block);
            else if (card->parentWidget() != block)
                card->setParent(block);
            QVBoxLayout *column = blockColumn(block);
            column->insertWidget(column->indexOf(next), card);
            _touchedBlocks.insert(block);
        } else {
            if (!tail || blockColumn(tail)->count() >= ZFeedbackRepository::pageSize) {
                tail = newCardBlock(_cards);
                pages->addWidget(tail);
            }
            if (!card)
                card = _makeCard(feedback, tail);
            else
                card->setParent(tail);
            blockColumn(tail)->addWidget(card);
        }
        card->show();
        order.append(card);
        if (fill) {
            *fill -= card->sizeHint().height() + blockColumn(card->parentWidget())->spacing();
            if (*fill <= 0)
                break;
        }
    }
    _cardOrder = order;
    // A block left without cards goes with them.
    for (QWidget *block :
         _cards->findChildren<QWidget *>(QStringLiteral("feedbackListPage"), Qt::FindDirectChildrenOnly)) {
        if (blockColumn(block)->count() == 0) {
            _touchedBlocks.remove(block);
            pages->removeWidget(block);
            block->hide();
            block->deleteLater();
        }
    }
    return removed;
}

void FeedbackFeedPage::_showPane(const std::optional<QString> &selected)
{
    const bool shown = _wide && selected && _router;
    _paneHolder->setVisible(shown);
    _rowFiller->setVisible(_wide && !shown);
    if (!shown)
        return;
    if (_pane) {
        _pane->showFeedback(*selected);
        return;
    }
    // The detail is not part of the list's first frame: it is built once the place beside the list has painted, for
    // the feedback selected then.
    if (_panePending)
        return;
    _panePending = true;
    ZAfterPaint::run(_paneHolder, QStringLiteral("FeedbackFeedPage detail pane"), [this] {
        _panePending = false;
        if (!_pane && _paneHolder->isVisibleTo(this) && _selected && _router)
            _buildPane(*_selected);
    });
}

void FeedbackFeedPage::_buildPane(const QString &selected)
{
    _pane = new FeedbackDetailView(_container, *_router, selected, FeedbackDetailView::Mode::pane, _paneHolder);
    _paneHolder->layout()->addWidget(_pane);
}

void FeedbackFeedPage::_applyWidth()
{
    _showAppBar();
    if (_wide) {
        _scroll->setFixedWidth(listWidth);
    } else {
        _scroll->setMinimumWidth(0);
        _scroll->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    _showPane(_listShown() ? _selected : std::nullopt);
    _renderHeader();
}

void FeedbackFeedPage::_scrollBackTo(int position)
{
    // The position is known once the list is laid out long enough: scroll back as soon as the range reaches it.
    // The owner's own scrolling or a further page ends the wait (the list may be too short for it).
    _dropScrollRestore();
    _scrollToRestore = position;
    QScrollBar *bar = _scroll->verticalScrollBar();
    _restoreConnections << connect(bar, &QScrollBar::rangeChanged, bar, [this, bar, position](int, int maximum) {
        if (maximum < position || !_listShown())
            return;
        _dropScrollRestore();
        bar->setValue(position);
    }) << connect(bar, &QScrollBar::actionTriggered, this, [this] { _dropScrollRestore(); });
}

void FeedbackFeedPage::_dropScrollRestore()
{
    for (const QMetaObject::Connection &connection : std::as_const(_restoreConnections))
        disconnect(connection);
    _restoreConnections.clear();
    _scrollToRestore = -1;
}

void FeedbackFeedPage::_onScrolled()
{
    // The end of a list whose cards are not all made yet is not the end of the list.
    if (!_listShown() || _cardsPending)
        return;
    QScrollBar *bar = _scroll->verticalScrollBar();
    if (_shrunkFrom >= 0) {
        const int position = std::exchange(_shrunkFrom, -1);
        if (bar->maximum() < position) {
            // Not a move of the owner's: the end it reaches is that of the shorter list.
            bar->setValue(0);
            _scrollBackTo(position);
            return;
        }
    }
    if (bar->maximum() <= 0 || bar->maximum() - bar->value() > loadMoreDistance)
        return;
    fireAndForget(_container.readNotifier(feedbackNotifierProvider)->loadMore(),
                  QStringLiteral("FeedbackFeedPage.loadMore"));
}

void FeedbackFeedPage::_open(const FeedbackModel &feedback)
{
    if (!_router)
        return;
    if (!_wide) {
        _router->push(QStringLiteral("/feedback/") + QString::fromLatin1(QUrl::toPercentEncoding(feedback.id())));
        return;
    }
    const QString location = feedbackFeedLocation({.selectedFeedbackId = feedback.id()});
    if (location == _router->currentLocation())
        return;
    // The selection is shown on this page, also when it was built for /feedback/<id>.
    _router->go(location);
}

void FeedbackFeedPage::triggerRefresh()
{
    fireAndForget(_refresh(), QStringLiteral("FeedbackFeedPage.refreshFeedback"));
}

namespace {

// The page's actions on the feed and its saved filters; reading a state holder may fail as the call itself may.
QCoro::Task<void> refreshFeed(ZProviderContainer &container)
{
    container.readNotifier(feedbackNotifierProvider)->refresh();
    co_return;
}

QCoro::Task<std::optional<FeedbackFilterPreset>> saveFilterPreset(ZProviderContainer &container, QString name)
{
    const FeedbackFiltersState filters = container.read(feedbackFiltersNotifierProvider);
    QCoro::Task<std::optional<FeedbackFilterPreset>> saving =
        container.readNotifier(feedbackFilterPresetsNotifierProvider)->savePreset(name, filters);
    co_return co_await std::move(saving);
}

QCoro::Task<void> deleteFilterPreset(ZProviderContainer &container, FeedbackFilterPreset preset)
{
    QCoro::Task<void> deleting = container.readNotifier(feedbackFilterPresetsNotifierProvider)->deletePreset(preset);
    co_await std::move(deleting);
}

} // namespace

QCoro::Task<void> FeedbackFeedPage::_refresh()
{
    ZProviderContainer &container = _container;
    container.invalidate(feedbackFilterPresetsNotifierProvider);
    // What the cards and the detail pane derive from the list is read again when it failed or may be outdated.
    container.retryIfFailed(qrCodeNotifierProvider);
    if (_args.selectedFeedbackId)
        container.invalidate(feedbackDetailNotifierProvider(*_args.selectedFeedbackId));
    auto acting = runPageAction({.page = this,
                                 .container = &container,
                                 .reportContext = QStringLiteral("FeedbackFeedPage.refreshFeedback failed"),
                                 .fallback = ::tr(ZFeedbackStrings::couldNotLoadFeedback),
                                 .isRead = true},
                                refreshFeed(container));
    co_await std::move(acting);
}

QCoro::Task<void> FeedbackFeedPage::_saveCurrentFilter()
{
    const ZOwnerGuard alive(this);
    ZProviderContainer &container = _container;
    const ZAsyncValue<QList<FeedbackFilterPreset>> shown = _shownPresets();
    const QString proposal =
        nextGeneratedFilterName(shown.isData() ? *shown.valueOrNull() : QList<FeedbackFilterPreset>());
    QCoro::Task<std::optional<QString>> asking = FeedbackFilterNameDialog::ask(this, proposal);
    const QString name = (co_await std::move(asking)).value_or(QString());
    if (name.isEmpty() || !alive)
        co_return;
    const auto toast = container.read(messageToastProvider);
    auto acting = runPageAction(
        {.page = this,
         .container = &container,
         .reportContext = QStringLiteral("FeedbackFeedPage.saveCurrentFilter failed"),
         .message = [](const std::exception_ptr &) { return ::tr(ZFeedbackStrings::feedbackFilterSaveFailedToast); }},
        saveFilterPreset(container, name));
    const std::optional<std::optional<FeedbackFilterPreset>> saved = co_await std::move(acting);
    if (!saved)
        co_return;
    if (*saved)
        toast->showSuccess(this, ::tr(ZFeedbackStrings::feedbackFilterSavedToast));
    else
        toast->showError(this, ::tr(ZFeedbackStrings::feedbackFilterSaveFailedToast));
}

void FeedbackFeedPage::_applySavedFilter(const FeedbackFilterPreset &preset)
{
    const bool loaded = _tableState.isData();
    const FeedbackFiltersApplyResult result =
        _container.readNotifier(feedbackFiltersNotifierProvider)
            ->applyPreset(preset.filters(), loaded ? _tableState.valueOrNull()->rows : QList<TableModel>(), loaded);
    if (result.tableMissing)
        _container.read(messageToastProvider)->showError(this, ::tr(ZFeedbackStrings::feedbackFilterTableMissingToast));
}

QCoro::Task<void> FeedbackFeedPage::_deleteSavedFilter(FeedbackFilterPreset preset)
{
    const ZOwnerGuard alive(this);
    ZProviderContainer &container = _container;
    ZConfirmDialog::Options question;
    question.title = ::tr(ZFeedbackStrings::deleteFeedbackFilterTitle);
    question.paragraphs = {
        trArgs(ZFeedbackStrings::deleteFeedbackFilterMessage, {{QStringLiteral("name"), preset.name()}})};
    question.confirmLabel = ::tr(ZGeneralStrings::delete_);
    question.confirmObjectName = QStringLiteral("deleteFeedbackFilterConfirmButton");
    QCoro::Task<bool> asking = ZConfirmDialog::ask(this, std::move(question));
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !alive)
        co_return;
    auto acting = runPageAction(
        {.page = this,
         .container = &container,
         .reportContext = QStringLiteral("FeedbackFeedPage.deleteSavedFilter failed"),
         .message = [](const std::exception_ptr &) { return ::tr(ZFeedbackStrings::feedbackFilterDeleteFailedToast); }},
        deleteFilterPreset(container, std::move(preset)));
    co_await std::move(acting);
}

void FeedbackFeedPage::_followWidth()
{
    const bool wide = ZWidthWatcher::isWide(this);
    if (wide == _wide)
        return;
    _wide = wide;
    for (const QPointer<FeedbackCard> &card : std::as_const(_cardOrder))
        card->setSelected(_wide && card->feedback().id() == _selected);
    _applyWidth();
}

void FeedbackFeedPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (window() == this)
        _followWidth();
}

void FeedbackFeedPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    _followWidth();
    _showAppBar();
    _showTableNotice();
}

void FeedbackFeedPage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        triggerRefresh();
        return;
    }
    QWidget::keyPressEvent(event);
}

#include "moc_feedback_feed_page.cpp"
