#include "features/ai_insights/domain/current_weekly_summary_status.h"
#include "features/ai_insights/ui/pages/ai_insights_page.h"
#include "features/ai_insights/ui/pages/summary_detail_page.h"
#include "features/ai_insights/ui/widgets/summary_delete_dialog.h"
#include "features/ai_insights/ui/widgets/summary_list_card.h"
#include "features/ai_insights/ui/widgets/summary_pill.h"
#include "platform/router/router_engine.h"
#include "ui/widgets/button.h"
#include "ui/widgets/message_toast.h"

#include "support/app/owner_fixture.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

using test_support::Json;
using test_support::waitUntil;

const QString kEmail = QStringLiteral("owner@example.test");

ZRouterEngine *plainRouter(QObject *owner)
{
    ZRouterConfig config;
    config.initialLocation = QStringLiteral("/insights");
    for (const char *path : {"/insights", "/insights/:id"})
        config.routes.emplace_back(ZRoute{QString::fromLatin1(path), [](const ZRouterState &) { return new QWidget; }});
    return new ZRouterEngine(std::move(config), owner);
}

// A signed-in owner with a restaurant, and the insights pages in a window of their own.
class AIInsightsPageTest : public test_support::OwnerFixture {
protected:
    void SetUp() override
    {
        OwnerFixture::SetUp();
        ownerId = createOwner(kEmail);
        restaurantId = insertRestaurant(ownerId, QStringLiteral("Bistro"));
        app = &start();
        signIn(*app, kEmail);
        router = plainRouter(&window);
        router->start();
    }

    void TearDown() override
    {
        delete ZMessageToast::current(&window);
        delete page;
        OwnerFixture::TearDown();
    }

    QString insertSummary(const QString &restaurant, const char *start, const char *end, const char *text)
    {
        const Json rows = backend.insertRows(
            QStringLiteral("ai_summaries"),
            Json::array(
                {Json{{"restaurant_id", restaurant.toStdString()},
                      {"period_type", "weekly"},
                      {"period_start", start},
                      {"period_end", end},
                      {"summary_text", text},
                      {"avg_rating", 3},
                      {"feedback_count", 1},
                      {"highlights", Json::array({Json{{"summary", "Slow at lunch"}, {"category", "service"}}})},
                      {"topics", Json::array({Json{{"label", "Lunch rush"}, {"mention_count", 2}}})}}}));
        return rows.empty() ? QString() : QString::fromStdString(rows[0]["id"].get<std::string>());
    }

    void open(QWidget *shown, QSize size)
    {
        page = shown;
        page->setParent(&window);
        window.resize(size);
        page->resize(size);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    template <typename T = QWidget>
    T *find(const char *name) const
    {
        return page->findChild<T *>(QString::fromLatin1(name));
    }
    template <typename T = QWidget>
    QList<T *> all(const char *name) const
    {
        QList<T *> visible;
        for (T *widget : page->findChildren<T *>(QString::fromLatin1(name))) {
            if (widget->isVisibleTo(page))
                visible << widget;
        }
        return visible;
    }
    bool shows(const char *name) const { return !all(name).isEmpty(); }

    QString toastText() const
    {
        QWidget *toast = ZMessageToast::current(&window);
        QStringList texts;
        if (toast) {
            for (QLabel *label : toast->findChildren<QLabel *>())
                texts << label->text();
        }
        return texts.join(u' ');
    }

    SummaryDeleteDialog *dialog() const
    {
        for (SummaryDeleteDialog *open : window.findChildren<SummaryDeleteDialog *>()) {
            if (open->isVisible())
                return open;
        }
        return nullptr;
    }

    QString ownerId;
    QString restaurantId;
    test_support::AppContainer *app = nullptr;
    QWidget window;
    ZRouterEngine *router = nullptr;
    QPointer<QWidget> page;
};

TEST_F(AIInsightsPageTest, AGenerationThroughTheButtonShowsTheNewSummary)
{
    backend.insertRows(
        QStringLiteral("feedbacks"),
        Json::array({Json{{"restaurant_id", restaurantId.toStdString()}, {"rating", 2}, {"comment", "Cold soup"}},
                     Json{{"restaurant_id", restaurantId.toStdString()}, {"rating", 5}}}));
    open(new AIInsightsPage(app->container(), *router, std::nullopt, true), QSize(1280, 800));
    ASSERT_TRUE(waitUntil([&] { return shows("noInsightsCard") && shows("nextSummaryBanner"); }));
    EXPECT_TRUE(shows("insightsHeading"));
    ZButton *button = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        button = find<ZButton>("generateSummaryButton");
        return button && button->isEnabled() && find<QLabel>("currentAnalysisPeriod");
    }));
    EXPECT_EQ(button->text(), QStringLiteral("Analyze current week"));
    EXPECT_TRUE(find<QLabel>("currentAnalysisPeriod")->text().startsWith(QStringLiteral("Analysis period: ")));
    EXPECT_TRUE(find<QLabel>("nextSummaryScheduleNote")->text().startsWith(QStringLiteral("Appears every ")));

    test_support::RouteInjection slow;
    slow.path = QStringLiteral("/functions/v1/summary-generate-weekly-trigger");
    slow.delayMs = 1500;
    slow.times = 1;
    backend.inject(slow);
    QTest::mouseClick(button, Qt::LeftButton);
    // While it runs the button says so and cannot be pressed again.
    ASSERT_TRUE(waitUntil([&] {
        button = find<ZButton>("generateSummaryButton");
        return button && button->text() == QStringLiteral("Analyzing...") && !button->isEnabled()
               && find("generateSummarySpinner");
    }));
    ASSERT_TRUE(waitUntil([&] { return toastText() == QStringLiteral("The current week was analyzed."); }));
    ASSERT_TRUE(
        waitUntil([&] { return all<SummaryListCard>("summaryListCard").size() >= 1 && shows("summaryDetailView"); }));
    const QList<SummaryListCard *> cards = all<SummaryListCard>("summaryListCard");
    EXPECT_EQ(cards.first()->summary().periodType, QStringLiteral("current_weekly"));
    EXPECT_TRUE(cards.first()->isSelected());
    // An up-to-date summary of the current week needs no button.
    EXPECT_TRUE(waitUntil([&] { return !find("generateSummaryButton"); }));

    // One more feedback makes it stale.
    backend.insertRows(QStringLiteral("feedbacks"),
                       Json::array({Json{{"restaurant_id", restaurantId.toStdString()}, {"rating", 4}}}));
    app->container().invalidate(currentWeeklySummaryStatusProvider);
    ASSERT_TRUE(waitUntil([&] {
        button = find<ZButton>("generateSummaryButton");
        return button && button->text() == QStringLiteral("Re-analyze current week");
    }));
}

