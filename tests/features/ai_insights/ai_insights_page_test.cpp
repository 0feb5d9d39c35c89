/*
 * Drives the insights pages against a local backend and checks what the owner sees: texts, toasts,
 * routes, selection, and which widgets survive a new answer. Rows go straight into the backend,
 * and the app learns of them when a page first loads or a provider is invalidated. One fixture
 * hosts a page alone in a window beside a router of blank pages; the other runs the page inside
 * the application's router. Because loading is asynchronous, tests wait for a visible state before
 * they act, and flush deferred deletions so that replaced widgets are not found again.
 */
#include "features/ai_insights/domain/current_weekly_summary_status.h"
#include "features/ai_insights/ui/pages/ai_insights_page.h"
#include "features/ai_insights/ui/pages/summary_detail_page.h"
#include "features/ai_insights/ui/widgets/summary_delete_dialog.h"
#include "features/ai_insights/ui/widgets/summary_list_card.h"
#include "features/ai_insights/ui/widgets/summary_pill.h"
#include "platform/router/router_engine.h"
#include "ui/widgets/button.h"
#include "ui/widgets/clamped_label.h"
#include "ui/widgets/message_toast.h"

#include "features/ai_insights/domain/ai_insights_notifier.h"
#include "features/ai_insights/domain/ai_summary_detail_provider.h"
#include "features/ai_insights/ui/widgets/summary_detail_view.h"
#include "features/ai_insights/ui/widgets/summary_formats.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "features/settings/domain/settings_notifier.h"
#include "ui/design/colors.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/localization.h"

#include "support/app/dashboard_states.h"
#include "support/app/owner_fixture.h"
#include "support/app/routed_app_fixture.h"
#include "support/click.h"
#include "support/fast_scheduler.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <map>

namespace {

using test_support::Json;
using test_support::runTask;
using test_support::waitUntil;

// Both fixtures sign in with this address, and so does the test that starts a second app for the
// same owner.
const QString kOwnerEmail = QStringLiteral("owner@example.test");

// A summary text long enough to scroll the summary in any window.
std::string longText()
{
    // Gives 120 sentences of 65 characters, 7,800 in all. The text has to begin with "Guests":
    // tests select its first six characters and compare them after an update.
    std::string text;
    for (int i = 0; i < 120; ++i)
        text += "Guests keep mentioning the slow lunch service and the cold soup. ";
    return text;
}

// The wide insights page and the narrow summary page, each in a window of its size.
struct PageLayout {
    // Doubles as the trace label, so a failure says in which layout it happened.
    const char *name;
    bool wide;
    QSize size;
};
const PageLayout kPageLayouts[] = {{"wide", true, QSize(1280, 800)}, {"narrow", false, QSize(420, 860)}};

// Both routes build blank widgets, so a navigation changes the location without creating a second
// insights page. The page under test is opened by hand and uses this router just to navigate,
// which lets tests compare currentLocation while that page stays on screen.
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
        // Owner and restaurant exist before the sign-in, so what the app loads for the session
        // finds the restaurant on its first read.
        ownerId = createOwner(kOwnerEmail);
        restaurantId = insertRestaurant(ownerId, QStringLiteral("Bistro"));
        // The container's automatic retries a hundred times sooner.
        app = &start({}, std::make_shared<test_support::FastScheduler>());
        signIn(*app, kOwnerEmail);
        router = plainRouter(&window);
        router->start();
    }

    void TearDown() override
    {
        // The page and the toast go while the container and the router the page was built with
        // still exist; the base class is torn down afterwards. Either pointer may be null here,
        // which delete accepts.
        delete ZMessageToast::current(&window);
        delete page;
        OwnerFixture::TearDown();
    }

    // The wide page with a summary long enough to scroll in the pane.
    void openLongSummary()
    {
        // The window is 600 pixels high, lower than in the other wide tests, to leave a long
        // scroll range. The range grows once the layout has run, so callers wait for it before
        // they scroll.
        const QString id = insertSummary(restaurantId, "2026-01-05", "2026-01-11", longText());
        open(new AIInsightsPage(app->container(), *router, id, true), QSize(1280, 600));
    }

    // Writes one row directly into the backend and returns its id, or an empty string when no row
    // comes back. The app is not told, so a page that is already open needs its provider
    // invalidated. The rating of 3 and the count of 1 are fixed, and tests rely on them, as in the
    // chips "3.0 avg" and "1 feedbacks".
    QString insertSummary(const QString &restaurant, const char *start, const char *end, const std::string &text,
                          const char *type = "weekly", const char *createdAt = nullptr,
                          Json highlights = Json::array({Json{{"summary", "Slow at lunch"}, {"category", "service"}}}),
                          Json topics = Json::array({Json{{"label", "Lunch rush"}, {"mention_count", 2}}}))
    {
        Json row{{"restaurant_id", restaurant.toStdString()},
                 {"period_type", type},
                 {"period_start", start},
                 {"period_end", end},
                 {"summary_text", text},
                 {"avg_rating", 3},
                 {"feedback_count", 1},
                 {"highlights", std::move(highlights)},
                 {"topics", std::move(topics)}};
        // With no time given the column is left out of the row instead of being sent as null.
        if (createdAt)
            row["created_at"] = createdAt;
        const Json rows = backend.insertRows(QStringLiteral("ai_summaries"), Json::array({row}));
        return rows.empty() ? QString() : QString::fromStdString(rows[0]["id"].get<std::string>());
    }

    // Puts a page into the window and makes it the one the lookup helpers search. An assertion
    // that fails in here ends this helper alone; the test that called it goes on.
    void open(QWidget *shown, QSize size)
    {
        page = shown;
        // The window becomes the owner of the page. Changing the parent also hides a widget, which
        // is why show is called further down.
        page->setParent(&window);
        window.resize(size);
        page->resize(size);
        // Also when it follows another page in the window.
        page->show();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Finds hidden parts as well and gives null when there is none. Use it to prove that a part
    // does not exist; for what the owner can see, use `all` or `shows`.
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
            // Asks about visibility relative to the page, so a part counts as shown when nothing
            // between it and the page is hidden, whatever the state of the window.
            if (widget->isVisibleTo(page))
                visible << widget;
        }
        return visible;
    }
    bool shows(const char *name) const { return !all(name).isEmpty(); }

    // The summary view of the open page, laid out, once what it shows has loaded and the page has stopped building
    // itself again (a new build replaces the view, and what was revealed in it); null when it does not come.
    SummaryDetailView *settledView()
    {
        const auto loaded = [&] {
            // Widgets dropped with deleteLater remain children until this event is delivered.
            // Without the flush the search below could return a view that has already been
            // replaced.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            SummaryDetailView *view = all<SummaryDetailView>("summaryDetailView").value(0);
            // A view wider than its page has not been laid out yet, and its scroll range would be
            // wrong.
            if (!view || !view->isVisible() || view->width() > page->width())
                return false;
            // The page of a single summary shows neither the list nor the status of the week, so
            // there is nothing further to wait for.
            if (!qobject_cast<AIInsightsPage *>(page.data()))
                return true;
            return app->container().read(currentWeeklySummaryStatusProvider).isData()
                   && app->container().read(aiInsightsNotifierProvider).isData();
        };
        SummaryDetailView *view = nullptr;
        // Checks twice with the event loop run in between. The providers can hold their data
        // before the page has reacted to it, and that reaction may replace the view; so the view
        // is fetched again after the events and the condition must still hold.
        const bool settled = waitUntil([&] {
            if (!loaded())
                return false;
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            view = all<SummaryDetailView>("summaryDetailView").value(0);
            return view && loaded();
        });
        return settled ? view : nullptr;
    }

    // Presses the shown button of that name.
    void press(const char *name) const
    {
        const QList<QAbstractButton *> buttons = all<QAbstractButton>(name);
        ASSERT_FALSE(buttons.isEmpty()) << "no shown button " << name;
        // Uses click() instead of a mouse event, so a button scrolled out of sight can be pressed
        // too.
        buttons.first()->click();
    }

    // The texts of the shown labels of these names below `within`, in layout order, without the invisible break
    // points a label puts into words that do not fit.
    static QString shownText(QWidget *within, const QStringList &names)
    {
        QList<QLabel *> labels;
        for (QLabel *label : within->findChildren<QLabel *>()) {
            if (names.contains(label->objectName()) && label->isVisibleTo(within))
                labels << label;
        }
        // The search returns labels in the order of the object tree. Sorting them by their height
        // on the page puts the first part of a text before the parts revealed later, so the joined
        // string can be compared with the stored text.
        std::sort(labels.begin(), labels.end(), [within](QLabel *a, QLabel *b) {
            return a->mapTo(within, QPoint()).y() < b->mapTo(within, QPoint()).y();
        });
        QString text;
        // text() returns a copy, so taking out the zero-width spaces leaves the label as it is.
        for (QLabel *label : labels)
            text += label->text().remove(QChar(0x200B));
        return text;
    }

    // Joins the texts of the toast's labels with a space and is empty when there is no toast.
    // Tests compare the whole string, so they also notice a label too many.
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

    // Passes over hidden dialogs, since a closed one may still be a child of the window while it
    // awaits deletion. Null therefore means that no dialog is open.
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
    // Refers to the container that start() returned; this fixture does not delete it.
    test_support::AppContainer *app = nullptr;
    QWidget window;
    ZRouterEngine *router = nullptr;
    // Becomes null by itself when the page is destroyed. Tests can therefore delete the page to
    // open another, and the deletion in TearDown stays correct afterwards.
    QPointer<QWidget> page;
};

