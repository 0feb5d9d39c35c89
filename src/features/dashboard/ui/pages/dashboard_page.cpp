#include "features/dashboard/ui/pages/dashboard_page.h"

#include "features/dashboard/domain/dashboard_category_view_mode_notifier.h"
#include "features/dashboard/domain/dashboard_notifier.h"
#include "features/dashboard/domain/dashboard_period_notifier.h"
#include "features/dashboard/ui/locale/dashboard_strings.h"
#include "features/dashboard/ui/widgets/biggest_issue_card.h"
#include "features/dashboard/ui/widgets/category_overview_card.h"
#include "features/dashboard/ui/widgets/dashboard_update_banner.h"
#include "features/dashboard/ui/widgets/overview_card.h"
#include "features/dashboard/ui/widgets/rating_trend_section.h"
#include "features/dashboard/ui/widgets/recent_feedbacks_section.h"
#include "features/restaurant/domain/restaurant_list_notifier.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/app/after_paint.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/owner_guard.h"
#include "platform/layout/width_watcher.h"
#include "platform/state/watch.h"
#include "providers/data_providers.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/branded_app_bar.h"
#include "ui/widgets/button.h"
#include "ui/widgets/content_constraint.h"
#include "ui/widgets/error_state.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/layout_clearing.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/page_action.h"
#include "ui/widgets/skipped_rows_notice.h"
#include "ui/widgets/spinner.h"
#include "utils/app_error.h"
#include "utils/number_format.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr DashboardPeriod kPeriods[] = {DashboardPeriod::daily, DashboardPeriod::weekly, DashboardPeriod::monthly,
                                        DashboardPeriod::allTime};

QString periodLabel(DashboardPeriod period)
{
    switch (period) {
    case DashboardPeriod::daily:
        return ::tr(ZDashboardStrings::periodLast24h);
    case DashboardPeriod::weekly:
        return ::tr(ZDashboardStrings::periodLast7Days);
    case DashboardPeriod::monthly:
        return ::tr(ZDashboardStrings::periodLast30Days);
    case DashboardPeriod::allTime:
        return ::tr(ZDashboardStrings::periodAllTime);
    }
    return {};
}

QWidget *centredSpinner(const char *objectName, QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QString::fromLatin1(objectName));
    auto *layout = new QVBoxLayout(page);
    auto *spinner = new ZSpinner(32, 3.0, page);
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    return page;
}

// The period chips and the refresh button: on one row when there is room for it, wrapped below that.
class ChipRow : public QWidget {
public:
    using QWidget::QWidget;

    QSize sizeHint() const override
    {
        const auto *flow = static_cast<const ZFlowLayout *>(layout());
        int width = 0;
        int height = 0;
        for (int i = 0; i < flow->count(); ++i) {
            const QSize hint = flow->itemAt(i)->sizeHint();
            width += hint.width() + (i > 0 ? flow->horizontalSpacing() : 0);
            height = std::max(height, hint.height());
        }
        return {width, height};
    }
};

constexpr int kHeaderGap = 16;

// The header's title and chips: at the two ends of one row when both fit side by side, else each in a run of its
// own, the chips below the title, both at the start. Without a title (the narrow layout) the chips start the row.
class HeaderRow : public QWidget {
public:
    explicit HeaderRow(QWidget *parent) : QWidget(parent), _layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
    {
        _layout->setContentsMargins(0, 0, 0, 0);
        _layout->setSpacing(kHeaderGap);
    }

    void setParts(QWidget *title, QWidget *chips)
    {
        _title = title;
        _chips = chips;
        arrange();
    }