TEST_F(AIInsightsPageTest, DeletionAsksFirstThenRefreshesTheList)
{
    const QString older = insertSummary(restaurantId, "2025-12-29", "2026-01-04", "Older week");
    const QString newer = insertSummary(restaurantId, "2026-01-05", "2026-01-11", "Newer week");
    router->go(QStringLiteral("/insights/") + older);
    open(new AIInsightsPage(app->container(), *router, older, true), QSize(1280, 800));
    ASSERT_TRUE(
        waitUntil([&] { return all<SummaryListCard>("summaryListCard").size() == 2 && shows("summaryDetailView"); }));
    const QList<SummaryListCard *> cards = all<SummaryListCard>("summaryListCard");
    EXPECT_EQ(cards[0]->summary().id, newer);
    EXPECT_FALSE(cards[0]->isSelected());
    EXPECT_TRUE(cards[1]->isSelected());
    EXPECT_EQ(find<QLabel>("summaryText")->text(), QStringLiteral("Older week"));
    QStringList chips;
    for (SummaryPill *chip : all<SummaryPill>("summaryMetaChip"))
        chips << chip->text();
    EXPECT_EQ(chips.mid(0, 2), (QStringList{QStringLiteral("3.0 avg"), QStringLiteral("1 feedbacks")}));
    EXPECT_EQ(find<SummaryPill>("summaryCategoryTag")->text(), QStringLiteral("Service"));
    EXPECT_EQ(find<SummaryPill>("summarySeverityBadge")->text(), QStringLiteral("Medium"));

    // Cancelled: nothing happens.
    QTest::mouseClick(find<QToolButton>("deleteSummaryButton"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog() && dialog()->isVisible(); }));
    QTest::mouseClick(dialog()->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !dialog(); }));
    EXPECT_EQ(rows(QStringLiteral("/rest/v1/ai_summaries?select=id&id=eq.") + older).size(), 1u);
    EXPECT_TRUE(toastText().isEmpty());

    QTest::mouseClick(find<QToolButton>("deleteSummaryButton"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog() && dialog()->isVisible(); }));
    QTest::mouseClick(dialog()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return toastText() == QStringLiteral("Summary deleted"); }));
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/insights"));
    EXPECT_TRUE(rows(QStringLiteral("/rest/v1/ai_summaries?select=id&id=eq.") + older).empty());
    // The list no longer holds it, even on the page that stays shown.
    EXPECT_TRUE(waitUntil([&] { return all<SummaryListCard>("summaryListCard").size() == 1; }));
}

TEST_F(AIInsightsPageTest, AnotherOwnersSummaryIsNotFound)
{
    const QString own = insertSummary(restaurantId, "2026-01-05", "2026-01-11", "Own week");
    const QString mallory = createOwner(QStringLiteral("mallory@example.test"));
    const QString foreign = insertSummary(insertRestaurant(mallory, QStringLiteral("Mallory's")), "2026-01-05",
                                          "2026-01-11", "Secret week");

    open(new AIInsightsPage(app->container(), *router, foreign, true), QSize(1280, 800));
    ASSERT_TRUE(
        waitUntil([&] { return shows("summaryNotFoundCard") && all<SummaryListCard>("summaryListCard").size() == 1; }));
    EXPECT_FALSE(all<SummaryListCard>("summaryListCard").first()->isSelected());
    EXPECT_FALSE(shows("deleteSummaryButton"));
    delete page;

    open(new SummaryDetailPage(app->container(), *router, foreign), QSize(420, 860));
    ASSERT_TRUE(waitUntil([&] { return shows("summaryNotFoundCard"); }));
    EXPECT_FALSE(shows("deleteSummaryButton"));
    EXPECT_FALSE(shows("summaryDetailView"));
    delete page;

    // The narrow page of an own summary shows it with its delete button; back leads to the list.
    open(new SummaryDetailPage(app->container(), *router, own), QSize(420, 860));
    ASSERT_TRUE(waitUntil([&] { return shows("summaryDetailView") && shows("deleteSummaryButton"); }));
    EXPECT_EQ(find<QLabel>("summaryText")->text(), QStringLiteral("Own week"));
    QTest::mouseClick(find<QToolButton>("appBarBackButton"), Qt::LeftButton);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/insights"));
}

} // namespace
