/*
 * Follows a page pushed for a result from its opening to the moment the waiting coroutine gets its
 * answer. Fixture builds a router that stands at "/qr-codes", openAndWait pushes a page on it and
 * suspends, and a test then ends that page through its handle or through the engine. What the
 * coroutine saw is read from a shared Outcome, which can outlive both the page and the router. No
 * test runs an event loop, so the checks rely on the coroutine being resumed within the call that
 * removes the page.
 */
#include "platform/router/page_handle.h"

#include "platform/router/router_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace {

QWidget *namedPage(const QString &name)
{
    auto *label = new QLabel(name);
    label->setObjectName(name);
    return label;
}

ZRoute route(const QString &path, std::vector<ZRoute> children = {})
{
    // The builder captures the path by value because it is run long after this call has returned.
    return ZRoute{path, [path](const ZRouterState &) { return namedPage(path); }, std::move(children)};
}

// A sign-in page outside the shell, the main pages inside it; a redirect sends everything to "/login" while
// `signedOut` is set.
struct Fixture {
    // Parent of the engine, which is therefore deleted along with it; the raw pointer below owns
    // nothing.
    QWidget owner;
    ZRouterEngine *engine = nullptr;
    bool signedOut = false;

    Fixture()
    {
        ZRouterConfig config;
        config.routes.emplace_back(route(QStringLiteral("/login")));
        config.routes.emplace_back(ZShellRoute{
            [](const ZRouterState &, QWidget *child) {
                auto *frame = new QWidget;
                frame->setObjectName(QStringLiteral("shell"));
                (new QVBoxLayout(frame))->addWidget(child);
                return frame;
            },
            {route(QStringLiteral("/"), {route(QStringLiteral("qr-codes")), route(QStringLiteral("feedback"))})}});
        // The hook reads `signedOut` through `this`, so a test can flip it later, and the Fixture
        // must stay where it was built. "/login" is let through even when signed out, which is
        // where the redirect comes to rest.
        config.redirect = [this](const ZRouterState &state) -> std::optional<QString> {
            if (signedOut && state.matchedLocation != QLatin1String("/login"))
                return QStringLiteral("/login");
            return std::nullopt;
        };
        engine = new ZRouterEngine(std::move(config), &owner);
        // Leaves two entries on the stack, "/" and "/qr-codes" above it, which is the depth the
        // tests start from.
        engine->go(QStringLiteral("/qr-codes"));
    }
};

// What a caller of pushPageForResult saw, written when its wait ended.
struct Outcome {
    // Needed beside `value`, because a caller still waiting and a caller resumed without a result
    // both leave `value` empty.
    bool done = false;
    std::optional<QString> value;
    // The stack's depth when the caller was resumed.
    std::size_t depthOnResume = 0;
};

// Waits the way a page's coroutine does: the task runs on its own and no event loop spins here.
QCoro::Task<void> openAndWait(ZRouterEngine &engine, std::shared_ptr<Outcome> outcome,
                              std::function<QWidget *(ZPageHandle<QString>)> builder = {})
{
    ZRouterEngine *router = &engine;
    if (!builder)
        builder = [](ZPageHandle<QString>) { return namedPage(QStringLiteral("designer")); };
    // The task starts at once and runs up to this suspension, so the page is already on the stack
    // when openAndWait returns to the test. The lines below run only after the page has gone.
    std::optional<QString> value = co_await pushPageForResult<QString>(engine, QStringLiteral("designer"), builder);
    outcome->value = value;
    outcome->depthOnResume = router->stack().size();
    outcome->done = true;
}

// Makes a second handle from the id of the top entry. Call it directly after openAndWait, before
// another page is pushed, or it names the wrong page.
ZPageHandle<QString> topHandle(ZRouterEngine &engine) { return {&engine, engine.stack().back().id}; }

struct LeaveCase {
    const char *name;
    // Gets the fixture as well as the handle, since some ways of leaving go through the engine and
    // never touch the handle.
    std::function<void(Fixture &, const ZPageHandle<QString> &)> leave;
    // Empty when the page leaves without a result, which differs from a result that is an empty
    // text.
    std::optional<QString> result;
    QString locationAfter;
};

