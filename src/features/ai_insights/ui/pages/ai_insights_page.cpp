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
#include "ui/widgets/message_toast.h"
#include "ui/widgets/scroll_restore.h"
#include "ui/widgets/skipped_rows_notice.h"
#include "ui/widgets/spinner.h"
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

QScrollArea *scrollingColumn(const char *objectName, QWidget **column)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QString::fromLatin1(objectName));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    *column = new QWidget;
    scroll->setWidget(*column);
    scroll->viewport()->setAutoFillBackground(false);
    (*column)->setAutoFillBackground(false);
    return scroll;
}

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
    _body->setContentsMargins(0, _wide ? 28 : 16, 0, 24);
    root->addWidget(new ZContentConstraint(body, ZContentConstraint::kMainPageWidth), 1);

    const auto rerender = [this](const auto &) { _scheduleRender(); };
    const ZListenOptions later{.fireImmediately = false};
    zWatch(this, _container, aiInsightsNotifierProvider, rerender, later);
    zWatch(this, _container, restaurantNotifierProvider, rerender, later);
    zWatch(this, _container, settingsNotifierProvider, rerender, later);
    zWatch(this, _container, weeklySummaryTriggerNotifierProvider, rerender, later);
    zWatch(this, _container, currentWeeklySummaryStatusProvider, rerender, later);
    // The lookup loads and stays alive while the route names the id, also when the list holds that summary.
    if (_summaryId)
        zWatch(this, _container, aiSummaryDetailNotifierProvider(*_summaryId), rerender, later);
    _renderAppBar();
    _render();
}

void AIInsightsPage::_renderAppBar()
{
    // The narrow layout's app bar: its title follows a language switch by itself.
    if (_wide || _appBar)
        return;
    _appBar = buildBrandedAppBar([] { return ::tr(aiInsightsAppBarTitle); });
    _root->insertWidget(0, _appBar);
}

void AIInsightsPage::_scheduleRender()
{
    if (_renderScheduled)
        return;
    _renderScheduled = true;
    QTimer::singleShot(0, this, [this] {
        _renderScheduled = false;
        _render();
    });
}

void AIInsightsPage::_render()
{
    if (_listScroll)
        _listScrollValue = ZScrollRestore::position(_listScroll);
    if (_detailView) {
        _detailScrollValue = ZScrollRestore::position(_detailView);
        _detailSummaryId = _detailView->summary().id;
    } else {
        _detailSummaryId.reset();
    }
    if (_content) {
        // Later: the render may run from inside one of its widgets' handlers.
        _content->hide();
        _content->deleteLater();
    }
    _listScroll = nullptr;
    _detailView = nullptr;
    _content = new QWidget;
    auto *column = new QVBoxLayout(_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const auto restaurantState = _container.read(restaurantNotifierProvider);
    const auto settingsState = _container.read(settingsNotifierProvider);
    const auto statusState = _container.read(currentWeeklySummaryStatusProvider);
    const std::optional<RestaurantModel> *restaurant = restaurantState.valueOrNull();

    InsightsHeader::Inputs inputs;
    inputs.wide = _wide;
    inputs.hasRestaurant = restaurant && *restaurant;
    // A trigger's loading state carries the outcome before it; the first build's (a moment at start) carries none.
    const auto triggerState = _container.read(weeklySummaryTriggerNotifierProvider);
    inputs.generating = triggerState.isRefreshing();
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
        const QString restaurantId = (*restaurant)->id();
        inputs.onGenerate = [this, restaurantId] {
            fireAndForget(_handleManualSummaryTrigger(restaurantId), QStringLiteral("AIInsightsPage.trigger"));
        };
    }
    column->addWidget(new InsightsHeader(std::move(inputs)));
    column->addSpacing(20);
    QWidget *listArea = _buildListArea();
    if (_container.read(aiInsightsNotifierProvider).hasValue()) {
        auto *notice = new ZSkippedRowsNotice;
        notice->setCount(_container.readNotifier(aiInsightsNotifierProvider)->skippedCount());
        notice->setContentsMargins(0, 0, 0, 12);
        column->addWidget(notice);
    }
    column->addWidget(listArea, 1);
    _body->addWidget(_content);
    if (_listScroll)
        ZScrollRestore::restore(_listScroll, _listScrollValue);
    // The same summary in the pane again (a state change, not another selection) stays where it was read.
    if (_detailView && _detailSummaryId == _detailView->summary().id)
        ZScrollRestore::restore(_detailView, _detailScrollValue);
}