TEST_F(AIInsightsPageTest, AGenerationThroughTheButtonShowsTheNewSummary)
{
    // Feedback without any dates given, one with a comment and one with a rating alone, gives the
    // current week something to analyse.
    backend.insertRows(
        QStringLiteral("feedbacks"),
        Json::array({Json{{"restaurant_id", restaurantId.toStdString()}, {"rating", 2}, {"comment", "Cold soup"}},
                     Json{{"restaurant_id", restaurantId.toStdString()}, {"rating", 5}}}));
    open(new AIInsightsPage(app->container(), *router, std::nullopt, true), QSize(1280, 800));
    ASSERT_TRUE(waitUntil([&] { return shows("noInsightsCard") && shows("nextSummaryBanner"); }));
    EXPECT_TRUE(shows("insightsHeading"));
    ZButton *button = nullptr;
    // The button is looked up in each round because the page may replace it while it loads; a
    // pointer taken earlier could be dangling.
    ASSERT_TRUE(waitUntil([&] {
        button = find<ZButton>("generateSummaryButton");
        return button && button->isEnabled() && find<QLabel>("currentAnalysisPeriod");
    }));
    EXPECT_EQ(button->text(), QStringLiteral("Analyze current week"));
    EXPECT_TRUE(find<QLabel>("currentAnalysisPeriod")->text().startsWith(QStringLiteral("Analysis period: ")));
    EXPECT_TRUE(find<QLabel>("nextSummaryScheduleNote")->text().startsWith(QStringLiteral("Appears every ")));

    test_support::RouteInjection slow;
    slow.path = QStringLiteral("/functions/v1/summary-generate-weekly-trigger");
    // Holds the trigger's answer for 1.5 seconds, long enough to observe the running state. It
    // applies to one call, so later ones are not slowed down.
    slow.delayMs = 1500;
    slow.times = 1;
    backend.inject(slow);
    test_support::click(button, Qt::LeftButton);
    // While it runs the button says so and cannot be pressed again.
    ASSERT_TRUE(waitUntil([&] {
        // Text, disabled state and spinner have to be seen in the same round; checked one after
        // the other they could belong to different moments.
        button = find<ZButton>("generateSummaryButton");
        return button && button->text() == QStringLiteral("Analyzing...") && !button->isEnabled()
               && find("generateSummarySpinner");
    }));
    ASSERT_TRUE(waitUntil([&] { return toastText() == QStringLiteral("The current week was analyzed."); }));
    ASSERT_TRUE(
        waitUntil([&] { return all<SummaryListCard>("summaryListCard").size() >= 1 && shows("summaryDetailView"); }));
    const QList<SummaryListCard *> cards = all<SummaryListCard>("summaryListCard");
    EXPECT_EQ(cards.first()->summary().periodType, QStringLiteral("current_weekly"));
    // The page was opened without an id, so the selection falls on the first card, which is the
    // analysis just made.
    EXPECT_TRUE(cards.first()->isSelected());
    // An up-to-date summary of the current week needs no button.
    EXPECT_TRUE(waitUntil([&] { return !find("generateSummaryButton"); }));

    // One more feedback makes it stale.
    backend.insertRows(QStringLiteral("feedbacks"),
                       Json::array({Json{{"restaurant_id", restaurantId.toStdString()}, {"rating", 4}}}));
    // The feedback went into the backend behind the app's back. Without this the status would stay
    // "up to date" and no button would appear.
    app->container().invalidate(currentWeeklySummaryStatusProvider);
    ASSERT_TRUE(waitUntil([&] {
        button = find<ZButton>("generateSummaryButton");
        return button && button->text() == QStringLiteral("Re-analyze current week");
    }));
    // The header is laid out again for the longer text: the button stands clear of the analysis period under it and
    // of the banner beside it.
    const auto onPage = [&](const char *name) {
        auto *part = find<QWidget>(name);
        // Maps the part into page coordinates, so that rectangles of parts with different parents
        // can be compared. A missing part gives an empty rectangle, which the condition below
        // rejects instead of treating it as "does not overlap".
        return part ? QRect(part->mapTo(page, QPoint(0, 0)), part->size()) : QRect();
    };
    EXPECT_TRUE(waitUntil([&] {
        const QRect pressed = onPage("generateSummaryButton");
        const QRect caption = onPage("currentAnalysisPeriod");
        const QRect banner = onPage("nextSummaryBanner");
        // The last condition catches a caption squeezed by the longer button: it must be at least
        // as tall as its wrapped text needs at its present width.
        return !pressed.isEmpty() && !caption.isEmpty() && !pressed.intersects(caption) && !pressed.intersects(banner)
               && caption.height() >= find<QLabel>("currentAnalysisPeriod")->heightForWidth(caption.width());
    })) << onPage("generateSummaryButton").y()
        << "+" << onPage("generateSummaryButton").height() << " / " << onPage("currentAnalysisPeriod").y();
}

TEST_F(AIInsightsPageTest, DeletionAsksFirstThenRefreshesTheList)
{
    const QString older = insertSummary(restaurantId, "2025-12-29", "2026-01-04", "Older week");
    const QString newer = insertSummary(restaurantId, "2026-01-05", "2026-01-11", "Newer week");
    // Sets the location that belongs to the open page, so that the move to the list after the
    // deletion can be seen.
    router->go(QStringLiteral("/insights/") + older);
    open(new AIInsightsPage(app->container(), *router, older, true), QSize(1280, 800));
    ASSERT_TRUE(
        waitUntil([&] { return all<SummaryListCard>("summaryListCard").size() == 2 && shows("summaryDetailView"); }));
    const QList<SummaryListCard *> cards = all<SummaryListCard>("summaryListCard");
    // The list runs from the newest week down, while the selection follows the id given to the
    // page. The older summary was opened, so the second card is the selected one.
    EXPECT_EQ(cards[0]->summary().id, newer);
    EXPECT_FALSE(cards[0]->isSelected());
    EXPECT_TRUE(cards[1]->isSelected());
    EXPECT_EQ(find<QLabel>("summaryText")->text(), QStringLiteral("Older week"));
    QStringList chips;
    for (SummaryPill *chip : all<SummaryPill>("summaryMetaChip"))
        chips << chip->text();
    // Compares the first two chips alone, which show the rating 3 and the count 1 of
    // insertSummary; further chips do not disturb the test.
    EXPECT_EQ(chips.mid(0, 2), (QStringList{QStringLiteral("3.0 avg"), QStringLiteral("1 feedbacks")}));
    EXPECT_EQ(find<SummaryPill>("summaryCategoryTag")->text(), QStringLiteral("Service"));
    // The highlight that insertSummary adds by default names no severity, and the badge reads
    // "Medium" in that case.
    EXPECT_EQ(find<SummaryPill>("summarySeverityBadge")->text(), QStringLiteral("Medium"));

    // Cancelled: nothing happens.
    test_support::click(find<QToolButton>("deleteSummaryButton"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog() && dialog()->isVisible(); }));
    test_support::click(dialog()->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !dialog(); }));
    // Asks the backend, not the page, so a row deleted without confirmation would be noticed even
    // if the card were still on screen.
    EXPECT_EQ(rows(QStringLiteral("/rest/v1/ai_summaries?select=id&id=eq.") + older).size(), 1u);
    EXPECT_TRUE(toastText().isEmpty());

    test_support::click(find<QToolButton>("deleteSummaryButton"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog() && dialog()->isVisible(); }));
    test_support::click(dialog()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return toastText() == QStringLiteral("Summary deleted"); }));
    // The router moves to the list, but the page opened by hand stays in the window. That is what
    // allows the list to be checked again below.
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/insights"));
    EXPECT_TRUE(rows(QStringLiteral("/rest/v1/ai_summaries?select=id&id=eq.") + older).empty());
    // The list no longer holds it, even on the page that stays shown.
    EXPECT_TRUE(waitUntil([&] { return all<SummaryListCard>("summaryListCard").size() == 1; }));
}

TEST_F(AIInsightsPageTest, AnotherOwnersSummaryIsNotFound)
{
    const QString own = insertSummary(restaurantId, "2026-01-05", "2026-01-11", "Own week");
    const QString mallory = createOwner(QStringLiteral("mallory@example.test"));
    // The row exists and covers the same week as the owner's own. "Not found" therefore has to
    // come from whose row it is, not from an id that leads nowhere.
    const QString foreign = insertSummary(insertRestaurant(mallory, QStringLiteral("Mallory's")), "2026-01-05",
                                          "2026-01-11", "Secret week");

    open(new AIInsightsPage(app->container(), *router, foreign, true), QSize(1280, 800));
    ASSERT_TRUE(
        waitUntil([&] { return shows("summaryNotFoundCard") && all<SummaryListCard>("summaryListCard").size() == 1; }));
    // An id that cannot be shown must not fall back to the first summary: the owner's own card is
    // listed but not selected.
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
    test_support::click(find<QToolButton>("appBarBackButton"), Qt::LeftButton);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/insights"));
}

const QString kTriggerFunction = QStringLiteral("/functions/v1/summary-generate-weekly-trigger");

