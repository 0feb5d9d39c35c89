/*
 * Feeds hand-made statistics to the card for the weakest feedback category and reads the result
 * back from its child widgets by object name. The fixture signs in against the test backend, waits
 * for the restaurant and then builds the card. From there setData is the input, while labels, the
 * backend's request log and the router's location are the outputs. The tests cover the fallback
 * without a request, the generated theme and the button's navigation.
 */
#include "features/dashboard/ui/widgets/biggest_issue_card.h"

#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/router/router_engine.h"
#include "platform/time/instant.h"

#include "support/app/routed_app_fixture.h"
#include "support/click.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using test_support::runTask;
using test_support::waitUntil;

namespace {

const QString kThemeFunctionPath = QStringLiteral("/functions/v1/dashboard-issue-theme");

// The card on its own over the application's container, signed in as the demo owner, with statistics made by hand.
class BiggestIssueCardTest : public test_support::RoutedAppTest {
protected:
    // The base fixture comes first because it provides the app, backend and engine used here. A
    // failed wait ends SetUp with card still null; GoogleTest then skips the test body but still
    // runs TearDown, where resetting a null pointer does nothing.
    void SetUp() override
    {
        RoutedAppTest::SetUp();
        runTask(app->signIn(backend->demoEmail(), backend->demoPassword()));
        // Having data is not enough: the value is itself optional, and the id is read through it
        // right after.
        ASSERT_TRUE(waitUntil([&] {
            const auto state = app->container().read(restaurantNotifierProvider);
            return state.isData() && state.value().has_value();
        }));
        restaurant = app->container().read(restaurantNotifierProvider).value()->id();
        card = std::make_unique<BiggestIssueCard>(app->container(), engine());
        card->resize(560, 700);
        card->show();
    }
    void TearDown() override
    {
        // The card was built over the container and the router, so it goes before the base fixture
        // is torn down.
        card.reset();
        RoutedAppTest::TearDown();
    }

    // Statistics whose weakest category is service with `negativeSignals` signals and `quoteCount` evidences.
    static DashboardStats stats(int negativeSignals, int quoteCount, DashboardPeriod period = DashboardPeriod::weekly)
    {
        DashboardStats stats = DashboardStats::empty(period);
        ExpandedCategoryStat service;
        service.category = FeedbackCategory::service;
        service.signalCount = negativeSignals;
        service.negativeWeight = negativeSignals;
        service.negativeSignalCount = negativeSignals;
        for (int i = 0; i < quoteCount; ++i) {
            IssueEvidence evidence;
            evidence.feedbackId = QStringLiteral("f%1").arg(i);
            evidence.quote = QStringLiteral("Waited %1 minutes").arg(10 + i);
            // Cycles through 1, 2 and 3: five quotes get the ratings 1, 2, 3, 1, 2.
            evidence.rating = 1 + i % 3;
            // Equal weights make the quotes tie, so the expected order of 10, 11 and 12 minutes is
            // the order in which they are appended.
            evidence.weight = 0.9;
            // The day has a fixed leading zero, so quoteCount must stay at 9 or below; i = 9 would
            // give the day 010.
            evidence.createdAt = ZInstant::parse(QStringLiteral("2024-05-0%1T12:00:00Z").arg(i + 1));
            service.evidences.append(evidence);
        }
        stats.weakestCategories = {service};
        return stats;
    }
    // A missing label and an empty one both give an empty string, so the tests prove absence with
    // findChild and nullptr instead. Where several labels share a name, the first one found
    // counts.
    QString text(const char *name) const
    {
        auto *label = card->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }
    QStringList quotes() const
    {
        QStringList texts;
        for (QLabel *label : card->findChildren<QLabel *>(QStringLiteral("biggestIssueQuoteText")))
            texts.append(label->text());
        return texts;
    }
    // The theme requests of this card's category (the dashboard behind it asks for its own).
    size_t themeRequests() const
    {
        size_t count = 0;
        // Matches the raw body text, so it relies on JSON without a space after the colon.
        for (const auto &entry : backend->requestLog(kThemeFunctionPath))
            count += entry["body"].get<std::string>().find("\"category\":\"service\"") != std::string::npos ? 1 : 0;
        return count;
    }

