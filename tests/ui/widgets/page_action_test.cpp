/*
 * Each test starts `runPageAction` on a `ZCompletion` that it completes or fails by hand, so it
 * can change the page while the action is still waiting. `runTask` then drives the started task to
 * its end and hands back the result. What the user was told is read from the visible toasts under
 * the window, and what was reported from a log that the container's logger fills. The fixture ties
 * these together: one window, one page inside it, and one container with the logger overridden.
 */
#include "ui/widgets/page_action.h"

#include "platform/async/completion.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "themed_test.h"
#include "ui/widgets/message_toast.h"

#include "support/failure.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

using test_support::failure;
using test_support::runTask;
using widget_test::LogEntry;

namespace {

struct PageActionTest : ::testing::Test {
    // Must stay above `container`, whose initializer hands this pointer to the logger. The
    // logger's closure holds its own copy, so the test and the logger append to and read the same
    // vector.
    std::shared_ptr<std::vector<LogEntry>> log = std::make_shared<std::vector<LogEntry>>();
    ZProviderContainer container{
        {loggerProvider.overrideWithValue(std::make_shared<QuenlarLogger>(widget_test::capturingLogger(log)))}};
    QWidget window;
    // Owned by the window through Qt's parent link. Deleting it by hand is allowed, since a
    // deleted child leaves its parent's list and is not deleted twice.
    QWidget *page = new QWidget(&window);

    PageActionTest()
    {
        window.resize(800, 600);
        page->resize(800, 600);
        window.show();
    }

    QStringList shownNotices() const
    {
        QStringList texts;
        // The search starts at the window and not at the page, so a toast is found wherever below
        // the window it is parented. Hidden toasts are skipped because a dismissed one may still
        // exist as an object.
        for (auto *child : window.findChildren<QWidget *>(QString::fromLatin1(ZMessageToast::kObjectName))) {
            if (child->isVisible())
                texts << child->findChild<QLabel *>(QStringLiteral("messageToastText"))->text();
        }
        return texts;
    }

    bool logged(const QString &fragment) const
    {
        return std::any_of(log->cbegin(), log->cend(),
                           [&](const LogEntry &entry) { return entry.text.contains(fragment); });
    }
};

} // namespace

TEST_F(PageActionTest, ASucceededActionShowsNothingAndGivesItsResult)
{
    ZCompletion<void> done;
    // A QCoro task starts running when it is created, so the action is already waiting on `done`
    // before the next line completes it.
    QCoro::Task<bool> running =
        runPageAction({.page = page, .container = &container, .fallback = QStringLiteral("F")}, done.wait());
    done.complete();
    EXPECT_TRUE(runTask(std::move(running)));

    ZCompletion<int> counted;
    // An action with a value gives an optional, so a failure stays distinct from every value,
    // where the void form above can give a plain bool.
    QCoro::Task<std::optional<int>> counting =
        runPageAction({.page = page, .container = &container, .fallback = QStringLiteral("F")}, counted.wait());
    counted.complete(7);
    EXPECT_EQ(runTask(std::move(counting)), std::optional<int>(7));
    EXPECT_TRUE(shownNotices().isEmpty());
}

TEST_F(PageActionTest, AFailureIsReportedAndToldWhileThePageShows)
{
    // One row is one failing action. An empty `reportContext` means that no report is expected,
    // and empty `notices` means that the user must be told nothing.
    struct Case {
        const char *name;
        QString reportContext;
        std::function<QString(const std::exception_ptr &)> message;
        bool pageGone;
        bool movedOn; // the page shows something else by the time the action ends
        QStringList notices;
    };
    const std::vector<Case> cases = {
        {"fallback", {}, {}, false, false, {QStringLiteral("Could not save.")}},
        {"reported", QStringLiteral("Page.save failed"), {}, false, false, {QStringLiteral("Could not save.")}},
        {"own text",
         {},
         [](const std::exception_ptr &) { return QStringLiteral("Saving is off."); },
         false,
         false,
         {QStringLiteral("Saving is off.")}},
        {"page gone", QStringLiteral("Page.save failed"), {}, true, false, {}},
        {"page moved on", {}, {}, false, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        // The "page gone" row leaves `page` null. The row after it needs a live page again, so
        // that `stillShown` alone accounts for its silence.
        if (!page)
            page = new QWidget(&window);
        ZCompletion<void> done;
        // Captured by reference and changed only after the action has started, so `stillShown`
        // answers true at the start and false at the end. A check made only up front would miss
        // the change.
        bool movedOn = false;
        QCoro::Task<bool> running = runPageAction({.page = page,
                                                   .container = &container,
                                                   .reportContext = c.reportContext,
                                                   .fallback = QStringLiteral("Could not save."),
                                                   .message = c.message,
                                                   .stillShown = [&movedOn] { return !movedOn; }},
                                                  done.wait());
        if (c.pageGone) {
            delete page;
            page = nullptr;
        }
        movedOn = c.movedOn;
        done.fail(failure(std::runtime_error("connection refused")));
        EXPECT_FALSE(runTask(std::move(running)));
        // Silence is checked through the log, which is cleared for each row, whereas a toast from
        // an earlier row could still be on the window. Where notices are expected the whole list
        // must match, so an older toast must no longer be visible.
        if (c.notices.isEmpty())
            EXPECT_FALSE(logged(QStringLiteral("[UI] error")));
        else
            EXPECT_EQ(shownNotices(), c.notices);
        // Reporting does not depend on the page: the "page gone" row shows no notice but still
        // expects "Page.save failed" in the log.
        EXPECT_EQ(logged(QStringLiteral("Page.save failed")), !c.reportContext.isEmpty());
    }
}

TEST_F(PageActionTest, WhatTheActionRunsOnIsHeldUntilItEnds)
{
    auto holder = std::make_shared<int>(1);
    const std::weak_ptr<int> watched = holder;
    ZCompletion<void> done;
    // `holder` is moved in and `watched` is only a weak pointer, so from here on nothing in the
    // test keeps the int alive. That it has not expired shows that the waiting action owns it.
    QCoro::Task<bool> running =
        runPageAction({.page = page, .container = &container, .keepAlive = std::move(holder)}, done.wait());
    EXPECT_FALSE(watched.expired());
    done.complete();
    EXPECT_TRUE(runTask(std::move(running)));
    EXPECT_TRUE(watched.expired());
}