QWidget *AIInsightsPage::_buildListArea()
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
        if (sameSource && _shownError)
            return _buildListError(_shownError);
        if (!sameSource || !state.hasValue()) {
            _shownError = nullptr;
            return centredSpinner();
        }
    } else {
        _shownRestaurantId = restaurantId;
        _shownSettings = settings;
    }
    if (!state.hasValue()) {
        _shownError = state.error();
        return _buildListError(_shownError);
    }
    _shownError = nullptr;
    const QList<AISummaryModel> &summaries = state.value();
    if (summaries.isEmpty()) {
        auto *box = new QWidget;
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(noInsightsCard());
        layout->addStretch(1);
        return box;
    }
    const QString selectedId = _summaryId.value_or(summaries.first().id);
    if (!_wide)
        return _buildList(summaries, std::nullopt);
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kGap);
    QWidget *list = _buildList(summaries, selectedId);
    list->setFixedWidth(kListWidth);
    layout->addWidget(list);
    layout->addWidget(_buildDetailPane(findSummaryById(summaries, selectedId), selectedId), 1);
    return row;
}

QWidget *AIInsightsPage::_buildListError(const std::exception_ptr &error)
{
    ZProviderContainer &container = _container;
    auto *view = new ZErrorState([] { return ::tr(couldNotLoadAiInsights); }, ZErrorState::loadMessage(error),
                                 [] { return QStringLiteral("Try Again"); },
                                 [&container] { container.retry(aiInsightsNotifierProvider); });
    view->setObjectName(QStringLiteral("insightsListError"));
    return view;
}

QWidget *AIInsightsPage::_buildList(const QList<AISummaryModel> &summaries, const std::optional<QString> &selectedId)
{
    QWidget *column = nullptr;
    _listScroll = scrollingColumn("summaryList", &column);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kGap);
    for (const AISummaryModel &summary : summaries) {
        auto *card = new SummaryListCard(summary, selectedId && summary.id == *selectedId);
        const QString id = summary.id;
        connect(card, &SummaryListCard::clicked, this, [this, id] {
            if (_wide)
                _router.go(insightsLocation(id));
            else
                _router.push(insightsLocation(id));
        });
        layout->addWidget(card);
    }
    layout->addStretch(1);
    return _listScroll;
}

QWidget *AIInsightsPage::_buildDetailPane(const AISummaryModel *fromList, const QString &selectedId)
{
    QWidget *pane = nullptr;
    if (fromList) {
        pane = _detailView = new SummaryDetailView(*fromList, _deleteButton(fromList->id));
    } else if (_summaryId) {
        const auto lookup = _container.read(aiSummaryDetailNotifierProvider(*_summaryId));
        if (!lookup.hasValue() && lookup.isLoading()) {
            pane = centredSpinner();
        } else if (!lookup.hasValue()) {
            ZProviderContainer &container = _container;
            const QString id = *_summaryId;
            pane = new ZErrorState([] { return ::tr(couldNotLoadAiInsights); },
                                   ZErrorState::loadMessage(lookup.error()), [] { return QStringLiteral("Try Again"); },
                                   [&container, id] { container.retry(aiSummaryDetailNotifierProvider(id)); });
        } else if (!lookup.value()) {
            pane = summaryMessageCard(
                "summaryNotFoundCard", [] { return ::tr(summaryNotFound); }, Qt::AlignCenter);
        } else {
            pane = _detailView = new SummaryDetailView(*lookup.value(), _deleteButton(selectedId));
        }
    } else {
        pane = summaryMessageCard(
            "summarySelectionHintCard", [] { return ::tr(summarySelectionHint); }, Qt::AlignCenter);
    }
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("summaryDetailPane"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pane, qobject_cast<QScrollArea *>(pane) ? 1 : 0);
    if (!qobject_cast<QScrollArea *>(pane))
        layout->addStretch(1);
    pane = box;
    return pane;
}

QWidget *AIInsightsPage::_deleteButton(const QString &summaryId)
{
    QToolButton *button = buildSummaryDeleteButton(this);
    connect(button, &QToolButton::clicked, this, [this, summaryId] {
        fireAndForget(showSummaryDeleteConfirmation(this, _container, _router, summaryId),
                      QStringLiteral("AIInsightsPage.delete"));
    });
    return button;
}

QCoro::Task<void> AIInsightsPage::_handleManualSummaryTrigger(QString restaurantId)
{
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
        failure = std::current_exception();
    }
    if (failure) {
        if (alive)
            toast.showError(this, ZAppError::message(failure, ::tr(summaryTriggerFailed)));
        co_return;
    }
    if (!container.isDisposed()) {
        container.invalidate(aiInsightsNotifierProvider);
        container.invalidate(currentWeeklySummaryStatusProvider);
    }
    if (!alive)
        co_return;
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