    // Places the parts again for the current width, texts and title visibility.
    void arrange()
    {
        if (!_title || !_chips)
            return;
        const bool titled = !_title->isHidden();
        const bool sideBySide =
            titled && width() >= _title->sizeHint().width() + kHeaderGap + _chips->sizeHint().width();
        const int arrangement = titled ? (sideBySide ? 2 : 1) : 0;
        if (arrangement == _arrangement)
            return;
        _arrangement = arrangement;
        while (_layout->count() > 0)
            delete _layout->takeAt(0);
        _layout->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        if (sideBySide) {
            _layout->addWidget(_title, 0, Qt::AlignVCenter);
            _layout->addStretch(1);
            _layout->addWidget(_chips, 0, Qt::AlignVCenter);
        } else {
            if (titled)
                _layout->addWidget(_title, 0, Qt::AlignLeft);
            _layout->addWidget(_chips);
        }
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        arrange();
    }

private:
    QBoxLayout *_layout;
    QPointer<QWidget> _title;
    QPointer<QWidget> _chips;
    int _arrangement = -1;
};

// A column that keeps `widget` at its own height at the top of a row whose other parts may be taller.
QVBoxLayout *topAligned(QWidget *widget)
{
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(widget);
    column->addStretch(1);
    return column;
}

} // namespace

