#include "features/authentication/domain/auth_notifier.h"
#include "features/dashboard/domain/dashboard_notifier.h"
#include "features/feedback/domain/feedback_filters_notifier.h"
#include "features/feedback/domain/feedback_notifier.h"
#include "features/feedback/ui/pages/feedback_detail_page.h"
#include "features/feedback/ui/pages/feedback_feed_page.h"
#include "features/feedback/ui/widgets/delayed_loading_indicator.h"
#include "features/feedback/ui/widgets/feedback_card.h"
#include "features/feedback/ui/widgets/feedback_detail_view.h"
#include "features/feedback/ui/widgets/feedback_filter_header.h"
#include "features/feedback/ui/widgets/filter_chip.h"
#include "features/qr_codes/domain/qr_code_notifier.h"
#include "features/restaurant/domain/restaurant_list_notifier.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "features/restaurant/domain/selected_restaurant_id_notifier.h"
#include "platform/state/provider_container.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/text_field.h"

#include "support/app/routed_app_fixture.h"
#include "support/run_task.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

using test_support::Json;
using test_support::runTask;
using test_support::waitUntil;

namespace {

class FeedbackPagesTest : public test_support::RoutedAppTest {
protected:
    void SetUp() override
    {
        RoutedAppTest::SetUp();
        runTask(app->signIn(backend->demoEmail(), backend->demoPassword()));
        ASSERT_TRUE(
            waitUntil([&] { return app->container().read(authNotifierProvider) == ZAuthState::authenticated; }));
        ASSERT_TRUE(waitUntil([&] { return app->container().read(restaurantNotifierProvider).isData(); }));
    }
    // The feed page shown (a replaced one may still wait for its deletion).
    FeedbackFeedPage *feed() const
    {
        for (FeedbackFeedPage *page : window.findChildren<FeedbackFeedPage *>()) {
            if (page->isVisible())
                return page;
        }
        return nullptr;
    }
    QList<FeedbackCard *> cards() const
    {
        FeedbackFeedPage *page = feed();
        QList<FeedbackCard *> shown = page ? page->findChildren<FeedbackCard *>() : QList<FeedbackCard *>();
        // Cards of a replaced list may still wait for their deletion.
        shown.removeIf([](FeedbackCard *card) { return !card->isVisible(); });
        return shown;
    }
    // Opens the feed and waits for its first cards.
    void openFeed(const QString &location = QStringLiteral("/feedback"))
    {
        engine().go(location);
        ASSERT_TRUE(waitUntil([&] { return feed() && !cards().isEmpty(); })) << location.toStdString();
    }
    FeedbackFilterChip *chip(const QString &label) const
    {
        for (FeedbackFilterChip *chip : feed()->findChildren<FeedbackFilterChip *>()) {
            if (chip->text() == label && chip->isVisible())
                return chip;
        }
        return nullptr;
    }
    // The shown button of that name (a replaced header may still wait for its deletion).
    QPushButton *button(const QString &name) const
    {
        for (QPushButton *found : feed()->findChildren<QPushButton *>(name)) {
            if (found->isVisible())
                return found;
        }
        return nullptr;
    }
    void clickButton(const QString &name)
    {
        QPushButton *found = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (found = button(name)) != nullptr; })) << name.toStdString();
        QTest::mouseClick(found, Qt::LeftButton);
    }
    QString toggleText() const
    {
        QPushButton *toggle = button(QStringLiteral("feedbackFiltersToggle"));
        return toggle ? toggle->text() : QString();
    }
    template <typename T>
    static T *openDialog(const QString &name)
    {
        T *found = nullptr;
        waitUntil([&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == name && widget->isVisible())
                    found = qobject_cast<T *>(widget);
            }
            return found != nullptr;
        });
        return found;
    }
    void clickChip(const QString &label)
    {
        FeedbackFilterChip *found = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (found = chip(label)) != nullptr; })) << label.toStdString();
        QTest::mouseClick(found, Qt::LeftButton);
    }
    bool everyCard(const std::function<bool(const FeedbackModel &)> &test) const
    {
        const QList<FeedbackCard *> shown = cards();
        return !shown.isEmpty()
               && std::all_of(shown.begin(), shown.end(), [&](FeedbackCard *c) { return test(c->feedback()); });
    }
    // The text of the notice showing on the window now, or "".
    QString notice() const
    {
        QWidget *current = ZMessageToast::current(&window);
        QLabel *text = current ? current->findChild<QLabel *>(QStringLiteral("messageToastText")) : nullptr;
        return text ? text->text() : QString();
    }
    QString restaurantId() const { return (*app->container().read(restaurantNotifierProvider).valueOrNull())->id(); }
};

