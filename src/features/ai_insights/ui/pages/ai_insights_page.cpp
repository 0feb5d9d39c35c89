/*
 * Draws the insights screen from five container providers and a lookup for the summary the route
 * names. A provider change only queues a pass: _scheduleUpdate leads to _showState, which fills
 * the header and notice, then _showList picks spinner, error, empty card or list and, when wide,
 * hands over to _showDetail for the pane. The views are made in _buildParts and afterwards
 * switched and refilled, so it has to run before the other steps. A generation is started by
 * _handleManualSummaryTrigger, a coroutine that may end after the page has gone.
 */
#include "features/ai_insights/ui/pages/ai_insights_page.h"

#include "features/ai_insights/domain/ai_insights_notifier.h"
#include "features/ai_insights/domain/ai_summary_detail_provider.h"
#include "features/ai_insights/domain/current_weekly_summary_status.h"
#include "features/ai_insights/domain/weekly_summary_trigger_notifier.h"
#include "features/ai_insights/ui/insights_navigation.h"
#include "features/ai_insights/ui/widgets/insights_header.h"
#include "features/ai_insights/ui/widgets/summary_delete_dialog.h"
#include "features/ai_insights/ui/widgets/summary_detail_view.h"
#include "features/ai_insights/ui/widgets/summary_label.h"
#include "features/ai_insights/ui/widgets/summary_list_card.h"
#include "features/insights/ui/locale/insights_strings.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "features/settings/domain/settings_notifier.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/owner_guard.h"
#include "platform/layout/width_watcher.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "platform/state/watch.h"
#include "providers/data_providers.h"
#include "ui/design/color_scheme.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/branded_app_bar.h"
#include "ui/widgets/content_constraint.h"
#include "ui/widgets/empty_state_card.h"
#include "ui/widgets/error_state.h"
#include "ui/widgets/keyed_rows.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/skipped_rows_notice.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/state_views.h"
#include "utils/app_error.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using enum ZInsightsStrings;

namespace {

constexpr int kListWidth = 360;
constexpr int kGap = 16;

QWidget *centredSpinner()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("insightsSpinner"));
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(new ZSpinner(32, 3.0), 0, Qt::AlignCenter);
    return box;
}

QWidget *noInsightsCard()
{
    auto *card = new ZEmptyStateCard(
        QStringLiteral("auto_awesome"), [] { return ::tr(noInsightsYet); },
        [] { return ::tr(noInsightsCollectMessage); },
        {.margins = QMargins(24, 32, 24, 32), .belowIcon = 12, .belowTitle = 12});
    card->setObjectName(QStringLiteral("noInsightsCard"));
    return card;
}

// Gives back the scroll area and, through `column`, the widget inside it, which the scroll area
// owns. The caller puts its layout on that column.
QScrollArea *scrollingColumn(const char *objectName, QWidget **column)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QString::fromLatin1(objectName));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    *column = new QWidget;
    scroll->setWidget(*column);
    // setWidget turns on the column's background filling, so the column's flag has to be cleared
    // after that call; cleared earlier, it would come back and hide what lies behind the list.
    scroll->viewport()->setAutoFillBackground(false);
    (*column)->setAutoFillBackground(false);
    return scroll;
}

// The pointer leads into `summaries`, so it holds only while that list lives unchanged. Null when
// no summary has the id.
const AISummaryModel *findSummaryById(const QList<AISummaryModel> &summaries, const QString &id)
{
    for (const AISummaryModel &summary : summaries) {
        if (summary.id == id)
            return &summary;
    }
    return nullptr;
}

} // namespace