DashboardPage::DashboardPage(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent)
    : QWidget(parent), _container(container), _router(router), _pages(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("dashboardPage"));
    _restaurantSpinner = centredSpinner("dashboardRestaurantSpinner", this);
    _restaurantErrorPage = new QWidget(this);
    _restaurantErrorPage->setObjectName(QStringLiteral("dashboardRestaurantError"));
    // Each error view is made once; another failure changes its message.
    _restaurantError = new ZErrorState([] { return ::tr(ZDashboardStrings::couldNotLoadRestaurant); },
                                       [] { return QString(); }, [] { return QStringLiteral("Try Again"); },
                                       [this] {
                                           _container.invalidate(restaurantListProvider);
                                           _container.retry(restaurantNotifierProvider);
                                       });
    (new QVBoxLayout(_restaurantErrorPage))
        ->addWidget(new ZContentConstraint(_restaurantError, ZContentConstraint::kMainPageWidth));
    _blank = new QWidget(this);
    _blank->setObjectName(QStringLiteral("dashboardBlank"));
    _statsPage = new QWidget(this);
    _statsColumn = new QVBoxLayout(_statsPage);
    _statsColumn->setContentsMargins(0, 0, 0, 0);
    _statsColumn->setSpacing(0);
    auto *statsHost = new QWidget(_statsPage);
    _statsStack = new QStackedLayout(statsHost);
    _statsSpinner = centredSpinner("dashboardStatsSpinner", statsHost);
    _statsErrorHost = new QWidget(statsHost);
    _statsErrorHost->setObjectName(QStringLiteral("dashboardStatsError"));
    _statsError = new ZErrorState([] { return ::tr(ZDashboardStrings::couldNotLoadDashboard); },
                                  [] { return QString(); }, [] { return QStringLiteral("Try Again"); },
                                  [this] {
                                      // The error view itself shows what comes of it.
                                      fireAndForget(refreshDashboard(false), QStringLiteral("DashboardPage.retry"));
                                  });
    (new QVBoxLayout(_statsErrorHost))
        ->addWidget(new ZContentConstraint(_statsError, ZContentConstraint::kMainPageWidth));
    _scroll = new QScrollArea(statsHost);
    _scroll->setObjectName(QStringLiteral("dashboardScroll"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _content = new QWidget;
    _content->setObjectName(QStringLiteral("dashboardContent"));
    _contentColumn = new QVBoxLayout(_content);
    _contentColumn->setSpacing(24);
    auto *constraint = new ZContentConstraint(_content, ZContentConstraint::kMainPageWidth);
    _scroll->setWidget(constraint);
    // The shell's background shows through.
    _scroll->viewport()->setAutoFillBackground(false);
    constraint->setAutoFillBackground(false);
    _statsStack->addWidget(_statsSpinner);
    _statsStack->addWidget(_statsErrorHost);
    _statsStack->addWidget(_scroll);
    _statsColumn->addWidget(statsHost, 1);
    for (QWidget *page : {_restaurantSpinner, _restaurantErrorPage, _blank, _statsPage})
        _pages->addWidget(page);

    // The content (header, cards, sections) stands behind the spinners until the first statistics arrive: it is
    // made while they load, once the frame with their spinner is out (their request has gone by then), or when they
    // are shown, whichever comes first.
    ZAfterPaint::run(_statsSpinner->findChild<ZSpinner *>(), QStringLiteral("DashboardPage content"),
                     [this] { ensureContent(); });
    // The desktop's stand-ins for pulling the page down.
    auto *shortcut = new QShortcut(QKeySequence::Refresh, this);
    connect(shortcut, &QShortcut::activated, this, [this] { startRefresh(); });
    // The metric cards' columns follow the width left for the content, which a scroll bar changes as well.
    _content->installEventFilter(this);
    new ZWidthWatcher(this, [this] { applyLayout(); });

    ZLocaleState::bindTexts(this, [this] { applyTexts(); });
    zWatch(this, _container, restaurantNotifierProvider,
           [this](const ZAsyncValue<std::optional<RestaurantModel>> &state) { showRestaurant(state); });
    zWatch(this, _container, dashboardNotifierProvider, [this](const ZAsyncValue<DashboardStats> &state) {
        _stats = state;
        showStats(state);
    });
    zWatch(this, _container, dashboardPeriodProvider, [this](DashboardPeriod) { applyChips(); });
    zWatch(this, _container, dashboardCategoryViewModeProvider, [this](DashboardCategoryViewMode mode) {
        if (_shown)
            _categories->setData(*_shown, mode);
    });
    applyLayout();
}

QList<QPushButton *> DashboardPage::periodChips()
{
    ensureContent();
    return _chips;
}

QList<OverviewCard *> DashboardPage::overviewCards()
{
    ensureContent();
    return _metrics;
}

BiggestIssueCard *DashboardPage::biggestIssueCard()
{
    ensureContent();
    return _issue;
}

RatingTrendSection *DashboardPage::ratingTrend()
{
    ensureContent();
    return _trend;
}

CategoryOverviewCard *DashboardPage::categoryCard()
{
    ensureContent();
    return _categories;
}

RecentFeedbacksSection *DashboardPage::recentFeedbacks()
{
    ensureContent();
    return _recent;
}

void DashboardPage::ensureContent()
{
    if (_header)
        return;
    buildContent();
    applyTexts();
    _layoutBuilt = false;
    applyLayout();
    // Styled now, not when the statistics first show it.
    _content->ensurePolished();
}

void DashboardPage::buildContent()
{
    auto *header = new HeaderRow(_content);
    _header = header;
    _header->setObjectName(QStringLiteral("dashboardHeader"));
    _title = new QLabel(_header);
    _title->setObjectName(QStringLiteral("dashboardTitle"));
    _title->setTextFormat(Qt::PlainText);
    ZStyleVariant::setProperty(_title, ZStyleVariant::textStyleProperty, "headlineSmall");
    ZStyleVariant::setProperty(_title, ZStyleVariant::emphasisProperty, "bold");
    auto *chips = new ChipRow(_header);
    chips->setObjectName(QStringLiteral("dashboardChips"));
    auto *chipFlow = new ZFlowLayout(chips, 10, 10);
    chipFlow->setContentsMargins(0, 0, 0, 0);
    for (const DashboardPeriod period : kPeriods) {
        auto *chip = new QPushButton(chips);
        chip->setObjectName(QStringLiteral("dashboardPeriodChip"));
        ZStyleVariant::set(chip, ZStyleVariant::periodChip);
        chip->setProperty("period", dashboardPeriodName(period));
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this,
                [this, period] { _container.readNotifier(dashboardNotifierProvider)->changePeriod(period); });
        chipFlow->addWidget(chip);
        _chips.append(chip);
    }
    _refresh = new ZButton(QString(), ZButton::Variant::outlined, chips);
    _refresh->setObjectName(QStringLiteral("dashboardRefreshButton"));
    // The button reloads quietly: a failed reload shows in the page's own states; F5 (the pull) says so too.
    connect(_refresh, &QPushButton::clicked, this,
            [this] { fireAndForget(refreshDashboard(false), QStringLiteral("DashboardPage.refresh")); });
    chipFlow->addWidget(_refresh);
    header->setParts(_title, chips);

    _banner = new DashboardUpdateBanner(_container, _content);
    _skippedNotice = new ZSkippedRowsNotice(_content);
    _skippedNotice->setContentsMargins(0, 8, 0, 0);
    for (int i = 0; i < 2; ++i) {
        auto *card = new OverviewCard(_content);
        _metrics.append(card);
    }
    _issue = new BiggestIssueCard(_container, _router, _content);
    _trend = new RatingTrendSection(_container, _content);
    _categories = new CategoryOverviewCard(
        [this](DashboardCategoryViewMode mode) {
            _container.readNotifier(dashboardCategoryViewModeProvider)->setState(mode);
        },
        _content);
    _recent = new RecentFeedbacksSection(_container, _router, _content);
}