// GoogleTest calls this to print a parameter; without it a failure would show the raw bytes of the
// struct.
void PrintTo(const LeaveCase &c, std::ostream *os) { *os << c.name; }

class PushedPageLeaveTest : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(PushedPageLeaveTest, TheCallerGetsTheResultOnceThePageHasLeftTheStack)
{
    const LeaveCase &c = GetParam();
    Fixture f;
    const std::size_t depth = f.engine->stack().size();
    // A copy, so that it stays valid when the push changes the stack.
    const ZRouterStackEntry below = f.engine->stack().back();
    auto outcome = std::make_shared<Outcome>();
    QCoro::Task<void> task = openAndWait(*f.engine, outcome);

    // The page sits on top of the page it was opened from, at its location and in its shell.
    ASSERT_EQ(f.engine->stack().size(), depth + 1);
    const ZRouterStackEntry &top = f.engine->stack().back();
    EXPECT_TRUE(top.pushed);
    EXPECT_FALSE(top.isError());
    // The pushed page shares the shell of the page below instead of getting a second one.
    EXPECT_EQ(top.shell, below.shell);
    EXPECT_EQ(f.engine->currentLocation(), QStringLiteral("/qr-codes"));
    const ZPageHandle<QString> handle = topHandle(*f.engine);
    EXPECT_TRUE(handle.isOpen());
    EXPECT_FALSE(outcome->done);

    // The caller has to be resumed before this returns, as nothing processes events between it and
    // the next check.
    c.leave(f, handle);
    ASSERT_TRUE(outcome->done);
    EXPECT_EQ(outcome->value, c.result);
    EXPECT_EQ(f.engine->currentLocation(), c.locationAfter);
    EXPECT_FALSE(handle.isOpen());
    // A handle whose page has gone answers false. The depth check below also shows that the late
    // call removed no other page.
    EXPECT_FALSE(handle.close(QStringLiteral("late")));
    // Resumed after the stack had changed, never in between.
    EXPECT_EQ(outcome->depthOnResume, f.engine->stack().size());
}

// Only the two close cases deliver a value. An empty QString still counts as a result, while
// dismiss, pop, back, go and a redirect all resume the caller with nullopt. The last argument
// turns the case name into the test name, so names must be unique and hold only characters
// GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Leaving, PushedPageLeaveTest,
    ::testing::Values(LeaveCase{"close",
                                [](Fixture &, const ZPageHandle<QString> &h) { EXPECT_TRUE(h.close("chosen")); },
                                "chosen", "/qr-codes"},
                      LeaveCase{"closeWithEmptyText",
                                [](Fixture &, const ZPageHandle<QString> &h) { h.close(QString()); }, QString(),
                                "/qr-codes"},
                      LeaveCase{"dismiss", [](Fixture &, const ZPageHandle<QString> &h) { EXPECT_TRUE(h.dismiss()); },
                                std::nullopt, "/qr-codes"},
                      LeaveCase{"pop", [](Fixture &f, const ZPageHandle<QString> &) { EXPECT_TRUE(f.engine->pop()); },
                                std::nullopt, "/qr-codes"},
                      LeaveCase{"back", [](Fixture &, const ZPageHandle<QString> &h) { EXPECT_TRUE(h.back()); },
                                std::nullopt, "/qr-codes"},
                      LeaveCase{"go", [](Fixture &f, const ZPageHandle<QString> &) { f.engine->go("/feedback"); },
                                std::nullopt, "/feedback"},
                      LeaveCase{"redirectOnRefresh",
                                [](Fixture &f, const ZPageHandle<QString> &) {
                                    // Setting the flag does nothing by itself; refresh() runs the
                                    // redirect again, which then moves the router to "/login" and
                                    // takes the pushed page with it.
                                    f.signedOut = true;
                                    f.engine->refresh();
                                },
                                std::nullopt, "/login"}),
    [](const ::testing::TestParamInfo<LeaveCase> &info) { return std::string(info.param.name); });