// What the page says after each kind of trigger outcome, and whether it reads the summaries again.
TEST_F(AIInsightsPageTest, EachTriggerOutcomeShowsItsNotice)
{
    // One row per outcome: the canned reply of the trigger, the notice it leads to, and whether
    // the list is read again afterwards.
    struct Case {
        const char *name;
        int status;
        const char *reply;
        const char *notice; // as logged: kind and text
        bool reloads;
    };
    // The first three are answered with status 200, and the reply tells them apart. The last two
    // share their notice but differ in what follows: after an answer that reports a failure the
    // list is read again, after a status of 500 it is not.
    const Case cases[] = {
        {"up to date", 200,
         R"({"success":true,"generatedCount":0,"skippedCount":1,"failedCount":0,"results":[{"reason":"already_generated"}]})",
         "[UI] success: The current week is already up to date.", true},
        {"no feedback", 200,
         R"({"success":true,"generatedCount":0,"skippedCount":1,"failedCount":0,"results":[{"reason":"no_feedback_in_period"}]})",
         "[UI] error: There is not enough feedback in the current week yet.", true},
        {"failed", 200,
         R"({"success":false,"generatedCount":0,"skippedCount":0,"failedCount":1,"results":[{"reason":"model_error"}]})",
         "[UI] error: The current week could not be analyzed right now.", true},
        {"thrown", 500, R"({"error":"model unavailable"})",
         "[UI] error: The current week could not be analyzed right now.", false},
    };
    open(new AIInsightsPage(app->container(), *router, std::nullopt, true), QSize(1280, 800));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZButton *button = nullptr;
        // The list read again after the case before has answered.
        ASSERT_TRUE(waitUntil([&] {
            button = find<ZButton>("generateSummaryButton");
            const auto list = app->container().read(aiInsightsNotifierProvider);
            // The reload started by the case before must be over. Its request could otherwise land
            // in the log after it is cleared below, and be counted for this case.
            return button && button->isEnabled() && shows("noInsightsCard") && list.isData() && !list.isLoading();
        }));
        // Removes the notice of the case before; the wait for a text that is not empty would
        // otherwise be satisfied by the old toast.
        delete ZMessageToast::current(&window);
        backend.inject({.path = kTriggerFunction, .status = c.status, .body = c.reply, .times = 1});
        backend.clearRequestLog();
        // Remembers where the log ends, so that just the entries of this case are searched. The
        // last two cases log the same line, and the earlier one would otherwise answer for the
        // later one.
        const qsizetype logged = app->logEntries().size();
        test_support::click(button, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !toastText().isEmpty(); }));
        const QString notice = QString::fromLatin1(c.notice);
        // Cuts the log prefix off. In "[UI] error: The current week…" the first ": " is at 10, so
        // the text shown starts at 12.
        EXPECT_EQ(toastText(), notice.mid(notice.indexOf(QLatin1String(": ")) + 2));
        EXPECT_TRUE(app->logEntries().mid(logged).join(u'\n').contains(notice));
        // An expected reload may come after the toast, so it is waited for. The absence of one is
        // checked once, at the moment the toast is there.
        if (c.reloads)
            EXPECT_TRUE(
                waitUntil([&] { return !backend.requestLog(QStringLiteral("/rest/v1/ai_summaries")).empty(); }));
        else
            EXPECT_TRUE(backend.requestLog(QStringLiteral("/rest/v1/ai_summaries")).empty());
    }
}

// A summary removed elsewhere cannot be deleted: the page says so and keeps it.
TEST_F(AIInsightsPageTest, AFailedDeletionShowsItsNoticeAndKeepsTheSummary)
{
    const QString id = insertSummary(restaurantId, "2026-01-05", "2026-01-11", "Gone elsewhere");
    router->go(QStringLiteral("/insights/") + id);
    open(new AIInsightsPage(app->container(), *router, id, true), QSize(1280, 800));
    ASSERT_TRUE(waitUntil([&] { return shows("summaryDetailView") && shows("deleteSummaryButton"); }));
    // Removes the row past the app, which still lists and shows the summary. The deletion the
    // owner confirms next then finds no row.
    backend.serviceRest("DELETE", QStringLiteral("/rest/v1/ai_summaries?id=eq.") + id);
    test_support::click(find<QToolButton>("deleteSummaryButton"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
    test_support::click(dialog()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return toastText() == QStringLiteral("Could not delete summary"); }));
    EXPECT_TRUE(app->logged(QStringLiteral("[UI] error: Could not delete summary")));
    // Route, card and open summary all stay as they were: the failed deletion neither navigates
    // nor reads the list again.
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/insights/") + id);
    EXPECT_EQ(all<SummaryListCard>("summaryListCard").size(), 1);
    EXPECT_TRUE(shows("summaryDetailView"));
}

// The list's error view comes once the automatic retries are spent, and stays while its retry loads.
TEST_F(AIInsightsPageTest, TheListErrorViewStaysUntilItsRetryAnswers)
{
    insertSummary(restaurantId, "2026-01-05", "2026-01-11", "Back again");
    // Set without a limit on its use, so the automatic retries get 503 as well and the error view
    // appears. The fast scheduler of the fixture keeps that wait short.
    backend.inject({.path = QStringLiteral("/rest/v1/ai_summaries"),
                    .method = QStringLiteral("GET"),
                    .status = 503,
                    .body = R"({"message":"unavailable"})"});
    open(new AIInsightsPage(app->container(), *router, std::nullopt, true), QSize(1280, 800));
    ASSERT_TRUE(waitUntil([&] { return shows("insightsListError"); }));
    EXPECT_FALSE(shows("insightsSpinner"));
    EXPECT_TRUE(shows("insightsHeader"));
    QPushButton *retry = nullptr;
    for (QPushButton *button : find("insightsListError")->findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("Try Again"))
            retry = button;
    }
    ASSERT_NE(retry, nullptr);

    // The lasting 503 goes first, then a slow normal answer takes its place. Those 3 seconds are
    // the time in which the loading state can be examined.
    backend.clearInjections();
    // The retry's first read answers late.
    backend.inject({.path = QStringLiteral("/rest/v1/ai_summaries"),
                    .method = QStringLiteral("GET"),
                    .delayMs = 3000,
                    .times = 1});
    backend.clearRequestLog();
    // Watches the very widget that was clicked. Asking whether some error view is shown would not
    // reveal that it had been replaced by an identical one.
    const QPointer<QWidget> clicked(find("insightsListError"));
    test_support::click(retry, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !backend.requestLog(QStringLiteral("/rest/v1/ai_summaries")).empty(); }));
    // The page has seen the loading state: the view that was clicked still stands.
    ASSERT_TRUE(waitUntil([&] { return app->container().read(aiInsightsNotifierProvider).isLoading(); }));
    // The provider is loading, but the page may not have reacted yet. Running the events gives it
    // the chance to switch to the spinner, which it must not do.
    QCoreApplication::processEvents();
    EXPECT_TRUE(clicked && clicked->isVisibleTo(page));
    EXPECT_TRUE(shows("insightsListError"));
    EXPECT_FALSE(shows("insightsSpinner"));
    ASSERT_TRUE(waitUntil([&] { return all<SummaryListCard>("summaryListCard").size() == 1; }));
    EXPECT_FALSE(shows("insightsListError"));
}