bool DashboardPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _content && event->type() == QEvent::Resize)
        applyMetricColumns();
    return QWidget::eventFilter(watched, event);
}

void DashboardPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    applyLayout();
}

void DashboardPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (window() == this)
        applyLayout();
}

void DashboardPage::applyLayout()
{
    const bool wide = ZWidthWatcher::isWide(this);
    if (wide == _wide && _layoutBuilt)
        return;
    _wide = wide;
    showAppBar();
    // Without its content the page arranges it when it is made.
    if (!_header)
        return;
    _layoutBuilt = true;
    _title->setVisible(wide);
    static_cast<HeaderRow *>(_header)->arrange();
    _contentColumn->setContentsMargins(0, wide ? 28 : 16, 0, 24);
    zClearLayout(_contentColumn, ZLayoutWidgets::keep);
    _contentColumn->addWidget(_header);
    // The banner sits directly below the header.
    auto *headerBlock = new QVBoxLayout;
    headerBlock->setSpacing(0);
    _contentColumn->removeWidget(_header);
    headerBlock->addWidget(_header);
    headerBlock->addWidget(_banner);
    headerBlock->addWidget(_skippedNotice);
    _contentColumn->addLayout(headerBlock);
    if (wide) {
        auto *hero = new QHBoxLayout;
        hero->setSpacing(16);
        // The card's own column keeps it at the top; an alignment here would cut it to its width-free height.
        hero->addWidget(_issue, 3);
        auto *metrics = new QVBoxLayout;
        metrics->setSpacing(16);
        for (OverviewCard *card : _metrics) {
            card->setCompact(false);
            metrics->addWidget(card);
        }
        metrics->addStretch(1);
        hero->addLayout(metrics, 2);
        _contentColumn->addLayout(hero);
        // Aligned at the top: the shorter card keeps its own height.
        auto *insights = new QHBoxLayout;
        insights->setSpacing(16);
        insights->addLayout(topAligned(_trend), 3);
        insights->addLayout(topAligned(_categories), 2);
        _contentColumn->addLayout(insights);
    } else {
        auto *grid = new QGridLayout;
        grid->setObjectName(QStringLiteral("dashboardMetricGrid"));
        grid->setSpacing(16);
        _contentColumn->addLayout(grid);
        _contentColumn->addWidget(_issue);
        auto *insights = new QVBoxLayout;
        insights->setSpacing(24);
        insights->addWidget(_trend);
        insights->addWidget(_categories);
        _contentColumn->addLayout(insights);
    }
    _recent->setWide(wide);
    _contentColumn->addWidget(_recent);
    _contentColumn->addStretch(1);
    _twoMetricColumns.reset();
    applyMetricColumns();
}