TEST(PushedPageTest, RefreshWithoutRedirectKeepsThePage)
{
    Fixture f;
    auto outcome = std::make_shared<Outcome>();
    QCoro::Task<void> task = openAndWait(*f.engine, outcome);
    // The redirect is asked again and lets the location through, so the pushed page must survive
    // although it has no route of its own.
    f.engine->refresh();
    EXPECT_TRUE(f.engine->stack().back().pushed);
    EXPECT_FALSE(outcome->done);
}

TEST(PushedPageTest, ABackHandlerMayKeepThePageAndClosingALowerPageClosesThoseAbove)
{
    Fixture f;
    auto lower = std::make_shared<Outcome>();
    QCoro::Task<void> lowerTask = openAndWait(*f.engine, lower);
    const ZPageHandle<QString> lowerHandle = topHandle(*f.engine);
    auto upper = std::make_shared<Outcome>();
    QCoro::Task<void> upperTask = openAndWait(*f.engine, upper);
    const ZPageHandle<QString> upperHandle = topHandle(*f.engine);

    int asked = 0;
    // A handler that returns true keeps the page. The first call raises `asked` to 1 and returns
    // true, so back() reports false and nothing leaves the stack.
    upperHandle.setBackHandler([&asked] { return ++asked == 1; });
    EXPECT_FALSE(f.engine->back());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(upperHandle.isOpen());
    EXPECT_FALSE(upper->done);

    // Closing the lower page takes the upper one with it. Both callers are resumed, but only the
    // one whose handle was closed gets the text.
    EXPECT_TRUE(lowerHandle.close(QStringLiteral("lower")));
    ASSERT_TRUE(lower->done && upper->done);
    EXPECT_EQ(lower->value, QStringLiteral("lower"));
    EXPECT_EQ(upper->value, std::nullopt);
    EXPECT_EQ(f.engine->stack().size(), 2u);
}

TEST(PushedPageTest, PagesStillOpenWhenTheRouterGoesCloseWithoutAResult)
{
    auto outcome = std::make_shared<Outcome>();
    // Declared outside the block so that the task outlives the router, whose destruction is what
    // ends the wait.
    QCoro::Task<void> task;
    {
        Fixture f;
        task = openAndWait(*f.engine, outcome);
        EXPECT_FALSE(outcome->done);
    }
    EXPECT_TRUE(outcome->done);
    EXPECT_EQ(outcome->value, std::nullopt);
}

TEST(PushedPageTest, TheViewShowsThePageInTheShellAndKeepsThePageBelow)
{
    Fixture f;
    // Declared after the fixture and so destroyed before it, which takes the view out of its
    // parent's children before the parent would delete them.
    ZRouterView view(f.engine, &f.owner);
    QPointer<QWidget> shell = view.currentShell();
    QPointer<QWidget> below = view.currentPage();
    ASSERT_TRUE(shell && below);

    QPointer<QPushButton> confirm;
    auto outcome = std::make_shared<Outcome>();
    // The builder runs before openAndWait returns, so `confirm` is already set at the check that
    // follows.
    QCoro::Task<void> task = openAndWait(*f.engine, outcome, [&confirm](ZPageHandle<QString> handle) {
        auto *button = new QPushButton(QStringLiteral("Confirm"));
        // The page closes itself from its own click.
        QObject::connect(button, &QPushButton::clicked, button, [handle] { handle.close(QStringLiteral("ok")); });
        confirm = button;
        return button;
    });
    ASSERT_TRUE(confirm);
    EXPECT_EQ(view.currentPage(), confirm.data());
    EXPECT_EQ(view.currentShell(), shell.data());

    confirm->click();
    ASSERT_TRUE(outcome->done);
    EXPECT_EQ(outcome->value, QStringLiteral("ok"));
    EXPECT_EQ(view.currentPage(), below.data());
    // The page is deleted later, because its own click is still being delivered when it closes.
    // Without a running event loop, the pending deletion has to be carried out by hand before the
    // pointer can be seen to turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(confirm);
    EXPECT_TRUE(below);
}

} // namespace