// Summary rows the console cannot read beside a readable one: a topic member of another type reads as absent and its
// summary is listed, a row whose own period cannot be read is left out, and the page says how many.
TEST_F(AIInsightsPageTest, ASummaryThatCannotBeReadIsLeftOutAndCounted)
{
    // Builds a row as the service would return it. It is sent as a canned reply instead of being
    // inserted, so a test can put any value into any member.
    const auto summary = [&](const char *id, const char *start, Json topics) {
        return Json{{"id", id},
                    {"restaurant_id", restaurantId.toStdString()},
                    {"period_type", "weekly"},
                    {"period_start", start},
                    {"period_end", "2026-01-11"},
                    {"summary_text", "Guests liked the soup."},
                    {"topics", std::move(topics)},
                    {"created_at", "2026-01-12T06:00:00Z"}};
    };
    const Json rows =
        Json::array({summary("good", "2026-01-05",
                             Json::array({Json{{"label", 5}}, Json{{"label", "Soup"}, {"mention_count", "3"}}})),
                     summary("odd", "0000-06-15", Json::array())});
    // Applies to the query for weekly rows alone: "period_type=eq.current_weekly" does not contain
    // this text, so such a query would still get the backend's real answer.
    backend.inject({.path = QStringLiteral("/rest/v1/ai_summaries"),
                    .method = QStringLiteral("GET"),
                    .queryContains = QStringLiteral("period_type=eq.weekly"),
                    .status = 200,
                    .body = QByteArray::fromStdString(rows.dump())});
    open(new AIInsightsPage(app->container(), *router, std::nullopt, true), QSize(1280, 800));
    ASSERT_TRUE(waitUntil([&] { return all<SummaryListCard>("summaryListCard").size() == 1; }));
    EXPECT_FALSE(shows("insightsListError"));
    const QList<QLabel *> notices = all<QLabel>("skippedRowsNotice");
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0]->text(), QStringLiteral("Entries that could not be shown: 1"));
    const QList<AISummaryModel> listed = app->container().read(aiInsightsNotifierProvider).value().rows;
    ASSERT_EQ(listed.size(), 1);
    ASSERT_EQ(listed[0].topics.size(), 1);
    EXPECT_EQ(listed[0].topics[0].label, QStringLiteral("Soup"));
    EXPECT_EQ(listed[0].topics[0].mentionCount, 0);

    // Read again (the same rows, answered late): the list shown keeps its count until the answer, and after it.
    backend.clearInjections();
    // A held reply waits for release(late). The loading state therefore lasts exactly as long as
    // the test wants, without depending on a delay.
    const int late = backend.inject({.path = QStringLiteral("/rest/v1/ai_summaries"),
                                     .method = QStringLiteral("GET"),
                                     .queryContains = QStringLiteral("period_type=eq.weekly"),
                                     .status = 200,
                                     .body = QByteArray::fromStdString(rows.dump()),
                                     .held = true});
    app->container().invalidate(aiInsightsNotifierProvider);
    ASSERT_TRUE(waitUntil([&] { return app->container().read(aiInsightsNotifierProvider).isLoading(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(all<SummaryListCard>("summaryListCard").size(), 1);
    // Looks at the label found before the reload. The test thus asks for the same widget to stay,
    // not just for a notice with the same text.
    ASSERT_TRUE(notices[0]->isVisibleTo(page));
    EXPECT_EQ(notices[0]->text(), QStringLiteral("Entries that could not be shown: 1"));
    backend.release(late);
    ASSERT_TRUE(waitUntil([&] { return app->container().read(aiInsightsNotifierProvider).isData(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(notices[0]->isVisibleTo(page));
    EXPECT_EQ(notices[0]->text(), QStringLiteral("Entries that could not be shown: 1"));
}

// A change of the settings reads the list again for them: the spinner shows until it is there.
TEST_F(AIInsightsPageTest, ASettingsChangeShowsTheSpinnerWhileTheListLoadsAgain)
{
    insertSummary(restaurantId, "2026-01-05", "2026-01-11", "Listed");
    open(new AIInsightsPage(app->container(), *router, std::nullopt, true), QSize(1280, 800));
    ASSERT_TRUE(waitUntil([&] { return all<SummaryListCard>("summaryListCard").size() == 1; }));
    // Set after the first load, so it slows down the read that follows the settings change and
    // leaves time to see the spinner.
    backend.inject({.path = QStringLiteral("/rest/v1/ai_summaries"),
                    .method = QStringLiteral("GET"),
                    .delayMs = 1500,
                    .times = 1});
    // The list depends on the settings, so its provider is computed again without being
    // invalidated here.
    runTask(app->container().readNotifier(settingsNotifierProvider)->updateThreshold(2));
    ASSERT_TRUE(waitUntil([&] { return shows("insightsSpinner"); }));
    // Differs from a plain reload, which keeps the old cards: a list made for other settings is
    // taken away while the new one loads.
    EXPECT_TRUE(all<SummaryListCard>("summaryListCard").isEmpty());
    EXPECT_TRUE(waitUntil([&] { return all<SummaryListCard>("summaryListCard").size() == 1; }));
}

// A new state for the summary in the pane (here the header's status computed again) keeps where it was read.
TEST_F(AIInsightsPageTest, TheDetailPaneKeepsItsScrollPositionForTheSameSummary)
{
    openLongSummary();
    SummaryDetailView *view = nullptr;
    // A scroll bar limits its value to its maximum. Setting 200 before the layout has made room
    // would store less, and the comparison further down would fail for the wrong reason.
    ASSERT_TRUE(waitUntil([&] {
        view = find<SummaryDetailView>("summaryDetailView");
        return view && view->isVisibleTo(page) && view->verticalScrollBar()->maximum() > 200;
    }));
    view->verticalScrollBar()->setValue(200);
    const QPointer<SummaryDetailView> before(view);
    app->container().invalidate(currentWeeklySummaryStatusProvider);
    // Waits for loading first and for data second. Waiting for data alone could be satisfied by
    // the old answer, before the new computation has even begun.
    ASSERT_TRUE(waitUntil([&] { return app->container().read(currentWeeklySummaryStatusProvider).isLoading(); }));
    ASSERT_TRUE(waitUntil([&] { return app->container().read(currentWeeklySummaryStatusProvider).isData(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(find<SummaryDetailView>("summaryDetailView"), before.data());
    ASSERT_TRUE(waitUntil([&] {
        view = find<SummaryDetailView>("summaryDetailView");
        return view && view->isVisibleTo(page) && view->verticalScrollBar()->value() == 200;
    })) << (view ? view->verticalScrollBar()->value() : -1);

    // Another summary starts at the top.
    const QString other = insertSummary(restaurantId, "2026-01-12", "2026-01-18", "Short week");
    // The second half opens a new page on the other summary; the scroll position kept above
    // belongs to the page deleted here.
    delete page;
    router->go(QStringLiteral("/insights/") + other);
    open(new AIInsightsPage(app->container(), *router, other, true), QSize(1280, 600));
    ASSERT_TRUE(waitUntil([&] {
        view = find<SummaryDetailView>("summaryDetailView");
        return view && view->summary().id == other;
    }));
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
}

// New answers of what the pages show (the list read again after a generation, a summary more, the week's status,
// the summary's lookup) change them in place: the cards of the summaries that stay, the open summary and the header's
// button are the same widgets, the summary stays where the owner scrolled it and the focused card keeps the focus.
TEST_F(AIInsightsPageTest, NewAnswersKeepTheCardsTheOpenSummaryItsScrollAndTheFocus)
{
    const QString older = insertSummary(restaurantId, "2025-12-29", "2026-01-04", "Older week");
    openLongSummary();
    // hasFocus is true just in the active window, so the window is activated before a card is
    // given the focus.
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    SummaryDetailView *view = settledView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitUntil([&] { return view->verticalScrollBar()->maximum() > 200; }));
    view->verticalScrollBar()->setValue(200);
    QList<SummaryListCard *> cards = all<SummaryListCard>("summaryListCard");
    ASSERT_EQ(cards.size(), 2);
    // Picked by id, not by position, so the test does not depend on the order of the list.
    SummaryListCard *olderCard = cards[0]->summary().id == older ? cards[0] : cards[1];
    olderCard->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(olderCard->hasFocus());
    // The guarded pointers become null if a card is destroyed, so a card rebuilt for the same
    // summary cannot pass for the old one.
    std::map<QString, QPointer<SummaryListCard>> kept;
    for (SummaryListCard *card : cards)
        kept[card->summary().id] = card;
    const QPointer<SummaryDetailView> shownView(view);
    const QPointer<ZButton> button = find<ZButton>("generateSummaryButton");

    // Runs the page's reaction to the new state and removes what it replaced before looking at the
    // providers.
    const auto settled = [&] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return app->container().read(aiInsightsNotifierProvider).isData()
               && app->container().read(currentWeeklySummaryStatusProvider).isData();
    };
    // Empty until the second change inserts a third summary. The loop derives the number of cards
    // from it: 2 before, 3 from then on.
    QString added;
    // Copied now, because the page is deleted later on and the view goes with it, while the id is
    // needed once more.
    const QString id = shownView->summary().id;
    ZProviderContainer &container = app->container();
    // The changes run in this order on one page, and what was scrolled and focused at the start
    // has to outlast them in sequence, not one at a time.
    const struct {
        const char *change;
        std::function<void()> make;
        // Whether the new answer is on its way.
        std::function<bool()> loading;
    } changes[] = {
        {"the list read again", [&] { container.invalidate(aiInsightsNotifierProvider); },
         [&] { return container.read(aiInsightsNotifierProvider).isLoading(); }},
        {"a summary more",
         [&] {
             added = insertSummary(restaurantId, "2025-12-22", "2025-12-28", "Oldest week");
             container.invalidate(aiInsightsNotifierProvider);
         },
         [&] { return container.read(aiInsightsNotifierProvider).isLoading(); }},
        {"the week's status", [&] { container.invalidate(currentWeeklySummaryStatusProvider); },
         [&] { return container.read(currentWeeklySummaryStatusProvider).isLoading(); }},
        {"the summary's lookup", [&] { container.invalidate(aiSummaryDetailNotifierProvider(id)); },
         [&] { return container.read(aiSummaryDetailNotifierProvider(id)).isLoading(); }},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.change);
        c.make();
        // Sees the reload begin before its end is awaited; otherwise the state from before the
        // change would count as the new answer.
        ASSERT_TRUE(waitUntil(c.loading));
        ASSERT_TRUE(waitUntil([&] { return !c.loading() && settled(); }));
        ASSERT_TRUE(
            waitUntil([&] { return all<SummaryListCard>("summaryListCard").size() == (added.isEmpty() ? 2 : 3); }));
        for (SummaryListCard *card : all<SummaryListCard>("summaryListCard")) {
            // The card of the added summary has no earlier widget to be compared with; looking it
            // up in the map would create a null entry and fail.
            if (card->summary().id != added) {
                EXPECT_EQ(card, kept[card->summary().id].data()) << "a card was made anew";
            }
        }
        EXPECT_TRUE(shownView && shownView->isVisibleTo(page)) << "the open summary was made anew";
        if (shownView) {
            EXPECT_EQ(shownView->verticalScrollBar()->value(), 200);
        }
        EXPECT_TRUE(kept[older] && kept[older]->hasFocus());
        // Compares addresses: a button built anew with the same text would not pass.
        EXPECT_EQ(find<ZButton>("generateSummaryButton"), button.data());
    }

    // The summary's own page likewise.
    delete page;
    // The narrow page reads its summary through the lookup by id, so that is the provider
    // invalidated for it below.
    open(new SummaryDetailPage(app->container(), *router, id), QSize(420, 860));
    view = settledView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitUntil([&] { return view->verticalScrollBar()->maximum() > 200; }));
    view->verticalScrollBar()->setValue(200);
    const QPointer<SummaryDetailView> alone(view);
    app->container().invalidate(aiSummaryDetailNotifierProvider(id));
    ASSERT_TRUE(waitUntil([&] { return app->container().read(aiSummaryDetailNotifierProvider(id)).isLoading(); }));
    ASSERT_TRUE(waitUntil([&] { return app->container().read(aiSummaryDetailNotifierProvider(id)).isData(); }));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(alone) << "the summary was made anew";
    EXPECT_EQ(alone->verticalScrollBar()->value(), 200);
}

// A new answer for the open summary (a count, a severity and a topic's mentions changed) changes it in place, wide
// and narrow: its widgets stay, and with them where it is scrolled, what was revealed of its text and its problems,
// the focus and the text the owner selected.
TEST_F(AIInsightsPageTest, ANewAnswerForTheOpenSummaryKeepsItsWidgetsScrollFocusAndSelection)
{
    const std::string text = longText();
    // Twelve problems are two more than the ten shown at first, so there is a "Show more" to
    // press. The argument changes the severity of the first one alone.
    const auto highlights = [](const char *firstSeverity) {
        Json list = Json::array();
        for (int i = 0; i < 12; ++i)
            list.push_back(Json{{"summary", "Finding " + std::to_string(i)},
                                {"type", "problem"},
                                {"severity", i == 0 ? firstSeverity : "low"},
                                {"category", "service"}});
        return list;
    };
    const auto topics = [](int mentions) {
        return Json::array({Json{{"label", "Lunch rush"}, {"mention_count", mentions}, {"polarity", "negative"}}});
    };
    const QString id =
        insertSummary(restaurantId, "2026-01-05", "2026-01-11", text, "weekly", nullptr, highlights("low"), topics(2));
    for (const PageLayout &c : kPageLayouts) {
        SCOPED_TRACE(c.name);
        delete page;
        // Puts the row back to its first state. The wide round leaves a count of 9, a high
        // severity and five mentions behind, and the narrow round would otherwise start from the
        // values it is meant to change to.
        backend.serviceRest("PATCH", QStringLiteral("/rest/v1/ai_summaries?id=eq.") + id,
                            Json{{"feedback_count", 1}, {"highlights", highlights("low")}, {"topics", topics(2)}});
        // The providers belong to the container and can outlive a deleted page, so both are told
        // to read the restored row before the next page opens.
        app->container().invalidate(aiInsightsNotifierProvider);
        app->container().invalidate(aiSummaryDetailNotifierProvider(id));
        open(c.wide ? static_cast<QWidget *>(new AIInsightsPage(app->container(), *router, id, true))
                    : new SummaryDetailPage(app->container(), *router, id),
             c.size);
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        SummaryDetailView *view = settledView();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->summary().feedbackCount, 1);
        // Both lists are opened beyond their first part, to find out below whether what was
        // revealed stays revealed.
        press("summaryTextShowMore");
        press("summaryProblemsInPartShowMore");
        ASSERT_TRUE(waitUntil([&] { return shows("summaryTextMore") && all("summaryHighlightTile").size() == 12; }));
        auto *summaryText = view->findChild<QLabel *>(QStringLiteral("summaryText"));
        ASSERT_NE(summaryText, nullptr);
        summaryText->setSelection(0, 6);
        QWidget *more = all("summaryTextShowMore").value(0);
        ASSERT_NE(more, nullptr);
        more->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return view->verticalScrollBar()->maximum() > 400; }));
        view->verticalScrollBar()->setValue(400);
        const QPointer<SummaryDetailView> kept(view);
        const QPointer<QLabel> keptText(summaryText);
        const QPointer<QWidget> keptTile(all("summaryHighlightTile").value(0));
        // The count chip of the summary's card in the list beside it (wide).
        const QPointer<SummaryPill> keptListChip(all<SummaryPill>("summaryPreviewChip").value(1));
        // The second preview chip carries the count. The narrow page has no list beside the
        // summary, so value(1) gives null there, and the assertion expects just that.
        ASSERT_EQ(bool(keptListChip), c.wide);
        const QString shownBefore = shownText(view, {"summaryText", "summaryTextMore"});

        backend.serviceRest("PATCH", QStringLiteral("/rest/v1/ai_summaries?id=eq.") + id,
                            Json{{"feedback_count", 9}, {"highlights", highlights("high")}, {"topics", topics(5)}});
        // The wide page takes its summary from the list, the narrow one from the lookup by id, so
        // a different provider has to be invalidated for the change to arrive.
        if (c.wide)
            app->container().invalidate(aiInsightsNotifierProvider);
        else
            app->container().invalidate(aiSummaryDetailNotifierProvider(id));
        ASSERT_TRUE(waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            auto *shown = find<SummaryDetailView>("summaryDetailView");
            return shown && shown->summary().feedbackCount == 9;
        }));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Ends the test when the view is gone, because the lines below use it.
        ASSERT_TRUE(kept) << "the summary was made anew";
        EXPECT_TRUE(keptText && keptTile) << "its texts were made anew";
        EXPECT_EQ(kept->verticalScrollBar()->value(), 400);
        // The focused button must be the same object as before, not a new one that was given the
        // focus.
        EXPECT_EQ(QApplication::focusWidget(), more);
        EXPECT_EQ(summaryText->selectedText(), QStringLiteral("Guests"));
        EXPECT_EQ(shownText(kept, {"summaryText", "summaryTextMore"}), shownBefore);
        EXPECT_EQ(all("summaryHighlightTile").size(), 12);
        QStringList chips;
        for (SummaryPill *chip : all<SummaryPill>("summaryMetaChip"))
            chips << chip->text();
        EXPECT_TRUE(chips.contains(summaryCountText(9))) << chips.join(u'|').toStdString();
        if (c.wide) {
            EXPECT_TRUE(keptListChip && keptListChip->text() == summaryCountText(9)) << "the list's chip was made anew";
        }
        ASSERT_TRUE(keptTile);
        // The new answer raised the severity of the first highlight from low to high, and its
        // badge changed on the tile that was already there.
        EXPECT_EQ(keptTile->findChild<SummaryPill *>(QStringLiteral("summarySeverityBadge"))->text(),
                  QStringLiteral("High"));
        QStringList metas;
        for (QWidget *tile : all("summaryTopicTile")) {
            for (QLabel *label : tile->findChildren<QLabel *>())
                metas << label->text();
        }
        // The count of mentions went from 2 to 5. The texts of the tiles are joined, so it does
        // not matter which label carries the number.
        EXPECT_TRUE(metas.join(u'|').contains(QLatin1String("5"))) << metas.join(u'|').toStdString();
    }
}

// Another summary in the pane is shown on the same view, at its top, with its own texts and entries only: one with
// fewer problems, no recognitions and one topic after one with more of each, and the first again after it.
TEST_F(AIInsightsPageTest, AnotherSummaryIsShownOnTheSameViewWithItsOwnEntriesOnly)
{
    const std::string text = longText();
    Json moreHighlights = Json::array();
    for (const char *problem : {"Cold soup", "Slow lunch", "Loud music"})
        moreHighlights.push_back(Json{{"summary", problem}, {"type", "problem"}});
    // Entries of type "opportunity" appear under the recognitions, entries of type "problem" under
    // the problems.
    for (const char *recognition : {"Friendly staff", "Fresh bread"})
        moreHighlights.push_back(Json{{"summary", recognition}, {"type", "opportunity"}});
    Json moreTopics = Json::array();
    for (const char *topic : {"Soup", "Lunch", "Music"})
        moreTopics.push_back(Json{{"label", topic}, {"mention_count", 2}});
    insertSummary(restaurantId, "2026-01-05", "2026-01-11", "Week A. " + text, "weekly", nullptr, moreHighlights,
                  moreTopics);
    // Opened without an id, so the pane shows the first summary of the list. That is how inserting
    // or deleting a newer week changes what is shown.
    open(new AIInsightsPage(app->container(), *router, std::nullopt, true), QSize(1280, 800));
    SummaryDetailView *view = settledView();
    ASSERT_NE(view, nullptr);
    const QPointer<SummaryDetailView> kept(view);
    // Collects the visible texts of one card. A hidden or missing card gives an empty list, so
    // entries left over in a hidden card do not count as shown, and "no recognitions" can be
    // compared with {}.
    const auto entries = [&](const char *card, const char *label) {
        QStringList texts;
        auto *holder = view->findChild<QWidget *>(QString::fromLatin1(card));
        if (!holder || !holder->isVisibleTo(page))
            return texts;
        for (QLabel *shown : holder->findChildren<QLabel *>(QString::fromLatin1(label))) {
            if (shown->isVisibleTo(page))
                texts << shown->text().remove(QChar(0x200B));
        }
        return texts;
    };
    // Reads `view` by reference, so showsWeek has to have set it to the current view. Comparing
    // the number of tiles with both lists together catches leftovers outside the two cards, and
    // the scroll value has to be 0.
    const auto expectShows = [&](const char *week, const QStringList &problems, const QStringList &recognitions,
                                 const QStringList &topics) {
        SCOPED_TRACE(week);
        EXPECT_TRUE(shownText(view, {"summaryText"}).startsWith(QString::fromLatin1(week)));
        EXPECT_EQ(entries("summaryProblemsCard", "summaryHighlightText"), problems);
        EXPECT_EQ(entries("summaryRecognitionsCard", "summaryHighlightText"), recognitions);
        EXPECT_EQ(entries("summaryTopicsCard", "summaryTopicLabel"), topics);
        EXPECT_EQ(all("summaryHighlightTile").size(), problems.size() + recognitions.size());
        EXPECT_EQ(view->verticalScrollBar()->value(), 0);
    };
    expectShows("Week A", {"Cold soup", "Slow lunch", "Loud music"}, {"Friendly staff", "Fresh bread"},
                {"Soup", "Lunch", "Music"});

    const auto showsWeek = [&](const char *week) {
        return waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            view = find<SummaryDetailView>("summaryDetailView");
            // Waits for the text as well as for the view: the same view is reused, so its presence
            // alone does not tell which week it shows.
            return view && view->isVisibleTo(page)
                   && shownText(view, {"summaryText"}).startsWith(QString::fromLatin1(week))
                   && app->container().read(aiInsightsNotifierProvider).isData();
        });
    };
    ASSERT_TRUE(waitUntil([&] { return view->verticalScrollBar()->maximum() > 200; }));
    // Scrolls away from the top first, so that the value 0 checked for the next summary is the
    // result of the change.
    view->verticalScrollBar()->setValue(200);
    // A newer week comes first in the list, and so into the pane.
    const QString newer = insertSummary(restaurantId, "2026-01-12", "2026-01-18", "Week B. " + text, "weekly", nullptr,
                                        Json::array({Json{{"summary", "Long queue"}, {"type", "problem"}}}),
                                        Json::array({Json{{"label", "Queue"}, {"mention_count", 4}}}));
    // Week B starts a week later than Week A, so it becomes the first of the list and moves into
    // the pane.
    app->container().invalidate(aiInsightsNotifierProvider);
    ASSERT_TRUE(showsWeek("Week B"));
    EXPECT_EQ(view, kept.data()) << "the view was made anew";
    expectShows("Week B", {"Long queue"}, {}, {"Queue"});

    view->verticalScrollBar()->setValue(200);
    // Goes back from one problem, no recognition and one topic to three, two and three. The view
    // must also grow again after it has shrunk.
    backend.serviceRest("DELETE", QStringLiteral("/rest/v1/ai_summaries?id=eq.") + newer);
    app->container().invalidate(aiInsightsNotifierProvider);
    ASSERT_TRUE(showsWeek("Week A"));
    EXPECT_EQ(view, kept.data()) << "the view was made anew";
    expectShows("Week A", {"Cold soup", "Slow lunch", "Loud music"}, {"Friendly staff", "Fresh bread"},
                {"Soup", "Lunch", "Music"});
}