AIInsightsPage::AIInsightsPage(ZProviderContainer &container, ZRouterEngine &router, std::optional<QString> summaryId,
                               bool wide, QWidget *parent)
    : QWidget(parent), _container(container), _router(router), _summaryId(std::move(summaryId)), _wide(wide),
      _body(new QVBoxLayout)
{
    setObjectName(QStringLiteral("aiInsightsPage"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    _root = root;
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("aiInsightsBody"));
    body->setLayout(_body);
    _body->setSpacing(0);
    root->addWidget(new ZContentConstraint(body, ZContentConstraint::kMainPageWidth), 1);
    // This order matters: _applyWidth uses the header, the list, the pane and the cards without
    // null checks, and _buildParts is what makes them.
    _buildParts();
    _applyWidth();
    new ZWidthWatcher(this, [this] { _followWidth(); });

    const auto update = [this](const auto &) { _scheduleUpdate(); };
    // The listeners skip their first call because _showState at the end of the constructor draws
    // the starting state once for all of them.
    const ZListenOptions later{.fireImmediately = false};
    zWatch(this, _container, aiInsightsNotifierProvider, update, later);
    zWatch(this, _container, restaurantNotifierProvider, update, later);
    zWatch(this, _container, settingsNotifierProvider, update, later);
    zWatch(this, _container, weeklySummaryTriggerNotifierProvider, update, later);
    zWatch(this, _container, currentWeeklySummaryStatusProvider, update, later);
    _watchLookup();
    _showState();
}

void AIInsightsPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Covers the page being a top-level window itself. A second call for the same width does no
    // harm, since _followWidth returns when the layout is unchanged.
    if (window() == this)
        _followWidth();
}

void AIInsightsPage::_followWidth()
{
    const bool wide = ZWidthWatcher::isWide(this);
    if (wide == _wide)
        return;
    _wide = wide;
    _applyWidth();
    // The narrow pass of _showList stops before selection and detail, so after a switch to wide
    // both have to be drawn here; the pane would otherwise show what it held before.
    _showState();
}