void DashboardPage::applyMetricColumns()
{
    if (_wide)
        return;
    QGridLayout *grid = _content->findChild<QGridLayout *>(QStringLiteral("dashboardMetricGrid"));
    if (!grid)
        return;
    const bool twoColumns = _content->width() >= kTwoMetricColumnsFrom;
    if (_twoMetricColumns == twoColumns)
        return;
    _twoMetricColumns = twoColumns;
    for (OverviewCard *card : _metrics) {
        grid->removeWidget(card);
        card->setCompact(true);
    }
    if (twoColumns) {
        grid->addWidget(_metrics[0], 0, 0);
        grid->addWidget(_metrics[1], 0, 1);
    } else {
        grid->addWidget(_metrics[0], 0, 0);
        grid->addWidget(_metrics[1], 1, 0);
    }
}

void DashboardPage::applyTexts()
{
    if (!_header)
        return;
    _title->setText(::tr(ZDashboardStrings::dashboardOverviewTitle));
    _refresh->setText(::tr(ZGeneralStrings::refresh));
    _refresh->setIcon(ZIcons::icon(QStringLiteral("refresh"), ZColors::primary(this)));
    for (int i = 0; i < _chips.size(); ++i)
        _chips[i]->setText(periodLabel(kPeriods[i]));
    static_cast<HeaderRow *>(_header)->arrange();
    // The cards below make their own texts and tints; the app bar's title and icons follow by themselves.
    applyChips();
    if (_shown)
        applyMetrics(*_shown);
}

void DashboardPage::showAppBar()
{
    // The narrow layout's app bar is made the first time the page is narrow, then shown or hidden; its title and
    // icons follow a switch by themselves.
    if (!_appBar && !_wide) {
        _appBar = buildBrandedAppBar([] { return ::tr(ZDashboardStrings::dashboardTitle); });
        _statsColumn->insertWidget(0, _appBar);
    }
    if (_appBar)
        _appBar->setVisible(!_wide);
}

void DashboardPage::applyChips()
{
    const DashboardPeriod selected = _container.read(dashboardPeriodProvider);
    for (int i = 0; i < _chips.size(); ++i) {
        const bool isSelected = kPeriods[i] == selected;
        ZStyleVariant::setProperty(_chips[i], ZStyleVariant::selectedProperty, isSelected);
    }
}

void DashboardPage::showRestaurant(const ZAsyncValue<std::optional<RestaurantModel>> &state)
{
    if (state.isLoading()) {
        _sawRestaurantLoading = true;
        leaveContent();
        _pages->setCurrentWidget(_restaurantSpinner);
        return;
    }
    if (state.hasError()) {
        leaveContent();
        _restaurantError->setMessage(ZErrorState::loadMessage(state.error()));
        _pages->setCurrentWidget(_restaurantErrorPage);
        return;
    }
    const std::optional<RestaurantModel> *restaurant = state.valueOrNull();
    if (!restaurant || !*restaurant) {
        leaveContent();
        _restaurantId.reset();
        _pages->setCurrentWidget(_blank);
        return;
    }
    const bool sameRestaurant = _restaurantId == (*restaurant)->id() && _pages->currentWidget() == _statsPage;
    if (sameRestaurant)
        return; // the statistics follow through their own watch
    if (_restaurantId != (*restaurant)->id()) {
        // Another restaurant: nothing of the previous one stays on screen, and statistics published before the
        // statistics began to load again for it are the previous restaurant's.
        // Statistics built before a restaurant this page saw arrive are rebuilt for it, as they watch it: until
        // that rebuild starts, the ones published before are the previous restaurant's (or none's).
        const bool rebuildFollows = _restaurantId.has_value() || _sawRestaurantLoading;
        _statsOfPreviousRestaurant = rebuildFollows && _stats && _stats->isData();
        _restaurantId = (*restaurant)->id();
        leaveContent();
        _showingStatsError = false;
    }
    _pages->setCurrentWidget(_statsPage);
    // The statistics as last published: reading them here could land inside their own build, which watches the
    // restaurant.
    if (_stats)
        showStats(*_stats);
}