// A language switch gives the open summary its texts in the new language on the same widgets: it stays where it
// was scrolled to and keeps the text the owner selected.
TEST_F(AIInsightsPageTest, TheDetailPaneFollowsALanguageSwitchWhereTheOwnerLeftIt)
{
    // The language belongs to the process, not to the test. The destructor restores it even when
    // an assertion returns early; later tests compare English texts.
    struct EnglishAgain {
        ~EnglishAgain() { ZLocaleState::instance().setLocale(ZLocalization::defaultLocale()); }
    } englishAgain;
    openLongSummary();
    SummaryDetailView *view = nullptr;
    // Once everything the page shows has loaded and been drawn.
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        view = find<SummaryDetailView>("summaryDetailView");
        return app->container().read(currentWeeklySummaryStatusProvider).isData()
               && app->container().read(aiInsightsNotifierProvider).isData() && view && view->isVisibleTo(page)
               && view->verticalScrollBar()->maximum() > 200;
    }));
    // Handles what the last answers caused and drops replaced widgets, then fetches the view
    // again, since the pointer from the wait may be out of date.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    view = find<SummaryDetailView>("summaryDetailView");
    ASSERT_NE(view, nullptr);
    view->verticalScrollBar()->setValue(200);
    auto *summaryText = view->findChild<QLabel *>(QStringLiteral("summaryText"));
    auto *period = view->findChild<QLabel *>(QStringLiteral("summaryPeriod"));
    ASSERT_TRUE(summaryText && period);
    summaryText->setSelection(0, 6);
    const QPointer<SummaryDetailView> before(view);
    // Keeps a copy of the English text, because the label itself changes with the language.
    const QString english = period->text();

    ZLocaleState::instance().setLocale(ZLocalization::localeForLanguageCode(QStringLiteral("de")));
    // What a switch would build again is built and the widgets it replaced are gone.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(before.isNull()) << "the summary was built again";
    // The first comparison uses the same formatter under the new language, the second proves that
    // the text really changed; if the label had kept its old text, both together could not hold.
    EXPECT_EQ(period->text(), formatSummaryPeriod(view->summary().periodStart, view->summary().periodEnd));
    EXPECT_NE(period->text(), english);
    EXPECT_EQ(view->verticalScrollBar()->value(), 200);
    EXPECT_EQ(summaryText->selectedText(), QStringLiteral("Guests"));
}