void AIInsightsPage::_applyWidth()
{
    _body->setContentsMargins(0, _wide ? 28 : 16, 0, 24);
    _renderAppBar();
    _header->setWide(_wide);
    // Wide, the list is a column beside the pane; narrow, it takes the width and the pane goes.
    if (_wide) {
        // setFixedWidth sets minimum and maximum alike, which is why the narrow branch has to
        // release both.
        _listScroll->setFixedWidth(kListWidth);
    } else {
        _listScroll->setMinimumWidth(0);
        _listScroll->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    _pane->setVisible(_wide);
    // No card is marked in the narrow layout. _showList does not touch the marks there, so those
    // left from the wide layout are cleared here.
    if (!_wide) {
        for (SummaryListCard *card : _cards->widgets())
            card->setSelected(false);
    }
}

void AIInsightsPage::showSummary(std::optional<QString> summaryId)
{
    if (summaryId == _summaryId)
        return;
    // The id changes first, because _watchLookup and _showState both read it.
    _summaryId = std::move(summaryId);
    _watchLookup();
    _showState();
}

void AIInsightsPage::_watchLookup()
{
    // The lookup loads and stays alive while the route names the id, also when the list holds that summary; the
    // one of a summary no longer named goes.
    delete _lookup;
    // Stays null when the route names no id; without this the next call would delete the old watch
    // a second time.
    _lookup = nullptr;
    if (_summaryId)
        _lookup = zWatch(
            this, _container, aiSummaryDetailNotifierProvider(*_summaryId), [this](const auto &) { _scheduleUpdate(); },
            ZListenOptions{.fireImmediately = false});
}

void AIInsightsPage::_renderAppBar()
{
    // The narrow layout's app bar, made the first time the page is narrow, then shown or hidden: its title follows a
    // language switch by itself.
    if (!_wide && !_appBar) {
        // Index 0 puts the bar above the body, which the constructor has already added to the root
        // layout.
        _appBar = buildBrandedAppBar([] { return ::tr(aiInsightsAppBarTitle); });
        _root->insertWidget(0, _appBar);
    }
    if (_appBar)
        _appBar->setVisible(!_wide);
}

void AIInsightsPage::_buildParts()
{
    _header = new InsightsHeader(_wide);
    _body->addWidget(_header);
    _body->addSpacing(20);
    _notice = new ZSkippedRowsNotice;
    _notice->setContentsMargins(0, 0, 0, 12);
    _body->addWidget(_notice);

    // One view per state of the list, the one of the current state shown.
    _listViews = new ZStateViews;
    _body->addWidget(_listViews, 1);
    _listSpinner = _listViews->add(centredSpinner());
    ZProviderContainer &container = _container;
    _listError = _listViews->add(new ZErrorState([] { return ::tr(couldNotLoadAiInsights); }, [] { return QString(); },
                                                 [] { return QStringLiteral("Try Again"); },
                                                 [&container] { container.retry(aiInsightsNotifierProvider); }));
    _listError->setObjectName(QStringLiteral("insightsListError"));
    _empty = _listViews->add(noInsightsCard(), ZStateViews::Placement::top);

    QWidget *column = nullptr;
    _listScroll = scrollingColumn("summaryList", &column);
    auto *cards = new QVBoxLayout(column);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(kGap);
    cards->addStretch(1);
    // Rows are matched by summary id: the second function makes a card for a new id, the third
    // refills the card of an id already listed. A changed summary thus keeps its card and the
    // connection made below.
    _cards = std::make_unique<ZKeyedRows<AISummaryModel, SummaryListCard>>(
        cards, [](const AISummaryModel &summary) { return summary.id; },
        [this, column](const AISummaryModel &summary) {
            auto *card = new SummaryListCard(summary, false, column);
            connect(card, &SummaryListCard::clicked, this, [this, card] {
                // Read at the click and not when the card is made, since setSummary may have
                // replaced the summary in between.
                const QString id = card->summary().id;
                if (_wide)
                    _router.go(insightsLocation(id));
                else
                    _router.push(insightsLocation(id));
            });
            return card;
        },
        [](SummaryListCard *card, const AISummaryModel &summary) { card->setSummary(summary); });
    // The cards and the pane share this one view of _listViews, so a spinner, an error or the
    // empty card replaces both of them together.
    _list = new QWidget;
    auto *row = new QHBoxLayout(_list);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    row->addWidget(_listScroll);
    _listViews->add(_list);

    // The states of the selected summary, each at the top of the pane; the summary itself fills it.
    _pane = new ZStateViews;
    _pane->setObjectName(QStringLiteral("summaryDetailPane"));
    _paneSpinner = _pane->add(centredSpinner(), ZStateViews::Placement::top);
    // The id is looked at when the button is pressed, so the retry goes to the summary the route
    // names then, and does nothing when it names none.
    const auto retryLookup = [this] {
        if (_summaryId)
            _container.retry(aiSummaryDetailNotifierProvider(*_summaryId));
    };
    _paneError = _pane->add(new ZErrorState([] { return ::tr(couldNotLoadAiInsights); }, [] { return QString(); },
                                            [] { return QStringLiteral("Try Again"); }, retryLookup),
                            ZStateViews::Placement::top);
    _paneNotFound = _pane->add(summaryMessageCard(
                                   "summaryNotFoundCard", [] { return ::tr(summaryNotFound); }, Qt::AlignCenter),
                               ZStateViews::Placement::top);
    _paneHint = _pane->add(summaryMessageCard(
                               "summarySelectionHintCard", [] { return ::tr(summarySelectionHint); }, Qt::AlignCenter),
                           ZStateViews::Placement::top);
    _paneSummary = _pane->add(new QWidget);
    auto *paneColumn = new QVBoxLayout(_paneSummary);
    paneColumn->setContentsMargins(0, 0, 0, 0);
    // One view for every summary the pane shows; its delete button deletes the one it shows.
    QToolButton *remove = buildSummaryDeleteButton(this);
    // Takes the id from the detail view and not from _summaryId: with no id in the route the pane
    // shows the first summary of the list, and that is the one to delete.
    connect(remove, &QToolButton::clicked, this, [this] {
        fireAndForget(showSummaryDeleteConfirmation(this, _container, _router, _detailView->summary().id),
                      QStringLiteral("AIInsightsPage.delete"));
    });
    _detailView = new SummaryDetailView(remove);
    paneColumn->addWidget(_detailView, 1);
    row->addWidget(_pane, 1);
}

// Merges several changes into one redraw: if the list, the status and the settings change before
// the event loop runs again, _showState runs once. With the page as the timer's context, a pending
// redraw is dropped when the page is destroyed.
void AIInsightsPage::_scheduleUpdate()
{
    if (_updateScheduled)
        return;
    _updateScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before drawing, so that a change reported while _showState runs queues another
        // pass and is not lost.
        _updateScheduled = false;
        _showState();
    });
}