TEST_F(FeedbackPagesTest, TheWideFeedSelectsTheFirstFeedbackAndAClickSelectsAnother)
{
    openFeed();
    ASSERT_TRUE(feed()->isWide());
    QList<FeedbackCard *> shown = cards();
    ASSERT_GE(shown.size(), 2);
    EXPECT_TRUE(shown[0]->isSelected());
    ASSERT_TRUE(waitUntil([&] { return feed()->detailPane() && feed()->detailPane()->hasFeedback(); }));
    EXPECT_EQ(feed()->detailPane()->feedbackId(), shown[0]->feedback().id());
    const QString second = shown[1]->feedback().id();
    QTest::mouseClick(shown[1], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return engine().currentLocation() == QStringLiteral("/feedback?id=") + second; }));
    ASSERT_TRUE(
        waitUntil([&] { return feed() && feed()->detailPane() && feed()->detailPane()->feedbackId() == second; }));

    // Selecting another card further down keeps the open filter panel and the list where it was.
    clickButton(QStringLiteral("feedbackFiltersToggle"));
    ASSERT_TRUE(waitUntil(
        [&] { return feed()->filtersExpanded() && button(QStringLiteral("saveCurrentFeedbackFilterButton")); }));
    QScrollBar *bar = feed()->listScroll()->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 1200; }));
    bar->setValue(900);
    FeedbackCard *lower = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (FeedbackCard *card : cards()) {
            const QPoint top = card->mapTo(feed()->listScroll()->viewport(), QPoint(0, 0));
            if (top.y() > 0 && top.y() < 400)
                lower = card;
        }
        return lower != nullptr;
    }));
    const QString third = lower->feedback().id();
    QTest::mouseClick(lower, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(waitUntil([&] {
        return feed() && feed()->detailPane() && feed()->detailPane()->feedbackId() == third && feed()->listScroll()
               && feed()->listScroll()->verticalScrollBar()->value() == 900;
    }));
    EXPECT_TRUE(feed()->filtersExpanded());
    EXPECT_EQ(feed()->detailPane()->feedbackId(), third);
    EXPECT_EQ(feed()->listScroll()->verticalScrollBar()->value(), 900);
    EXPECT_EQ(engine().currentLocation(), QStringLiteral("/feedback?id=") + third);
}

TEST_F(FeedbackPagesTest, EachFilterKindNarrowsTheFeed)
{
    openFeed();
    clickButton(QStringLiteral("feedbackFiltersToggle"));
    clickChip(QStringLiteral("5"));
    ASSERT_TRUE(waitUntil([&] { return everyCard([](const FeedbackModel &f) { return f.rating() == 5; }); }));
    EXPECT_TRUE(waitUntil([&] { return toggleText() == QStringLiteral("Filters (1)"); }));
    clickChip(QStringLiteral("All"));
    clickChip(QStringLiteral("Food"));
    ASSERT_TRUE(waitUntil([&] {
        return everyCard(
            [](const FeedbackModel &f) { return f.relevantCategories().contains(FeedbackCategory::food); });
    }));
    clickChip(QStringLiteral("Negative only"));
    ASSERT_TRUE(waitUntil([&] {
        const auto filters = app->container().read(feedbackFiltersNotifierProvider);
        return filters.polarity() == FeedbackPolarityScope::negativeOnly && filters.category() == FeedbackFilter::food;
    }));
    clickChip(QStringLiteral("Last 7 days"));
    const qint64 weekAgo = ZInstant::nowUtc().microsecondsSinceEpoch() - qint64(604'800) * 1'000'000;
    ASSERT_TRUE(waitUntil([&] {
        return cards().isEmpty()
               || everyCard([&](const FeedbackModel &f) { return f.createdAt().microsecondsSinceEpoch() >= weekAgo; });
    }));
    const auto tables = app->container().read(qrCodeNotifierProvider);
    ASSERT_TRUE(tables.isData() && !tables.valueOrNull()->isEmpty());
    clickChip(tables.valueOrNull()->first().label());
    const QString tableId = tables.valueOrNull()->first().id();
    EXPECT_TRUE(waitUntil([&] { return app->container().read(feedbackFiltersNotifierProvider).tableId() == tableId; }));
}

TEST_F(FeedbackPagesTest, ScrollingToTheEndLoadsMore)
{
    openFeed();
    ASSERT_EQ(cards().size(), 20);
    QScrollBar *bar = feed()->listScroll()->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; }));
    bar->setValue(bar->maximum());
    EXPECT_TRUE(waitUntil([&] { return cards().size() == 40; }));
}

