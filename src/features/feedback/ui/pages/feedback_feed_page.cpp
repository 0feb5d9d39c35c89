#include "features/feedback/ui/pages/feedback_feed_page.h"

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
#include "ui/design/style_sheet.h"
#include "ui/design/style_variant.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/branded_app_bar.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/content_constraint.h"
#include "ui/widgets/error_state.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/skipped_rows_notice.h"
#include "utils/app_error.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

using Feedbacks = QList<FeedbackModel>;

} // namespace

FeedbackFeedPage::FeedbackFeedPage(ZProviderContainer &container, ZRouterEngine &router, FeedbackFeedLocationArgs args,
                                   std::shared_ptr<FeedbackFeedCarry> carry, QWidget *parent)
    : QWidget(parent), _container(container), _router(&router), _args(std::move(args)), _carry(std::move(carry)),
      _layout(new QVBoxLayout(this)), _header(nullptr)
{
    if (_args.selectedFeedbackId && _args.selectedFeedbackId->isEmpty())
        _args.selectedFeedbackId.reset();
    if (_carry && _carry->pending) {
        _filtersExpanded = _carry->filtersExpanded;
        _scrollToRestore = _carry->scrollValue;
        *_carry = {};
    }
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

    zWatch(this, container, feedbackFiltersNotifierProvider, [this](const FeedbackFiltersState &) { _renderHeader(); });
    // The saved filters as their holder announces them: reading the holder again from its own notice would read
    // it while it is being built.
    zWatch(this, container, feedbackFilterPresetsNotifierProvider,
           [this](const ZAsyncValue<QList<FeedbackFilterPreset>> &presets) {
               _presets = presets;
               _presetsSkipped = _container.readNotifier(feedbackFilterPresetsNotifierProvider)->skippedCount();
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
                   _renderBody();
               } else {
                   _renderHeader();
               }
           });
    zWatch(
        this, container, qrCodeNotifierProvider,
        [this](const ZAsyncValue<QList<TableModel>> &tables) {
            _tableState = tables;
            // The cards name their tables: a table list that loads again (after a failure) relabels them.
            if (_list.hasValue())
                _renderBody();
            else
                _renderHeader();
            _validateTableFilter();
        },
        ZListenOptions{.fireImmediately = false});
    _tableState = container.read(qrCodeNotifierProvider);
    zWatch(this, container, feedbackNotifierProvider, [this](const ZAsyncValue<Feedbacks> &list) {
        _list = list;
        _renderBody();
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
    const ZAsyncValue<QList<FeedbackFilterPreset>> &state = _presets;
    if (!state.hasValue())
        return state;
    const std::optional<QString> restaurantId = _activeRestaurantId();
    QList<FeedbackFilterPreset> own;
    for (const FeedbackFilterPreset &preset : *state.valueOrNull()) {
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
    state.skippedSavedFilters = _presetsSkipped;
    state.tables = _tableState.isData() ? *_tableState.valueOrNull() : QList<TableModel>();
    _header->present(state);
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
    if (!filters.tableId() || resolveFeedbackTableLabel(filters.tableId(), *_tableState.valueOrNull()))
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

namespace {

QList<QString> idsOf(const Feedbacks &list)
{
    QList<QString> ids;
    ids.reserve(list.size());
    for (const FeedbackModel &feedback : list)
        ids.append(feedback.id());
    return ids;
}

} // namespace

void FeedbackFeedPage::_renderBody()
{
    // Reading a holder on the way (the skipped rows' count) may build it again, and its new state is announced at
    // once (a session that ended empties the list): that state is shown once this body is built, not half-way.
    if (_rendering) {
        _renderAgain = true;
        return;
    }
    _rendering = true;
    const auto done = qScopeGuard([this] { _rendering = false; });
    do {
        _renderAgain = false;
        _renderBodyOf(_list);
    } while (_renderAgain);
}

void FeedbackFeedPage::_renderBodyOf(const ZAsyncValue<QList<FeedbackModel>> list)
{
    // A list still at hand from the previous restaurant is not shown while the new one loads.
    const std::optional<QString> active = _activeRestaurantId();
    const bool stale = list.hasValue() && !list.valueOrNull()->isEmpty() && active
                       && list.valueOrNull()->first().restaurantId() != *active;
    const bool hasList = list.hasValue() && !list.valueOrNull()->isEmpty() && !stale;
    // Tables being read again keep their labels until the answer.
    const QList<TableModel> tables = _tableState.hasValue() ? *_tableState.valueOrNull() : QList<TableModel>();
    if (hasList && _cards && _renderedWide == _wide
        && _renderedSelected == _args.selectedFeedbackId.value_or(list.valueOrNull()->first().id())) {
        const QList<QString> ids = idsOf(*list.valueOrNull());
        // The same list (a reload that has not answered yet) stays as it is; a longer one (a further page) gets
        // the cards of its new feedbacks only. Cards and detail stay in place: a click under way lands on them.
        if (ids.size() >= _renderedIds.size() && std::equal(_renderedIds.begin(), _renderedIds.end(), ids.begin())) {
            if (_renderedTables != tables) {
                // The tables loaded again: the cards shown take their new labels.
                _renderedTables = tables;
                for (FeedbackCard *card : _cards->findChildren<FeedbackCard *>())
                    card->setTableLabel(resolveFeedbackTableLabel(card->feedback().tableId(), tables));
            }
            if (ids.size() > _renderedIds.size()) {
                // The owner scrolled to the end for this page: a position still waiting to be restored is theirs.
                _dropScrollRestore();
                _addCards(*list.valueOrNull(), int(_renderedIds.size()));
                _renderedIds = ids;
            }
            if (_skippedNotice)
                _skippedNotice->setCount(_container.readNotifier(feedbackNotifierProvider)->skippedCount());
            _renderHeader();
            return;
        }
    }

    // A list that is shown again keeps its scroll position; a new list starts at the top.
    const bool carried = _scrollToRestore >= 0;
    int scrollTo = carried ? _scrollToRestore : (_scroll ? _scroll->verticalScrollBar()->value() : -1);
    const std::optional<QString> previousFirst =
        _renderedIds.isEmpty() ? std::nullopt : std::optional<QString>(_renderedIds.first());
    _dropScrollRestore();
    // The header moves into the new body; the old body goes on the next turn.
    _header->setParent(this);
    if (_body) {
        _layout->removeWidget(_body);
        _body->hide();
        _body->deleteLater();
        // A render that fails further down must not leave a pointer to the body that is about to go.
        _body = nullptr;
    }
    if (_appBar) {
        _layout->removeWidget(_appBar);
        _appBar->deleteLater();
        _appBar = nullptr;
    }
    _scroll = nullptr;
    _pane = nullptr;
    _cards = nullptr;
    _skippedNotice = nullptr;
    _renderedIds.clear();
    if (!_wide) {
        auto *refresh = new QToolButton;
        refresh->setObjectName(QStringLiteral("feedbackAppBarRefresh"));
        ZLook::bind(refresh, [refresh] {
            refresh->setIcon(ZIcons::icon(QStringLiteral("refresh"), ZColors::textPrimary(refresh)));
            refresh->setToolTip(::tr(ZGeneralStrings::refresh));
        });
        refresh->setAutoRaise(true);
        connect(refresh, &QToolButton::clicked, this, &FeedbackFeedPage::triggerRefresh);
        _appBar = buildBrandedAppBar([] { return ::tr(ZFeedbackStrings::feedbackFeedTitle); }, {.actions = {refresh}});
        _layout->addWidget(_appBar);
    }

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("feedbackListScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("feedbackListContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(0);
    column->addWidget(_header);
    _header->show();
    if (list.hasValue() && !stale && !(list.hasError() && !list.isLoading())) {
        _skippedNotice = new ZSkippedRowsNotice(content);
        _skippedNotice->setContentsMargins(4, 0, 4, 12);
        _skippedNotice->setCount(_container.readNotifier(feedbackNotifierProvider)->skippedCount());
        column->addWidget(_skippedNotice);
    }

    const bool failed = list.hasError() && !list.isLoading();
    std::optional<QString> selected;
    if (hasList) {
        selected = _args.selectedFeedbackId.value_or(list.valueOrNull()->first().id());
        _renderedSelected = selected;
        _renderedWide = _wide;
        _renderedTables = tables;
        _cards = new QWidget(content);
        _cards->setObjectName(QStringLiteral("feedbackListCards"));
        auto *pages = new QVBoxLayout(_cards);
        pages->setContentsMargins(0, 0, 0, 0);
        pages->setSpacing(0);
        column->addWidget(_cards);
        _addCards(*list.valueOrNull(), 0);
        _renderedIds = idsOf(*list.valueOrNull());
        column->addStretch(1);
    } else if (failed) {
        column->addWidget(new ZErrorState([] { return ::tr(ZFeedbackStrings::couldNotLoadFeedback); },
                                          [error = list.error()] {
                                              return ZAppError::message(error, ::tr(ZGeneralStrings::tryAgainInMoment),
                                                                        ::tr(ZGeneralStrings::tryAgainInMoment));
                                          },
                                          [] { return ::tr(ZGeneralStrings::retry); }, [this] { triggerRefresh(); },
                                          content),
                          1);
    } else if (list.hasValue() && !stale) {
        auto *empty = new QFrame(content);
        empty->setObjectName(QStringLiteral("feedbackEmptyCard"));
        auto *inside = new QVBoxLayout(empty);
        inside->setContentsMargins(24, 24, 24, 24);
        auto *text = new QLabel(empty);
        text->setObjectName(QStringLiteral("feedbackEmptyText"));
        ZLook::bind(empty, [this, empty, text] {
            empty->setStyleSheet(QStringLiteral("QFrame#feedbackEmptyCard { background: %1; border-radius: 16px; }")
                                     .arg(ZStyleSheet::colorText(ZColors::cardSurface(this))));
            text->setText(::tr(ZFeedbackStrings::feedbackEmptyAutoMessage));
        });
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        ZStyleVariant::setProperty(text, ZStyleVariant::textStyleProperty, "bodyLarge");
        inside->addWidget(text);
        column->addWidget(empty);
        column->addStretch(1);
    } else {
        column->addWidget(new FeedbackDelayedLoadingIndicator(QStringLiteral("feedbackFeedSpinner"), content), 1);
    }
    scroll->setWidget(content);
    if (hasList) {
        if (!carried && previousFirst != list.valueOrNull()->first().id())
            scrollTo = -1;
        _scroll = scroll;
        if (scrollTo > 0) {
            // The range is known once the new list is laid out: scroll back as soon as it reaches the old position.
            // Until then a layout change that renders the list again aims for the same position; the owner's own
            // scrolling or a further page ends the wait (the new list may be too short for it).
            QScrollBar *bar = scroll->verticalScrollBar();
            _scrollToRestore = scrollTo;
            _restoreConnections << connect(
                bar, &QScrollBar::rangeChanged, bar, [this, bar, scrollTo](int, int maximum) {
                    if (maximum < scrollTo)
                        return;
                    _dropScrollRestore();
                    bar->setValue(scrollTo);
                }) << connect(bar, &QScrollBar::actionTriggered, this, [this] { _dropScrollRestore(); });
        }
        connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &FeedbackFeedPage::_onScrolled);
        connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &FeedbackFeedPage::_onScrolled);
    }

    QWidget *inner = scroll;
    if (_wide) {
        auto *row = new QWidget;
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(16);
        scroll->setFixedWidth(listWidth);
        rowLayout->addWidget(scroll);
        if (hasList && _router) {
            auto *paneHolder = new QWidget(row);
            auto *paneLayout = new QVBoxLayout(paneHolder);
            paneLayout->setContentsMargins(0, 28, 0, 24);
            _pane = new FeedbackDetailView(_container, *_router, *selected, FeedbackDetailView::Mode::pane, paneHolder);
            paneLayout->addWidget(_pane);
            rowLayout->addWidget(paneHolder, 1);
        } else {
            rowLayout->addStretch(1);
        }
        inner = row;
    }
    _body = new ZContentConstraint(inner, ZContentConstraint::kMainPageWidth);
    _layout->addWidget(_body, 1);
    _renderHeader();
}

void FeedbackFeedPage::_addCards(const QList<FeedbackModel> &list, int from)
{
    // One block per batch: a further page lays out its own cards, not every card above it again.
    auto *block = new QWidget(_cards);
    block->setObjectName(QStringLiteral("feedbackListPage"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = from; i < list.size(); ++i) {
        const FeedbackModel &feedback = list.at(i);
        auto *card = new FeedbackCard(feedback, _wide && feedback.id() == _renderedSelected,
                                      resolveFeedbackTableLabel(feedback.tableId(), _renderedTables), block);
        connect(card, &FeedbackCard::clicked, this, [this, feedback] { _open(feedback); });
        column->addWidget(card);
        column->addSpacing(12);
    }
    static_cast<QVBoxLayout *>(_cards->layout())->addWidget(block);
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
    if (!_scroll)
        return;
    const QScrollBar *bar = _scroll->verticalScrollBar();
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
    if (_carry)
        *_carry = {.pending = true,
                   .filtersExpanded = _filtersExpanded,
                   .scrollValue = _scroll ? _scroll->verticalScrollBar()->value() : 0};
    _router->go(location);
}

void FeedbackFeedPage::triggerRefresh()
{
    fireAndForget(_refresh(), QStringLiteral("FeedbackFeedPage.refreshFeedback"));
}

QCoro::Task<void> FeedbackFeedPage::_refresh()
{
    const ZOwnerGuard alive(this);
    ZProviderContainer &container = _container;
    container.invalidate(feedbackFilterPresetsNotifierProvider);
    // What the cards and the detail pane derive from the list is read again when it failed or may be outdated.
    container.retryIfFailed(qrCodeNotifierProvider);
    if (_args.selectedFeedbackId)
        container.invalidate(feedbackDetailNotifierProvider(*_args.selectedFeedbackId));
    std::exception_ptr failure;
    try {
        container.readNotifier(feedbackNotifierProvider)->refresh();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    QCoro::Task<void> reporting =
        ZAppError::report(container, failure, {}, QStringLiteral("FeedbackFeedPage.refreshFeedback failed"));
    co_await std::move(reporting);
    if (alive)
        container.read(messageToastProvider)
            ->showError(this, ZAppError::loadMessage(failure, ::tr(ZFeedbackStrings::couldNotLoadFeedback)));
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
    std::exception_ptr failure;
    try {
        const FeedbackFiltersState filters = container.read(feedbackFiltersNotifierProvider);
        QCoro::Task<std::optional<FeedbackFilterPreset>> saving =
            container.readNotifier(feedbackFilterPresetsNotifierProvider)->savePreset(name, filters);
        const std::optional<FeedbackFilterPreset> saved = co_await std::move(saving);
        if (!alive)
            co_return;
        if (saved)
            toast->showSuccess(this, ::tr(ZFeedbackStrings::feedbackFilterSavedToast));
        else
            toast->showError(this, ::tr(ZFeedbackStrings::feedbackFilterSaveFailedToast));
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    QCoro::Task<void> reporting =
        ZAppError::report(container, failure, {}, QStringLiteral("FeedbackFeedPage.saveCurrentFilter failed"));
    co_await std::move(reporting);
    if (alive)
        toast->showError(this, ::tr(ZFeedbackStrings::feedbackFilterSaveFailedToast));
}

void FeedbackFeedPage::_applySavedFilter(const FeedbackFilterPreset &preset)
{
    const bool loaded = _tableState.isData();
    const FeedbackFiltersApplyResult result =
        _container.readNotifier(feedbackFiltersNotifierProvider)
            ->applyPreset(preset.filters(), loaded ? *_tableState.valueOrNull() : QList<TableModel>(), loaded);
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
    const auto toast = container.read(messageToastProvider);
    std::exception_ptr failure;
    try {
        QCoro::Task<void> deleting =
            container.readNotifier(feedbackFilterPresetsNotifierProvider)->deletePreset(preset);
        co_await std::move(deleting);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    QCoro::Task<void> reporting =
        ZAppError::report(container, failure, {}, QStringLiteral("FeedbackFeedPage.deleteSavedFilter failed"));
    co_await std::move(reporting);
    if (alive)
        toast->showError(this, ::tr(ZFeedbackStrings::feedbackFilterDeleteFailedToast));
}

void FeedbackFeedPage::_followWidth()
{
    const bool wide = ZWidthWatcher::isWide(this);
    if (wide == _wide)
        return;
    _wide = wide;
    _renderBody();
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