// Reads each provider afresh instead of taking the value a listener got, so one pass serves
// whichever of them changed and may be repeated at will.
void AIInsightsPage::_showState()
{
    const auto restaurantState = _container.read(restaurantNotifierProvider);
    const auto settingsState = _container.read(settingsNotifierProvider);
    const auto statusState = _container.read(currentWeeklySummaryStatusProvider);
    // Two layers of absence: the pointer is null while the provider has no value, and the optional
    // is empty when no restaurant is selected. Both have to be tested before the id is read.
    const std::optional<RestaurantModel> *restaurant = restaurantState.valueOrNull();

    InsightsHeader::Inputs inputs;
    inputs.wide = _wide;
    inputs.hasRestaurant = restaurant && *restaurant;
    // A trigger's loading state carries the outcome before it; the first build's (a moment at start) carries none.
    const auto triggerState = _container.read(weeklySummaryTriggerNotifierProvider);
    inputs.generating = triggerState.isRefreshing();
    // Without settings the weekday, time and timezone keep the defaults of Inputs; the same goes
    // for the period and summary flags without a status.
    if (const UserSettings *settings = settingsState.valueOrNull()) {
        inputs.weekday = settings->weeklySummaryWeekday;
        inputs.minutes = settings->weeklySummaryTimeMinutes;
        inputs.timezone = settings->timezone;
    }
    if (const CurrentWeeklySummaryStatus *status = statusState.valueOrNull()) {
        inputs.period = status->period;
        inputs.hasCurrentSummary = status->currentSummary.has_value();
        inputs.isStale = status->isStale;
    }
    inputs.statusComputing = statusState.isLoading();
    if (inputs.hasRestaurant) {
        // The handler keeps its own copy of the id, because the pointer it comes from ends with
        // this function. The header gets a handler only when there is a restaurant to generate
        // for.
        const QString restaurantId = (*restaurant)->id();
        inputs.onGenerate = [this, restaurantId] {
            fireAndForget(_handleManualSummaryTrigger(restaurantId), QStringLiteral("AIInsightsPage.trigger"));
        };
    }
    _header->setInputs(std::move(inputs));
    const auto listed = _container.read(aiInsightsNotifierProvider);
    _notice->setVisible(listed.hasValue());
    // The count exists only with a loaded list; during a first load or after a failure valueOrNull
    // would give nothing to read.
    if (listed.hasValue())
        _notice->setCount(listed.valueOrNull()->skipped);
    _showList();
}

// Chooses the one view of the list area, comparing the current restaurant and settings with those
// recorded for the last finished load. Example: A's list is shown and the user switches to B.
// While B loads the ids differ, so the spinner covers A's rows; when the load ends B is recorded,
// and a later refresh of B keeps its rows on screen.
void AIInsightsPage::_showList()
{
    const auto state = _container.read(aiInsightsNotifierProvider);
    const auto restaurantState = _container.read(restaurantNotifierProvider);
    std::optional<QString> restaurantId;
    if (const auto *restaurant = restaurantState.valueOrNull(); restaurant && *restaurant)
        restaurantId = (*restaurant)->id();
    const auto settingsState = _container.read(settingsNotifierProvider);
    std::optional<UserSettings> settings;
    if (const UserSettings *value = settingsState.valueOrNull())
        settings = *value;
    // A list that loads for another restaurant or other settings shows the spinner; one that loads again for the
    // same ones (a retry, a refresh after a generation or deletion) keeps what is shown until its result arrives.
    const bool sameSource = !restaurantState.isLoading() && !settingsState.isLoading()
                            && restaurantId == _shownRestaurantId && settings == _shownSettings;
    if (state.isLoading()) {
        // A retry after a failure keeps the error view in place instead of flashing the spinner.
        // This comes before the hasValue test, which would send a failed load without rows to the
        // spinner.
        if (sameSource && _shownError) {
            _listViews->setCurrent(_listError);
            return;
        }
        // When neither spinner condition holds, the code runs on below and draws the rows that the
        // loading state still carries.
        if (!sameSource || !state.hasValue()) {
            _shownError = nullptr;
            _listViews->setCurrent(_listSpinner);
            return;
        }
    } else {
        // Recorded only once a load has ended. Recording during loading would make the next pass
        // take the new source for the shown one and bring up the old rows.
        _shownRestaurantId = restaurantId;
        _shownSettings = settings;
    }
    // A loading state without a value has returned above, so what arrives here without one is a
    // failure and has an error to show.
    if (!state.hasValue()) {
        _shownError = state.error();
        _listError->setMessage(ZErrorState::loadMessage(_shownError));
        _listViews->setCurrent(_listError);
        return;
    }
    _shownError = nullptr;
    // Refers into the local `state`, which therefore has to outlive the calls below, including the
    // pointer passed to _showDetail.
    const QList<AISummaryModel> &summaries = state.value().rows;
    if (summaries.isEmpty()) {
        // Drops the cards of summaries that are no longer listed. The return also leaves the pane
        // alone, which is hidden with the list.
        _cards->show({});
        _listViews->setCurrent(_empty);
        return;
    }
    _cards->show(summaries);
    _listViews->setCurrent(_list);
    if (!_wide)
        return;
    // With no id in the route the first summary is selected. With an id that the list lacks, no
    // card is marked and _showDetail turns to the lookup.
    const QString selectedId = _summaryId.value_or(summaries.first().id);
    for (SummaryListCard *card : _cards->widgets())
        card->setSelected(card->summary().id == selectedId);
    _showDetail(findSummaryById(summaries, selectedId));
}