TEST_F(FeedbackPagesTest, F5AndTheRefreshButtonLoadTheFeedAndTheSavedFiltersAgain)
{
    openFeed();
    const QString feedPage = QStringLiteral("/rest/v1/rpc/feedback_feed_page");
    const QString presets = QStringLiteral("/rest/v1/restaurant_feedback_filter_presets");
    const auto reloaded = [&] {
        return !backend->requestLog(feedPage).empty() && !backend->requestLog(presets).empty();
    };
    backend->clearRequestLog();
    QTest::keyClick(feed(), Qt::Key_F5);
    EXPECT_TRUE(waitUntil(reloaded));
    backend->clearRequestLog();
    clickButton(QStringLiteral("feedbackRefreshButton"));
    EXPECT_TRUE(waitUntil(reloaded));
    // Also with the focus outside the feed, in the shell around it.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    backend->clearRequestLog();
    QTest::keyClick(&window, Qt::Key_F5);
    EXPECT_TRUE(waitUntil(reloaded));
}

TEST(FeedbackDelayedLoadingIndicator, ShowsItsSpinnerOnlyAfter300Milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    FeedbackDelayedLoadingIndicator indicator(QStringLiteral("feedbackFeedSpinner"));
    indicator.show();
    EXPECT_FALSE(indicator.isSpinnerVisible());
    ASSERT_TRUE(waitUntil([&] { return indicator.isSpinnerVisible(); }));
    EXPECT_GE(clock.elapsed(), FeedbackDelayedLoadingIndicator::delayMs);
    EXPECT_NE(indicator.findChild<QWidget *>(QStringLiteral("feedbackFeedSpinnerSpinner")), nullptr);
}

TEST_F(FeedbackPagesTest, ASavedFilterIsSavedAppliedAndDeleted)
{
    openFeed();
    clickButton(QStringLiteral("feedbackFiltersToggle"));
    clickChip(QStringLiteral("2"));
    clickButton(QStringLiteral("saveCurrentFeedbackFilterButton"));
    auto *dialog = openDialog<QDialog>(QStringLiteral("feedbackFilterNameDialog"));
    ASSERT_NE(dialog, nullptr);
    QLineEdit *edit = dialog->findChild<ZTextField *>(QStringLiteral("feedbackFilterNameField"))->lineEdit();
    EXPECT_TRUE(edit->text().startsWith(QStringLiteral("Filter ")));
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("  Two stars "));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("feedbackFilterNameSave")), Qt::LeftButton);
    QPushButton *apply = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QPushButton *b : feed()->findChildren<QPushButton *>(QStringLiteral("savedFeedbackFilterApply"))) {
            if (b->text() == QStringLiteral("Two stars") && b->isVisible())
                apply = b;
        }
        return apply != nullptr;
    }));
    clickChip(QStringLiteral("All"));
    ASSERT_TRUE(waitUntil(
        [&] { return app->container().read(feedbackFiltersNotifierProvider).rating() == FeedbackRatingScope::all; }));
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] {
        return app->container().read(feedbackFiltersNotifierProvider).rating() == FeedbackRatingScope::twoStars;
    }));

    QToolButton *remove = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        remove = nullptr;
        for (QToolButton *b : feed()->findChildren<QToolButton *>(QStringLiteral("savedFeedbackFilterDelete"))) {
            if (b->isVisible() && b->parentWidget()->findChild<QPushButton *>()->text() == QStringLiteral("Two stars"))
                remove = b;
        }
        return remove != nullptr;
    }));
    QTest::mouseClick(remove, Qt::LeftButton);
    auto *confirm = openDialog<QDialog>(QStringLiteral("confirmDialog"));
    ASSERT_NE(confirm, nullptr);
    QTest::mouseClick(confirm->findChild<QPushButton *>(QStringLiteral("deleteFeedbackFilterConfirmButton")),
                      Qt::LeftButton);
    // Gone from the panel and from the backend.
    EXPECT_TRUE(waitUntil([&] {
        const auto shown = feed()->findChildren<QPushButton *>(QStringLiteral("savedFeedbackFilterApply"));
        return std::none_of(shown.begin(), shown.end(),
                            [](QPushButton *b) { return b->isVisible() && b->text() == QStringLiteral("Two stars"); });
    }));
    EXPECT_TRUE(waitUntil([&] {
        const Json rows =
            backend
                ->serviceRest("GET", QStringLiteral(
                                         "/rest/v1/restaurant_feedback_filter_presets?select=name&name=eq.Two%20stars"))
                .json();
        return rows.is_array() && rows.empty();
    }));
}