// A summary text of one word of 200,000 characters: the list card and the summary show a bounded part of it, the
// page keeps its width, and "Show more" adds the next part, wide and narrow.
TEST_F(AIInsightsPageTest, ALongSummaryTextShowsItsFirstPartAndTheNextOnRequest)
{
    // "Lunchservice" has 12 characters; 16,667 repeats make 200,004, which are then cut to
    // 200,000. The text has no space, so there is no ordinary place to break a line.
    std::string word;
    while (word.size() < 200'000)
        word += "Lunchservice";
    word.resize(200'000);
    const QString id = insertSummary(restaurantId, "2026-01-05", "2026-01-11", word);
    const QString text = QString::fromStdString(word);
    for (const PageLayout &c : kPageLayouts) {
        SCOPED_TRACE(c.name);
        delete page;
        if (c.wide) {
            open(new AIInsightsPage(app->container(), *router, id, true), c.size);
            ASSERT_TRUE(waitUntil([&] { return all<SummaryListCard>("summaryListCard").size() == 1; }));
            auto *preview = all<ZClampedLabel>("summaryListCardText").value(0);
            ASSERT_NE(preview, nullptr);
            // Allows 1,000 characters of the text and one closing character. That last one is not
            // part of the text, so chopped(1) removes it before the rest is compared with the
            // beginning of the word.
            EXPECT_LE(preview->fullText().size(), 1'001);
            EXPECT_TRUE(text.startsWith(preview->fullText().chopped(1)));
        } else {
            open(new SummaryDetailPage(app->container(), *router, id), c.size);
        }
        SummaryDetailView *view = settledView();
        ASSERT_NE(view, nullptr);
        const QStringList parts = {"summaryText", "summaryTextMore"};
        // Puts the shown parts together without the invisible break points, so the result has to
        // be an exact beginning of the stored word.
        const QString first = shownText(view, parts);
        EXPECT_LE(first.size(), 1'500);
        EXPECT_TRUE(text.startsWith(first));
        // The page is as wide as the window, whatever the word.
        EXPECT_LE(page->minimumSizeHint().width(), c.size.width());
        // The content must fit the visible area; if it were wider, the summary would have to be
        // scrolled sideways.
        EXPECT_LE(view->widget()->width(), view->viewport()->width());

        press("summaryTextShowMore");
        ASSERT_TRUE(waitUntil([&] { return shownText(view, parts).size() > first.size(); }));
        const QString more = shownText(view, parts);
        // The limit covers both parts together. At most 3,000 of 200,000 characters are shown
        // then, which is why the button has to be there still.
        EXPECT_LE(more.size(), 3'000);
        EXPECT_TRUE(text.startsWith(more));
        EXPECT_TRUE(shows("summaryTextShowMore"));
        EXPECT_LE(page->minimumSizeHint().width(), c.size.width());
    }
}

// A summary of 3,000 highlights (half problems, half recognitions) and 1,500 topics: each list shows its first
// entries and how many there are; "Show more" adds the next ones.
TEST_F(AIInsightsPageTest, LongListsOfHighlightsAndTopicsShowTheirFirstEntriesWithTheirCount)
{
    Json highlights = Json::array();
    // Even numbers become problems and odd ones recognitions, so 3,000 entries give 1,500 in each
    // of the two cards.
    for (int i = 0; i < 3000; ++i)
        highlights.push_back(Json{{"summary", "Finding " + std::to_string(i)},
                                  {"type", i % 2 ? "opportunity" : "problem"},
                                  {"severity", "high"},
                                  {"category", "service"}});
    Json topics = Json::array();
    for (int i = 0; i < 1500; ++i)
        topics.push_back(Json{{"label", "Topic " + std::to_string(i)}, {"mention_count", i}});
    const QString id = insertSummary(restaurantId, "2026-01-05", "2026-01-11", "A busy week", "weekly", nullptr,
                                     std::move(highlights), std::move(topics));
    open(new AIInsightsPage(app->container(), *router, id, true), QSize(1280, 800));
    SummaryDetailView *view = settledView();
    ASSERT_NE(view, nullptr);
    // Counts the visible entries below one card. The same tile name occurs in the problems and in
    // the recognitions, so the search has to start at the card; a missing card counts as 0.
    const auto shownIn = [&](const char *card, const char *entry) {
        QWidget *holder = view->findChild<QWidget *>(QString::fromLatin1(card));
        int count = 0;
        for (QWidget *widget :
             holder ? holder->findChildren<QWidget *>(QString::fromLatin1(entry)) : QList<QWidget *>()) {
            if (widget->isVisibleTo(page))
                ++count;
        }
        return count;
    };
    // Returns an empty text for a hidden or missing label, so the comparison fails instead of
    // reading through a null pointer.
    const auto countText = [&](const char *name) {
        auto *label = view->findChild<QLabel *>(QString::fromLatin1(name));
        return label && label->isVisibleTo(page) ? label->text() : QString();
    };
    // `step` is the number of entries added at a time, and `inPart` the common beginning of the
    // names of the count label and the button.
    struct List {
        const char *card;
        const char *entry;
        const char *inPart;
        int step;
        int total;
    };
    const List lists[] = {
        {"summaryProblemsCard", "summaryHighlightTile", "summaryProblemsInPart", 10, 1500},
        {"summaryRecognitionsCard", "summaryHighlightTile", "summaryRecognitionsInPart", 10, 1500},
        {"summaryTopicsCard", "summaryTopicTile", "summaryTopicsInPart", 24, 1500},
    };
    for (const List &list : lists) {
        SCOPED_TRACE(list.card);
        EXPECT_EQ(shownIn(list.card, list.entry), list.step);
        const std::string count = std::string(list.inPart) + "Count";
        // For the topics this reads "Showing 24 of 1500", and "Showing 48 of 1500" after one
        // press.
        EXPECT_EQ(countText(count.c_str()), QStringLiteral("Showing %1 of %2").arg(list.step).arg(list.total));
        // The temporary string lives until the end of this statement, so the pointer is valid for
        // the whole call.
        press((std::string(list.inPart) + "ShowMore").c_str());
        EXPECT_TRUE(waitUntil([&] { return shownIn(list.card, list.entry) == 2 * list.step; }));
        EXPECT_EQ(countText(count.c_str()), QStringLiteral("Showing %1 of %2").arg(2 * list.step).arg(list.total));
    }
    // The list card names three topics, whatever their number.
    EXPECT_EQ(all<SummaryPill>("summaryTopicChip").size(), 3);
}

// Topics of one word and of several lines: the tiles of a row stand equally tall and each shows its whole label
// and the line below it, in English and in Greek, wide and narrow.
TEST_F(AIInsightsPageTest, TopicTilesOfARowAreEquallyTallAndShowTheirWholeText)
{
    // Restores the language when the test ends, also after a failed assertion in the middle of the
    // loops; Greek would otherwise reach the next test.
    struct EnglishAgain {
        ~EnglishAgain() { ZLocaleState::instance().setLocale(ZLocalization::defaultLocale()); }
    } englishAgain;
    // Short and long labels are mixed so that tiles of different natural height can meet in one
    // row, which is where unequal heights would show.
    const char *labels[] = {
        "Noise",     "The terrace heaters that were switched off while guests still sat outside after dark",
        "Wine list", "Bread refills that came late or not at all during the busy Saturday lunch",
        "Parking",   "Desserts"};
    Json topics = Json::array();
    for (const char *label : labels)
        topics.push_back(Json{{"label", label}, {"mention_count", 3}, {"polarity", "negative"}});
    const QString id = insertSummary(restaurantId, "2026-01-05", "2026-01-11", "A week", "weekly", nullptr,
                                     Json::array(), std::move(topics));
    for (const char *language : {"en", "el"}) {
        ZLocaleState::instance().setLocale(ZLocalization::localeForLanguageCode(QString::fromLatin1(language)));
        for (const QSize size : {QSize(1280, 800), QSize(420, 860)}) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(size.width()));
            // The old page goes after the language has been set, and the new one is built in that
            // language from the start.
            delete page;
            open(size.width() >= 960 ? static_cast<QWidget *>(new AIInsightsPage(app->container(), *router, id, true))
                                     : new SummaryDetailPage(app->container(), *router, id),
                 size);
            SummaryDetailView *view = settledView();
            ASSERT_NE(view, nullptr);
            const QList<QWidget *> tiles = view->findChildren<QWidget *>(QStringLiteral("summaryTopicTile"));
            ASSERT_EQ(tiles.size(), 6);
            // Groups the tiles by their top edge: tiles with the same y form a row. The grid's
            // number of columns need not be known.
            std::map<int, QList<QWidget *>> rows;
            for (QWidget *tile : tiles)
                rows[tile->y()].append(tile);
            if (size.width() >= 960) {
                // Six tiles in fewer than six rows mean that at least one row holds two. Without
                // this the comparison of heights could pass with nothing to compare. The narrow
                // page may have one tile in a row.
                EXPECT_LT(rows.size(), size_t(tiles.size())) << "no row holds two tiles";
            }
            for (const auto &[y, row] : rows) {
                for (QWidget *tile : row)
                    EXPECT_EQ(tile->height(), row.first()->height()) << "row at " << y;
            }
            for (QWidget *tile : tiles) {
                for (QLabel *label : tile->findChildren<QLabel *>()) {
                    if (!label->isVisibleTo(tile) || label->text().isEmpty())
                        continue;
                    SCOPED_TRACE(label->text().toStdString());
                    // A label lower than its wrapped text needs at its width would cut off the
                    // last lines.
                    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
                    const QRect inTile(label->mapTo(tile, QPoint(0, 0)), label->size());
                    // The label may be tall enough and still reach over the edge of its tile, so
                    // its rectangle is mapped into the tile and compared with the inner area.
                    EXPECT_TRUE(tile->contentsRect().contains(inTile))
                        << inTile.y() << "+" << inTile.height() << " in " << tile->height();
                }
            }
        }
    }
}

// The narrow list opens a summary on a page of its own; its title follows the language.
TEST_F(AIInsightsPageTest, TheNarrowListPushesTheSummaryPage)
{
    const QString id = insertSummary(restaurantId, "2026-01-05", "2026-01-11", "Pushed week");
    // The last argument chooses the narrow layout: the list stands alone, with an app bar and
    // without the heading and the pane, and no card is marked as selected.
    open(new AIInsightsPage(app->container(), *router, std::nullopt, false), QSize(420, 860));
    ASSERT_TRUE(waitUntil([&] { return all<SummaryListCard>("summaryListCard").size() == 1; }));
    EXPECT_FALSE(all<SummaryListCard>("summaryListCard").first()->isSelected());
    EXPECT_FALSE(shows("summaryDetailPane"));
    EXPECT_FALSE(shows("insightsHeading"));
    EXPECT_EQ(find<QLabel>("appBarTitle")->text(), QStringLiteral("AI Insights"));
    // The title has to change on the open page. The default language is set again before the cards
    // are used.
    ZLocaleState::instance().setLocale(ZLocalization::localeForLanguageCode(QStringLiteral("de")));
    EXPECT_TRUE(waitUntil([&] {
        auto *title = find<QLabel>("appBarTitle");
        return title && title->text() == QStringLiteral("KI-Einblicke");
    }));
    ZLocaleState::instance().setLocale(ZLocalization::defaultLocale());

    ASSERT_TRUE(waitUntil([&] { return all<SummaryListCard>("summaryListCard").size() == 1; }));
    test_support::click(all<SummaryListCard>("summaryListCard").first(), Qt::LeftButton);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/insights/") + id);
    // The summary was pushed on top of the list, so there is something to go back to; replacing
    // the location would leave nothing to pop.
    EXPECT_TRUE(router->canPop());
}

// Without a restaurant there is nothing to list and nothing to analyse; the schedule still shows.
TEST_F(AIInsightsPageTest, AnOwnerWithoutARestaurantSeesTheEmptyCardOnly)
{
    // Starts a second app whose state is overridden to have no restaurant. The fixture has already
    // stored one for this owner, so the override makes the difference, not the stored rows.
    test_support::AppContainer &bare =
        start(test_support::dashboardStateOverrides(test_support::DashboardState::noRestaurant));
    signIn(bare, kOwnerEmail);
    open(new AIInsightsPage(bare.container(), *router, std::nullopt, true), QSize(1280, 800));
    ASSERT_TRUE(waitUntil([&] { return shows("noInsightsCard") && shows("nextSummaryBanner"); }));
    // Uses find and not shows: the button and the caption must not exist even as hidden widgets.
    EXPECT_FALSE(find("generateSummaryButton"));
    EXPECT_FALSE(find("currentAnalysisPeriod"));
    EXPECT_FALSE(shows("summaryDetailPane"));
}

// Of two analyses of the current week with the same start, the newer one is listed, first.
TEST_F(AIInsightsPageTest, OfTwoCurrentWeekRowsOfOneStartTheNewerIsListed)
{
    // Asks the app for its current week instead of writing a date down, so the rows below fall
    // into the week the app itself uses, whenever the test runs.
    const CurrentWeeklySummaryStatus status = runTask(app->container().readFuture(currentWeeklySummaryStatusProvider));
    ASSERT_TRUE(status.period);
    const std::string start = status.period->startDateKey().toStdString();
    // Both analyses have the same start and differ in their creation time by one day, so that time
    // is what can decide between them.
    insertSummary(restaurantId, start.c_str(), start.c_str(), "Earlier run", "current_weekly", "2026-01-01T08:00:00Z");
    const QString newer = insertSummary(restaurantId, start.c_str(), start.c_str(), "Later run", "current_weekly",
                                        "2026-01-02T08:00:00Z");
    insertSummary(restaurantId, "2025-12-01", "2025-12-07", "A finished week");
    // The status above read the list before these rows were there.
    app->container().invalidate(aiInsightsNotifierProvider);
    open(new AIInsightsPage(app->container(), *router, std::nullopt, true), QSize(1280, 800));
    // Three rows were stored and two cards appear: the earlier analysis of the current week is
    // left out, the finished week stays.
    ASSERT_TRUE(waitUntil([&] { return all<SummaryListCard>("summaryListCard").size() == 2; }));
    const QList<SummaryListCard *> cards = all<SummaryListCard>("summaryListCard");
    EXPECT_EQ(cards[0]->summary().id, newer);
    EXPECT_TRUE(cards[0]->isSelected());
    EXPECT_EQ(cards[1]->summary().periodType, QStringLiteral("weekly"));
    EXPECT_EQ(find<QLabel>("summaryText")->text(), QStringLiteral("Later run"));
}

// The narrow summary page stands on the page background, whatever lies behind it.
TEST_F(AIInsightsPageTest, TheSummaryPageStandsOnThePageBackground)
{
    const QString id = insertSummary(restaurantId, "2026-01-05", "2026-01-11", "Own week");
    QPalette behind = window.palette();
    // Gives the window a colour of its own behind the page. A page that did not paint its
    // background could let this colour through in the margin.
    behind.setColor(QPalette::Window, QColor(0xFF, 0xC0, 0xC0));
    window.setPalette(behind);
    window.setAutoFillBackground(true);
    open(new SummaryDetailPage(app->container(), *router, id), QSize(420, 860));
    ASSERT_TRUE(waitUntil([&] { return shows("summaryDetailView"); }));
    const QImage picture = page->grab().toImage();
    // In the side margin beside the summary.
    EXPECT_EQ(picture.pixelColor(4, 400).rgb(), ZColors::pageBackground(page.data()).rgb());
}

} // namespace

namespace {

// The insights in the application's router, for an owner with one restaurant.
class RoutedInsightsTest : public test_support::RoutedAppTest {
protected:
    // The tests count on the rows they insert themselves: eight stored weeks have to give eight
    // cards.
    bool demoData() const override { return false; }

    // The owner signed in with a restaurant of their own; its id (empty when it did not load).
    QString signInWithARestaurant()
    {
        const QString owner = backend->createUser(kOwnerEmail, QStringLiteral("secret-pass"));
        // The restaurant is stored before the sign-in, so the app finds it on the first load of
        // the session.
        backend->insertRows(QStringLiteral("restaurants"),
                            Json::array({Json{{"owner_id", owner.toStdString()}, {"name", "Bistro"}}}));
        runTask(app->signIn(kOwnerEmail, QStringLiteral("secret-pass")));
        QString restaurant;
        // The result of the wait is not used: on a timeout the id is still empty, and the callers
        // assert that it is not.
        waitUntil([&] {
            const auto state = app->container().read(restaurantNotifierProvider);
            if (state.isData() && state.value())
                restaurant = state.value()->id();
            return !restaurant.isEmpty();
        });
        return restaurant;
    }
    // A summary that scrolls in the 800-pixel window: its text and ten problems.
    QString insertLongSummary(const QString &restaurant, const char *start, const char *end)
    {
        std::string text;
        for (int i = 0; i < 120; ++i)
            text += "Guests keep mentioning the slow lunch service and the cold soup. ";
        // The ten problems add height to the text, since the view needs a scroll range of more
        // than 200 pixels before shownView accepts it.
        Json highlights = Json::array();
        for (int i = 0; i < 10; ++i)
            highlights.push_back(
                Json{{"summary", "Guests waited long for their lunch, again and again, finding " + std::to_string(i)},
                     {"type", "problem"},
                     {"category", "service"}});
        const Json rows = backend->insertRows(QStringLiteral("ai_summaries"),
                                              Json::array({Json{{"restaurant_id", restaurant.toStdString()},
                                                                {"period_type", "weekly"},
                                                                {"period_start", start},
                                                                {"period_end", end},
                                                                {"summary_text", text},
                                                                {"avg_rating", 3},
                                                                {"feedback_count", 1},
                                                                {"highlights", highlights}}}));
        return rows.empty() ? QString() : QString::fromStdString(rows[0]["id"].get<std::string>());
    }
    // The shown summary view, once it shows `id` and is laid out to scroll (null when it does not come).
    SummaryDetailView *shownView(const QString &id)
    {
        SummaryDetailView *view = nullptr;
        const bool shown = waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Reset in each round, because a view found earlier may have been destroyed or may
            // have moved on to another summary.
            view = nullptr;
            for (SummaryDetailView *candidate : window.findChildren<SummaryDetailView *>()) {
                // Compares the id as well, since one view is reused for several summaries and may
                // still show the one before.
                if (candidate->isVisible() && candidate->summary().id == id)
                    view = candidate;
            }
            return view && view->verticalScrollBar()->maximum() > 200;
        });
        return shown ? view : nullptr;
    }
};

// On a wide window the owner opens one summary and then another from the list: the page, its list and the summary
// view stay, the view shows the other summary from its top, and the first one chosen again is shown there too.
TEST_F(RoutedInsightsTest, AnotherSummarySelectedIsShownOnThePageAlreadyBuilt)
{
    const QString restaurant = signInWithARestaurant();
    ASSERT_FALSE(restaurant.isEmpty());
    const QString older = insertLongSummary(restaurant, "2025-12-29", "2026-01-04");
    const QString newer = insertLongSummary(restaurant, "2026-01-05", "2026-01-11");
    engine().go(QStringLiteral("/insights/") + older);
    SummaryDetailView *view = shownView(older);
    ASSERT_NE(view, nullptr);
    const QPointer<SummaryDetailView> kept(view);
    const QPointer<AIInsightsPage> page(window.findChild<AIInsightsPage *>());
    ASSERT_TRUE(page);
    // Leaves the view halfway down, so that the value 0 after the change cannot just be the
    // starting position.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
    const auto cardOf = [&](const QString &id) -> SummaryListCard * {
        for (SummaryListCard *card : window.findChildren<SummaryListCard *>()) {
            if (card->isVisible() && card->summary().id == id)
                return card;
        }
        return nullptr;
    };
    // Taken before the click and checked after it, to prove that the list kept its cards when the
    // selection moved.
    const QPointer<SummaryListCard> newerCard(cardOf(newer));
    ASSERT_TRUE(newerCard);

    test_support::click(newerCard, Qt::LeftButton);
    // The location changes first and the view follows, so the two are awaited one after the other.
    ASSERT_TRUE(waitUntil([&] { return engine().currentLocation() == QStringLiteral("/insights/") + newer; }));
    view = shownView(newer);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view, kept.data()) << "the summary view was made anew";
    EXPECT_EQ(window.findChild<AIInsightsPage *>(), page.data()) << "the page was built anew";
    ASSERT_TRUE(page);
    // The page object is still the same one, so it must have taken over the id of the new route.
    EXPECT_EQ(page->summaryId(), newer);
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
    ASSERT_TRUE(newerCard);
    EXPECT_TRUE(newerCard->isSelected());
    ASSERT_NE(cardOf(older), nullptr);
    EXPECT_FALSE(cardOf(older)->isSelected());

    SummaryListCard *olderCard = cardOf(older);
    ASSERT_NE(olderCard, nullptr);
    test_support::click(olderCard, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return engine().currentLocation() == QStringLiteral("/insights/") + older; }));
    // Returning to the first summary must not create a second view either. shownView waits until
    // the id matches, so the same widget has to have switched back.
    EXPECT_EQ(shownView(older), kept.data());
    EXPECT_EQ(window.findChild<AIInsightsPage *>(), page.data());
}