// Fills the pane from the best source at hand: the listed summary first, then the lookup of the
// route's id. The summary is copied into `shown`, so the view does not depend on how long the list
// or the lookup state lives.
void AIInsightsPage::_showDetail(const AISummaryModel *fromList)
{
    std::optional<AISummaryModel> shown;
    QWidget *state = nullptr;
    if (fromList) {
        shown = *fromList;
    } else if (_summaryId) {
        const auto lookup = _container.read(aiSummaryDetailNotifierProvider(*_summaryId));
        // Only a lookup with nothing to show yet gives the spinner; one that loads again but still
        // has a value goes on to show it.
        if (!lookup.hasValue() && lookup.isLoading()) {
            state = _paneSpinner;
        } else if (!lookup.hasValue()) {
            _paneError->setMessage(ZErrorState::loadMessage(lookup.error()));
            state = _paneError;
        } else if (!lookup.value()) {
            // The lookup finished, but its optional is empty: there is no such summary, which is a
            // different case from a failed load.
            state = _paneNotFound;
        } else {
            shown = *lookup.value();
        }
    } else {
        state = _paneHint;
    }
    if (shown) {
        // Filled before the pane switches to it, so that the previous summary does not appear
        // first.
        _detailView->showSummary(*shown);
        state = _paneSummary;
    }
    _pane->setCurrent(state);
}

QCoro::Task<void> AIInsightsPage::_handleManualSummaryTrigger(QString restaurantId)
{
    // The page may be destroyed while the generation runs. The guard tells afterwards, and the
    // container reference and the toast are made now so that nothing after the co_await reads a
    // member of a page that has gone.
    const ZOwnerGuard alive(this);
    ZProviderContainer &container = _container;
    const ZMessageToast toast(*container.read(loggerProvider));
    const auto notifier = container.readNotifier(weeklySummaryTriggerNotifierProvider);
    std::optional<WeeklySummaryGenerationResult> result;
    std::exception_ptr failure;
    try {
        QCoro::Task<WeeklySummaryGenerationResult> running = notifier->trigger(restaurantId);
        result.emplace(co_await std::move(running));
    } catch (...) {
        // Kept for use after the handler, where the message is shown if the page still lives. A
        // failed run invalidates nothing and does not throw further.
        failure = std::current_exception();
    }
    if (failure) {
        if (alive)
            toast.showError(this, ZAppError::message(failure, ::tr(summaryTriggerFailed)));
        co_return;
    }
    // Comes before the check of the page on purpose: the new summaries concern the whole
    // container, so the list and the status load again even when this page was closed in the
    // meantime.
    if (!container.isDisposed()) {
        container.invalidate(aiInsightsNotifierProvider);
        container.invalidate(currentWeeklySummaryStatusProvider);
    }
    if (!alive)
        co_return;
    // The order decides the message. Two generated and one failed counts as success; none
    // generated and one failed reaches the last branch, because both helpers require zero
    // failures. When the reasons hold both known texts, "already current" wins over "no feedback".
    if (result->generatedCount > 0)
        toast.showSuccess(this, ::tr(summaryGeneratedSuccess));
    else if (result->isAlreadyUpToDate())
        toast.showSuccess(this, ::tr(summaryAlreadyCurrent));
    else if (result->hadNoEligibleFeedback())
        toast.showError(this, ::tr(summaryNoFeedbackInPeriod));
    else
        toast.showError(this, ::tr(summaryTriggerFailed));
}

#include "moc_ai_insights_page.cpp"