TEST_F(FeedbackPagesTest, TheNarrowFeedOpensTheDetailPageAndDeletionRemovesTheFeedback)
{
    window.resize(420, 860);
    view->resize(420, 860);
    openFeed();
    ASSERT_TRUE(waitUntil([&] { return feed() && !feed()->isWide() && !cards().isEmpty(); }));
    const QString id = cards().first()->feedback().id();
    QTest::mouseClick(cards().first(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return engine().currentLocation() == QStringLiteral("/feedback/") + id; }));
    FeedbackDetailPage *page = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (page = window.findChild<FeedbackDetailPage *>()) && page->view()->hasFeedback(); }));
    QToolButton *remove = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (remove = page->findChild<QToolButton *>(QStringLiteral("feedbackDetailDeleteAction"))); }));
    QTest::mouseClick(remove, Qt::LeftButton);
    auto *confirm = openDialog<QDialog>(QStringLiteral("confirmDialog"));
    ASSERT_NE(confirm, nullptr);
    QTest::mouseClick(confirm->findChild<QPushButton *>(QStringLiteral("deleteFeedbackConfirmButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return engine().currentLocation() == QStringLiteral("/feedback"); }));
    ASSERT_TRUE(waitUntil([&] {
        const QList<FeedbackCard *> shown = cards();
        return !shown.isEmpty()
               && std::none_of(shown.begin(), shown.end(), [&](FeedbackCard *c) { return c->feedback().id() == id; });
    }));
    EXPECT_TRUE(backend->serviceRest("GET", QStringLiteral("/rest/v1/feedbacks?select=id&id=eq.") + id).json().empty());
}

TEST_F(FeedbackPagesTest, AGuestCommentWithMarkupIsShownLiterally)
{
    const Json rows = backend->insertRows(QStringLiteral("feedbacks"),
                                          Json::array({Json{{"restaurant_id", restaurantId().toStdString()},
                                                            {"rating", 3},
                                                            {"comment", "<b>bold</b> <img src=x>"},
                                                            {"created_at", "2099-01-01T00:00:00Z"}}}));
    ASSERT_EQ(rows.size(), 1u);
    openFeed();
    FeedbackCard *first = cards().first();
    ASSERT_EQ(first->feedback().comment(), QStringLiteral("<b>bold</b> <img src=x>"));
    ASSERT_NE(first->commentLabel(), nullptr);
    EXPECT_EQ(first->commentLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(first->commentLabel()->text(), QStringLiteral("<b>bold</b> <img src=x>"));
    ASSERT_TRUE(waitUntil([&] { return feed()->detailPane() && feed()->detailPane()->hasFeedback(); }));
    auto *comment = feed()->detailPane()->findChild<QLabel *>(QStringLiteral("feedbackDetailCommentText"));
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->textFormat(), Qt::PlainText);
}

TEST_F(FeedbackPagesTest, ALinkSetsTheFiltersItNamesAndKeepsTheOthers)
{
    struct Case {
        const char *query;
        FeedbackFilter category;
        FeedbackPolarityScope polarity;
        FeedbackPeriodScope period;
    };
    const Case cases[] = {
        {"?category=service&polarity=issues&period=7d", FeedbackFilter::service, FeedbackPolarityScope::issueEvidence,
         FeedbackPeriodScope::last7Days},
        {"?polarity=negative", FeedbackFilter::service, FeedbackPolarityScope::negativeOnly,
         FeedbackPeriodScope::last7Days},
        {"?category=food&period=24h", FeedbackFilter::food, FeedbackPolarityScope::negativeOnly,
         FeedbackPeriodScope::last24h},
        {"?polarity=sideways&period=forever", FeedbackFilter::food, FeedbackPolarityScope::all,
         FeedbackPeriodScope::all},
    };
    const auto filters = app->container().readNotifier(feedbackFiltersNotifierProvider);
    filters->setRating(FeedbackRatingScope::twoStars);
    for (const Case &c : cases) {
        engine().go(QStringLiteral("/feedback") + QString::fromLatin1(c.query));
        EXPECT_TRUE(waitUntil([&] {
            const FeedbackFiltersState state = app->container().read(feedbackFiltersNotifierProvider);
            return state.category() == c.category && state.polarity() == c.polarity && state.period() == c.period;
        })) << c.query;
        EXPECT_EQ(app->container().read(feedbackFiltersNotifierProvider).rating(), FeedbackRatingScope::twoStars)
            << c.query;
    }
    // A selection alone changes no filter and marks its card.
    ASSERT_TRUE(waitUntil([&] { return feed() && feed()->findChild<FeedbackFilterHeader *>(); }));
    filters->setCategory(FeedbackFilter::all);
    filters->setPolarity(FeedbackPolarityScope::all);
    filters->setPeriod(FeedbackPeriodScope::all);
    filters->setRating(FeedbackRatingScope::all);
    openFeed();
    const QString second = cards().at(1)->feedback().id();
    openFeed(QStringLiteral("/feedback?id=") + second);
    ASSERT_TRUE(waitUntil([&] { return cards().size() > 1 && cards().at(1)->isSelected(); }));
    EXPECT_FALSE(cards().at(0)->isSelected());
    EXPECT_EQ(app->container().read(feedbackFiltersNotifierProvider), FeedbackFiltersState());
}

TEST_F(FeedbackPagesTest, DeletingFromTheWidePaneRefreshesWhatCountedTheFeedback)
{
    openFeed();
    const QString id = cards().first()->feedback().id();
    int dashboardLoads = 0;
    const ZSubscription dashboard = app->container().listen(
        dashboardNotifierProvider, [&](const auto &, const auto &state) { dashboardLoads += state.isLoading(); },
        ZListenOptions{.fireImmediately = false});
    ASSERT_TRUE(waitUntil([&] { return feed()->detailPane() && feed()->detailPane()->hasFeedback(); }));
    QToolButton *remove = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (remove = feed()->detailPane()->findChild<QToolButton *>(QStringLiteral("feedbackDeleteButton")));
    }));
    QTest::mouseClick(remove, Qt::LeftButton);
    auto *confirm = openDialog<QDialog>(QStringLiteral("confirmDialog"));
    ASSERT_NE(confirm, nullptr);
    QTest::mouseClick(confirm->findChild<QPushButton *>(QStringLiteral("deleteFeedbackConfirmButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notice() == QStringLiteral("Feedback deleted"); }));
    ASSERT_TRUE(waitUntil([&] {
        const QList<FeedbackCard *> shown = cards();
        return engine().currentLocation() == QStringLiteral("/feedback") && !shown.isEmpty()
               && std::none_of(shown.begin(), shown.end(), [&](FeedbackCard *c) { return c->feedback().id() == id; });
    }));
    EXPECT_TRUE(cards().first()->isSelected());
    EXPECT_GE(dashboardLoads, 1);
}

TEST_F(FeedbackPagesTest, ATableFilterWhoseTableIsGoneIsClearedWhenTheFeedShows)
{
    ASSERT_TRUE(waitUntil([&] { return app->container().read(qrCodeNotifierProvider).isData(); }));
    app->container().readNotifier(feedbackFiltersNotifierProvider)->setTableId(QStringLiteral("no-such-table"));
    engine().go(QStringLiteral("/feedback"));
    EXPECT_TRUE(waitUntil([&] { return !app->container().read(feedbackFiltersNotifierProvider).tableId(); }));
    EXPECT_TRUE(waitUntil([&] { return notice() == QStringLiteral("The saved table no longer exists."); }));
}

TEST_F(FeedbackPagesTest, ARestaurantSwitchDropsThePreviousRestaurantsSelection)
{
    const auto restaurants = app->container().read(restaurantListProvider);
    ASSERT_TRUE(restaurants.isData() && restaurants.valueOrNull()->size() >= 2);
    openFeed();
    const QString first = cards().first()->feedback().id();
    openFeed(QStringLiteral("/feedback?id=") + first);
    const QString other = restaurants.valueOrNull()->at(1).id() == restaurantId()
                              ? restaurants.valueOrNull()->at(0).id()
                              : restaurants.valueOrNull()->at(1).id();
    runTask(app->container().readNotifier(selectedRestaurantIdProvider)->select(other));
    ASSERT_TRUE(waitUntil([&] {
        const QList<FeedbackCard *> shown = cards();
        return !shown.isEmpty() && shown.first()->feedback().restaurantId() == other && feed()->detailPane()
               && feed()->detailPane()->feedbackId() == shown.first()->feedback().id();
    }));
    EXPECT_NE(feed()->detailPane()->feedbackId(), first);
}

} // namespace