// The owner reads the older of two summaries halfway down and deletes it: the one shown next opens at its top.
TEST_F(RoutedInsightsTest, TheSummaryShownAfterADeletionOpensAtItsTop)
{
    const QString restaurant = signInWithARestaurant();
    ASSERT_FALSE(restaurant.isEmpty());
    const QString older = insertLongSummary(restaurant, "2025-12-29", "2026-01-04");
    const QString newer = insertLongSummary(restaurant, "2026-01-05", "2026-01-11");
    // Without an id in the route the newest summary is shown. The older one is then chosen from
    // the list, as an owner would do it.
    engine().go(QStringLiteral("/insights"));
    ASSERT_NE(shownView(newer), nullptr);
    SummaryListCard *olderCard = nullptr;
    for (SummaryListCard *card : window.findChildren<SummaryListCard *>()) {
        if (card->isVisible() && card->summary().id == older)
            olderCard = card;
    }
    ASSERT_NE(olderCard, nullptr);
    test_support::click(olderCard, Qt::LeftButton);
    SummaryDetailView *view = shownView(older);
    ASSERT_NE(view, nullptr);
    // A position halfway down is what a view could wrongly carry over to the summary that takes
    // its place.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);

    auto *remove = view->findChild<QToolButton *>(QStringLiteral("deleteSummaryButton"));
    ASSERT_NE(remove, nullptr);
    test_support::click(remove, Qt::LeftButton);
    SummaryDeleteDialog *confirm = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        confirm = window.findChild<SummaryDeleteDialog *>();
        return confirm && confirm->isVisible();
    }));
    test_support::click(confirm->confirmButton(), Qt::LeftButton);
    // The deletion leads to the route without an id, where the remaining, newer summary is first
    // in the list and is shown.
    ASSERT_TRUE(waitUntil([&] { return engine().currentLocation() == "/insights"; }));
    view = shownView(newer);
    ASSERT_NE(view, nullptr);
    // Settled: the page no longer builds itself again.
    ASSERT_TRUE(waitUntil([&] { return app->container().read(aiInsightsNotifierProvider).isData(); }));
    QCoreApplication::processEvents();
    // Looked up once more after the list has been read again: that reload could replace the view
    // or move it after the first look.
    view = shownView(newer);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
}