    QString restaurant;
    std::unique_ptr<BiggestIssueCard> card;
};

TEST_F(BiggestIssueCardTest, BelowThreeSignalsShowsTheFallbackAtOnceAndAsksNothing)
{
    // Drops what signing in and loading had already requested, so the zero below counts from
    // setData on.
    backend->clearRequestLog();
    // Two signals with five quotes show that the threshold looks at the signals, not at the number
    // of quotes.
    card->setData(restaurant, stats(2, 5));
    EXPECT_TRUE(card->isShowingIssue());
    EXPECT_FALSE(card->watchedRequest().has_value());
    EXPECT_EQ(text("biggestIssueBadge"), QStringLiteral("Biggest issue: Service"));
    EXPECT_EQ(text("biggestIssueHeadline"), QStringLiteral("Recurring issue: Service"));
    EXPECT_EQ(card->findChild<QWidget *>(QStringLiteral("biggestIssueSpinner")), nullptr);
    EXPECT_EQ(card->findChild<QWidget *>(QStringLiteral("biggestIssueNotice")), nullptr);
    // Three of the five quotes, strongest first, each with its rating.
    EXPECT_EQ(quotes(),
              (QStringList{QStringLiteral("\u201EWaited 10 minutes\""), QStringLiteral("\u201EWaited 11 minutes\""),
                           QStringLiteral("\u201EWaited 12 minutes\"")}));
    EXPECT_EQ(text("biggestIssueQuoteRating"), QStringLiteral("1/5"));
    EXPECT_EQ(card->findChild<QPushButton *>(QStringLiteral("biggestIssueCta"))->text(),
              QStringLiteral("View 2 feedbacks"));
    EXPECT_EQ(themeRequests(), 0u);

    // Without quotes there is no quote heading; without a weakest category no card.
    card->setData(restaurant, stats(1, 0));
    // No events run between setData and this lookup, so a heading left over from the five quotes
    // above would still be found.
    EXPECT_EQ(card->findChild<QWidget *>(QStringLiteral("biggestIssueQuotesLabel")), nullptr);
    card->setData(restaurant, DashboardStats::empty(DashboardPeriod::weekly));
    EXPECT_FALSE(card->isShowingIssue());
    // The inner widget stays in the tree and is hidden; isVisibleTo judges it relative to the
    // card, whatever the state of the window.
    EXPECT_FALSE(card->findChild<QWidget *>(QStringLiteral("biggestIssueCard"))->isVisibleTo(card.get()));
}

TEST_F(BiggestIssueCardTest, FromThreeSignalsGeneratesTheThemeOnceForTheSameEvidence)
{
    // The delay keeps the answer pending, so the spinner and its text can be checked before the
    // headline arrives.
    backend->inject({.path = kThemeFunctionPath,
                     .delayMs = 300,
                     .status = 200,
                     .body = R"({"headline":"Slow service at peak hours","description":"","cached":false})"});
    backend->clearRequestLog();
    card->setData(restaurant, stats(3, 2));
    ASSERT_TRUE(card->watchedRequest().has_value());
    EXPECT_NE(card->findChild<QWidget *>(QStringLiteral("biggestIssueSpinner")), nullptr);
    EXPECT_EQ(text("biggestIssueGenerating"), QStringLiteral("AI is clustering recurring themes\u2026"));
    ASSERT_TRUE(waitUntil([&] { return text("biggestIssueHeadline") == QLatin1String("Slow service at peak hours"); }));
    // An empty description shows nothing below the headline.
    EXPECT_EQ(card->findChild<QWidget *>(QStringLiteral("biggestIssueDescription")), nullptr);
    EXPECT_EQ(card->findChild<QWidget *>(QStringLiteral("biggestIssueNotice")), nullptr);
    EXPECT_EQ(themeRequests(), 1u);
    // The same statistics again (a refresh that changed nothing) keep the theme without a new request.
    card->setData(restaurant, stats(3, 2));
    EXPECT_EQ(text("biggestIssueHeadline"), QStringLiteral("Slow service at peak hours"));
    // Whatever the second call queued has run: a new request would have been sent by now.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(themeRequests(), 1u);
    // A new negative signal changes the fingerprint: a new theme is generated.
    card->setData(restaurant, stats(4, 2));
    EXPECT_NE(card->findChild<QWidget *>(QStringLiteral("biggestIssueSpinner")), nullptr);
    // The log was not cleared in between, so the count goes from 1 to 2. The quotes are the same
    // two as before; the signal numbers alone differ.
    ASSERT_TRUE(waitUntil([&] { return themeRequests() == 2u; }));
}

TEST_F(BiggestIssueCardTest, TheButtonOpensTheFeedOnTheCategorysIssuesInThePeriod)
{
    struct Case {
        DashboardPeriod period;
        const char *location;
    };
    const Case cases[] = {
        {DashboardPeriod::daily, "/feedback?category=service&polarity=issues&period=24h"},
        {DashboardPeriod::weekly, "/feedback?category=service&polarity=issues&period=7d"},
        {DashboardPeriod::monthly, "/feedback?category=service&polarity=issues&period=30d"},
        {DashboardPeriod::allTime, "/feedback?category=service&polarity=issues"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(dashboardPeriodName(c.period).toStdString());
        engine().go(QStringLiteral("/"));
        // Two signals stay below the threshold, so the button is tested without a theme request
        // from this card.
        card->setData(restaurant, stats(2, 1, c.period));
        test_support::click(card->findChild<QPushButton *>(QStringLiteral("biggestIssueCta")), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return engine().currentLocation() == QLatin1String(c.location); }))
            << engine().currentLocation().toStdString();
    }
}

} // namespace