void DashboardPage::showStats(const ZAsyncValue<DashboardStats> &state)
{
    // Any state but data is a build that began after the restaurant changed, also while another page part shows.
    if (!state.isData())
        _statsOfPreviousRestaurant = false;
    if (!_restaurantId || _pages->currentWidget() != _statsPage)
        return;
    if (_statsOfPreviousRestaurant) {
        leaveContent();
        _statsStack->setCurrentWidget(_statsSpinner);
        return;
    }
    if (state.isLoading()) {
        if (_showingStatsError)
            return; // a retry from the error view keeps it until its result arrives
        if (!state.hasError() && state.hasValue() && _shown)
            return; // a refresh or period change: the content stays until the new statistics arrive
        leaveContent();
        _statsStack->setCurrentWidget(_statsSpinner);
        return;
    }
    if (state.hasError()) {
        leaveContent();
        _showingStatsError = true;
        _statsError->setMessage(ZErrorState::loadMessage(state.error()));
        _statsStack->setCurrentWidget(_statsErrorHost);
        return;
    }
    _showingStatsError = false;
    showContent(state.value());
}

void DashboardPage::leaveContent()
{
    // Nothing of the content stays behind the spinner or error view: the issue card lets its theme request go.
    _shown.reset();
    if (_issue)
        _issue->clear();
}

void DashboardPage::startRefresh()
{
    fireAndForget(refreshDashboard(true), QStringLiteral("DashboardPage.refreshDashboard"));
}

namespace {

QCoro::Task<void> refreshDashboardState(ZProviderContainer &container)
{
    QCoro::Task<void> refreshing = container.readNotifier(dashboardNotifierProvider)->refresh();
    co_await std::move(refreshing);
}

} // namespace

QCoro::Task<void> DashboardPage::refreshDashboard(bool tellFailure)
{
    ZProviderContainer &container = _container;
    QCoro::Task<void> refreshing = refreshDashboardState(container);
    if (!tellFailure) {
        try {
            co_await std::move(refreshing);
        } catch (...) {
            // Told by the dashboard's own error view.
        }
        co_return;
    }
    auto acting = runPageAction({.page = this,
                                 .container = &container,
                                 .reportContext = QStringLiteral("DashboardPage.refreshDashboard failed"),
                                 .fallback = ::tr(ZDashboardStrings::couldNotLoadDashboard),
                                 .isRead = true,
                                 .stillShown = [this] { return isVisible(); }},
                                std::move(refreshing));
    co_await std::move(acting);
}

void DashboardPage::showContent(const DashboardStats &stats)
{
    ensureContent();
    _shown = stats;
    // Filled before it is shown: rows made in a shown page lay out the whole window once for each of them.
    showViews(stats);
    _statsStack->setCurrentWidget(_scroll);
    // The sections read again for every statistics state shown, never for a resize, theme or locale change.
    _trend->load(*_restaurantId, stats.period);
    _recent->load(*_restaurantId);
}

void DashboardPage::showViews(const DashboardStats &stats)
{
    applyChips();
    applyMetrics(stats);
    // The figures count the rows that were read; the notice says how many were not.
    _skippedNotice->setCount(stats.skippedFeedbacks);
    _issue->setData(*_restaurantId, stats);
    _categories->setData(stats, _container.read(dashboardCategoryViewModeProvider));
}

void DashboardPage::applyMetrics(const DashboardStats &stats)
{
    _metrics[0]->setMetric({::tr(ZDashboardStrings::totalFeedbackMetric), QString::number(stats.totalFeedbacks),
                            QStringLiteral("feedback"), ZColors::primary(this),
                            ::tr(ZDashboardStrings::acrossSelectedPeriod)});
    _metrics[1]->setMetric({::tr(ZDashboardStrings::averageRatingMetric), formatDecimal(stats.averageRating, 1),
                            QStringLiteral("star_outline"), ZColors::star(), ::tr(ZDashboardStrings::outOfFiveStars)});
}

#include "moc_dashboard_page.cpp"