// The window crosses 960 px both ways while the insights list is open: the same page changes its layout in place
// (narrow: its app bar, the list alone; wide: the list beside the pane), keeping its cards and the list's scroll
// position.
TEST_F(RoutedInsightsTest, CrossingTheWideLineKeepsThePage)
{
    const QString restaurant = signInWithARestaurant();
    ASSERT_FALSE(restaurant.isEmpty());
    for (int week = 0; week < 8; ++week) {
        // Eight weeks without gaps: the first starts on 3 November 2025, the last, 49 days later,
        // on 22 December.
        const QDate start = QDate(2025, 11, 3).addDays(7 * week);
        // The converted dates are temporaries that live until the call ends, so both pointers stay
        // valid while the row is written.
        insertLongSummary(restaurant, start.toString(Qt::ISODate).toLatin1().constData(),
                          start.addDays(6).toString(Qt::ISODate).toLatin1().constData());
    }
    engine().go(QStringLiteral("/insights"));
    QPointer<AIInsightsPage> page;
    ASSERT_TRUE(waitUntil([&] {
        page = window.findChild<AIInsightsPage *>();
        return page && page->isVisible() && page->findChildren<SummaryListCard *>().size() == 8;
    }));
    auto *list = page->findChild<QScrollArea *>(QStringLiteral("summaryList"));
    ASSERT_NE(list, nullptr);
    QPointer<SummaryListCard> first = page->findChildren<SummaryListCard *>().first();
    // Gives the window and the view inside it the same size and lets the layouts settle before the
    // next check. The height stays at 800, so the width alone changes the layout.
    const auto band = [&](int width) {
        window.resize(width, 800);
        view->resize(width, 800);
        QCoreApplication::processEvents();
        test_support::settleLayouts();
    };
    band(800);
    ASSERT_TRUE(waitUntil([&] { return page && !page->isWide(); }));
    EXPECT_EQ(engine().currentLocation(), QStringLiteral("/insights"));
    // The guarded pointer is still set, so the first card was moved into the other layout and not
    // built again.
    EXPECT_TRUE(first);
    EXPECT_FALSE(page->findChild<QWidget *>(QStringLiteral("summaryDetailPane"))->isVisible());
    EXPECT_FALSE(page->findChild<QWidget *>(QStringLiteral("insightsHeading"))->isVisible());
    ASSERT_TRUE(waitUntil([&] { return list->verticalScrollBar()->maximum() > 200; }));
    // Scrolled in the narrow layout and compared in the wide one, where the same scroll area has a
    // different width.
    list->verticalScrollBar()->setValue(200);

    band(1280);
    ASSERT_TRUE(waitUntil([&] { return page && page->isWide(); }));
    EXPECT_TRUE(first);
    EXPECT_EQ(window.findChild<AIInsightsPage *>(), page.data());
    EXPECT_TRUE(page->findChild<QWidget *>(QStringLiteral("summaryDetailPane"))->isVisible());
    EXPECT_TRUE(page->findChild<QWidget *>(QStringLiteral("insightsHeading"))->isVisible());
    // In the wide layout the list has a fixed width, and the pane takes the space beside it.
    EXPECT_EQ(list->width(), 360);
    EXPECT_EQ(list->verticalScrollBar()->value(), 200);
}

} // namespace
