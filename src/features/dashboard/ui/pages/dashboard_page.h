#pragma once

#include "features/dashboard/domain/dashboard_period.h"
#include "features/dashboard/domain/dashboard_stats.h"
#include "features/restaurant/domain/restaurant_model.h"
#include "platform/state/async_value.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class BiggestIssueCard;
class CategoryOverviewCard;
class OverviewCard;
class RatingTrendSection;
class RecentFeedbacksSection;
class ZButton;
class ZErrorState;
class ZProviderContainer;
class ZRouterEngine;
class ZSkippedRowsNotice;

// The owner's home page at "/": for the active restaurant and the chosen period the header with the period chips
// and the refresh button, the update banner, the two metrics, the biggest issue, the rating trend, the category
// overview and the five newest feedbacks. Wide from a window width of 960 (no app bar, a title in the header, the
// hero row and the insights row), narrow below (the branded app bar, everything stacked); content at most 1240 px.
// Full-page states: a spinner while the restaurant loads, its error view, a blank page without restaurant, a
// spinner while the statistics load for the first time (or a retry waits), their error view. A refresh or period
// change keeps the content until the new statistics arrive; the chips show the selected period. Object names:
// "dashboardPage", "dashboardRestaurantSpinner", "dashboardRestaurantError", "dashboardBlank",
// "dashboardStatsSpinner", "dashboardStatsError", "dashboardContent", "dashboardTitle", "dashboardPeriodChip"
// (property "period"), "dashboardRefreshButton".
class DashboardPage : public QWidget {
    Q_OBJECT
public:
    DashboardPage(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent = nullptr);

    bool isWide() const { return _wide; }
    // The parts of the content, made on first need: they stand behind the spinners until the first statistics.
    QList<QPushButton *> periodChips();
    QList<OverviewCard *> overviewCards();
    BiggestIssueCard *biggestIssueCard();
    RatingTrendSection *ratingTrend();
    CategoryOverviewCard *categoryCard();
    RecentFeedbacksSection *recentFeedbacks();
    // Whether the content has been made.
    bool hasContent() const { return _header != nullptr; }

    static constexpr int kTwoMetricColumnsFrom = 340;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showRestaurant(const ZAsyncValue<std::optional<RestaurantModel>> &state);
    void leaveContent();
    // The refresh of the button and of F5 (the desktop's pull-to-refresh): a failure is reported, then shown.
    void startRefresh();
    // Loads the statistics again and awaits the outcome; when `tellFailure`, a failure is reported and shown.
    QCoro::Task<void> refreshDashboard(bool tellFailure);
    void showStats(const ZAsyncValue<DashboardStats> &state);
    void showContent(const DashboardStats &stats);
    void showViews(const DashboardStats &stats);
    void applyMetrics(const DashboardStats &stats);
    void showAppBar();
    void applyLayout();
    void applyMetricColumns();
    void applyTexts();
    void applyChips();
    // Makes the content once, with its texts and arrangement.
    void ensureContent();
    void buildContent();

    ZProviderContainer &_container;
    ZRouterEngine &_router;
    bool _wide = false;
    bool _layoutBuilt = false;
    std::optional<QString> _restaurantId;
    std::optional<DashboardStats> _shown;
    std::optional<ZAsyncValue<DashboardStats>> _stats;
    bool _showingStatsError = false;
    // Set when the restaurant changed while statistics stood: they are the previous restaurant's until the statistics
    // begin to load again, whatever their values (two restaurants without feedback have equal ones).
    bool _statsOfPreviousRestaurant = false;
    bool _sawRestaurantLoading = false;
    std::optional<bool> _twoMetricColumns;

    QStackedLayout *_pages;
    QWidget *_restaurantSpinner;
    QWidget *_restaurantErrorPage;
    ZErrorState *_restaurantError;
    QWidget *_blank;
    QWidget *_statsPage;
    QVBoxLayout *_statsColumn;
    QWidget *_appBar = nullptr;
    QStackedLayout *_statsStack;
    QWidget *_statsSpinner;
    QWidget *_statsErrorHost;
    ZErrorState *_statsError;
    QScrollArea *_scroll;
    QWidget *_content;
    QVBoxLayout *_contentColumn;

    QLabel *_title = nullptr;
    QList<QPushButton *> _chips;
    ZButton *_refresh = nullptr;
    QWidget *_header = nullptr;
    QWidget *_banner = nullptr;
    ZSkippedRowsNotice *_skippedNotice = nullptr;
    QList<OverviewCard *> _metrics;
    BiggestIssueCard *_issue = nullptr;
    RatingTrendSection *_trend = nullptr;
    CategoryOverviewCard *_categories = nullptr;
    RecentFeedbacksSection *_recent = nullptr;
};
