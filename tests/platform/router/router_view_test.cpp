/*
 * Runs the router engine with a view attached and checks which widgets are kept, updated in place
 * or built anew as the location or the width changes. Engine calls change the stack, the view
 * follows, and the tests compare widget pointers and object names before and after. Pages that
 * leave are deleted later and not at once, so a test has to carry out the pending deletions before
 * it expects a QPointer to be null. The last three tests bring route tables of their own to cover
 * pages that take on a new state.
 */
#include "platform/router/router_view.h"

#include "platform/layout/width_watcher.h"
#include "support/click.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Page widgets named after their location, so that tests can tell them apart.
QWidget *namedPage(const QString &name)
{
    auto *label = new QLabel(name);
    label->setObjectName(name);
    return label;
}

// The builders capture `this`, so a Fixture has to stay where it was built for as long as its
// engine can build pages.
struct Fixture {
    ZRouterEngine *engine = nullptr;
    // Counts the frames built, so a test can tell a shell that was kept from one rebuilt with the
    // same look.
    int shellBuilds = 0;
    // Declared last and so destroyed first: the engine, its child, is gone before the other
    // members the builders use.
    QWidget owner;

    Fixture()
    {
        ZRouterConfig config;
        config.routes.emplace_back(ZRoute{QStringLiteral("/login"), [this](const ZRouterState &) {
                                              auto *button = new QPushButton(QStringLiteral("Sign in"));
                                              button->setObjectName(QStringLiteral("signIn"));
                                              // Navigating away deletes the page whose button is still delivering the
                                              // click.
                                              QObject::connect(button, &QPushButton::clicked, engine,
                                                               [this] { engine->go(QStringLiteral("/")); });
                                              return button;
                                          }});
        ZRoute detail{QStringLiteral(":id"),
                      [](const ZRouterState &state) {
                          // The builder reads the width of its host, so one location gives
                          // "list:abc" on a wide view and "detail:abc" on a narrow one. The prefix
                          // lets a test see which side was built.
                          const bool wide = ZWidthWatcher::isWideWidth(state.hostWidth);
                          return namedPage((wide ? QStringLiteral("list:") : QStringLiteral("detail:"))
                                           + state.pathParameters.value(QStringLiteral("id")));
                      },
                      {},
                      true};
        ZRoute feedback{QStringLiteral("feedback"),
                        [](const ZRouterState &) { return namedPage("feedback"); },
                        {std::move(detail)}};
        ZRoute home{QStringLiteral("/"), [](const ZRouterState &) { return namedPage("home"); }, {}};
        home.children.push_back(std::move(feedback));
        home.children.push_back(
            ZRoute{QStringLiteral("settings"), [](const ZRouterState &) { return namedPage("settings"); }});
        config.routes.emplace_back(ZShellRoute{[this](const ZRouterState &, QWidget *child) {
                                                   ++shellBuilds;
                                                   auto *frame = new QWidget;
                                                   frame->setObjectName(QStringLiteral("shell"));
                                                   (new QVBoxLayout(frame))->addWidget(child);
                                                   return frame;
                                               },
                                               {std::move(home)}});
        // The builders above read `engine` through `this` when they run, so it does not matter
        // that the pointer is still null while the table is being written.
        engine = new ZRouterEngine(std::move(config), &owner);
    }
};

// Gives an empty name when no page is shown, so a test fails on the comparison and does not crash
// on a null page.
QString shownName(const ZRouterView &view) { return view.currentPage() ? view.currentPage()->objectName() : QString(); }

TEST(RouterViewTest, ShellStaysWhileItsPagesChange)
{
    Fixture f;
    // Declared after the fixture, so it is destroyed before `f.owner` could delete it as a child.
    ZRouterView view(f.engine, &f.owner);
    f.engine->go(QStringLiteral("/feedback"));
    QPointer<QWidget> shell = view.currentShell();
    ASSERT_TRUE(shell);
    EXPECT_EQ(shownName(view), QStringLiteral("feedback"));
    QPointer<QWidget> feedbackPage = view.currentPage();

    f.engine->push(QStringLiteral("/settings"));
    EXPECT_EQ(shownName(view), QStringLiteral("settings"));
    EXPECT_EQ(view.currentShell(), shell.data());
    // The new page sits inside the frame that was already there; the same shell pointer alone
    // would not prove that.
    EXPECT_TRUE(shell->isAncestorOf(view.currentPage()));
    f.engine->pop();
    // Back shows the page that was left, not a new one.
    EXPECT_EQ(view.currentPage(), feedbackPage.data());
    // This takes "/feedback" off the stack, but "/" belongs to the same shell route, so the frame
    // stays and the build count remains 1.
    f.engine->go(QStringLiteral("/"));
    EXPECT_EQ(shownName(view), QStringLiteral("home"));
    EXPECT_EQ(view.currentShell(), shell.data());
    EXPECT_EQ(f.shellBuilds, 1);

    f.engine->go(QStringLiteral("/login"));
    // "/login" lies outside the shell route, so leaving the main pages drops the frame as well.
    EXPECT_EQ(view.currentShell(), nullptr);
    EXPECT_EQ(shownName(view), QStringLiteral("signIn"));
    // Without an event loop the deletions stay queued; only after this call can the two pointers
    // below turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shell);
    EXPECT_FALSE(feedbackPage);
}

TEST(RouterViewTest, WidthBreakpointSwitchesTheLayoutAndKeepsTheLocation)
{
    Fixture f;
    ZRouterView view(f.engine, &f.owner);
    // Qt holds back resize events while a widget is hidden, so the owner must be visible for the
    // resizes below to arrive. The view has to exist before this call, as a child added to a
    // parent already shown stays hidden.
    f.owner.show();
    view.resize(1200, 700);
    f.engine->go(QStringLiteral("/feedback/abc"));
    EXPECT_EQ(shownName(view), QStringLiteral("list:abc"));
    QPointer<QWidget> shell = view.currentShell();

    struct Step {
        int width;
        const char *page;
    };
    // The view starts at 1200, on the wide side. 959 is narrow and 960 wide, so the breakpoint
    // itself counts as wide; 961 stays on the same side, and 600 crosses back.
    for (const Step step :
         {Step{959, "detail:abc"}, Step{960, "list:abc"}, Step{961, "list:abc"}, Step{600, "detail:abc"}}) {
        // Taken before the resize, so that the page shown afterwards can be compared with it.
        QPointer<QWidget> before = view.currentPage();
        view.resize(step.width, 700);
        EXPECT_EQ(shownName(view), QString::fromLatin1(step.page)) << step.width;
        EXPECT_EQ(f.engine->currentLocation(), QStringLiteral("/feedback/abc"));
        EXPECT_EQ(view.currentShell(), shell.data());
        // Only a change of side rebuilds the page.
        if (before && before->objectName() == QString::fromLatin1(step.page)) {
            // Reached only for 961, where the page before and the page expected are both
            // "list:abc": the very same widget must still be shown.
            EXPECT_EQ(view.currentPage(), before.data());
        }
    }
    // A page that does not depend on the width is kept across the breakpoint.
    f.engine->pop();
    QPointer<QWidget> list = view.currentPage();
    // The view was left at 600, so 1000 crosses the breakpoint again, this time with the feedback
    // page, whose builder ignores the width.
    view.resize(1000, 700);
    EXPECT_EQ(view.currentPage(), list.data());
}

TEST(RouterViewTest, UnmatchedLocationShowsTheErrorPageAsPlainText)
{
    Fixture f;
    ZRouterView view(f.engine, &f.owner);
    view.resize(400, 300);
    f.owner.show();
    // The location holds markup on purpose. A QLabel left to detect the format by itself would
    // render the tags, so the error page must ask for plain text and show them as typed.
    f.engine->go(QStringLiteral("/<b>nope</b>"));
    ASSERT_EQ(shownName(view), QStringLiteral("routerErrorPage"));
    // The error page's parts are found by object name, so renaming them in the page breaks this
    // test.
    auto *detail = view.currentPage()->findChild<QLabel *>(QStringLiteral("routerErrorDetail"));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->textFormat(), Qt::PlainText);
    EXPECT_EQ(detail->text(), QStringLiteral("Page not found: /<b>nope</b>"));

    // Its Home button is the way back.
    auto *home = view.currentPage()->findChild<QPushButton *>(QStringLiteral("routerErrorHomeButton"));
    ASSERT_NE(home, nullptr);
    test_support::click(home, Qt::LeftButton);
    EXPECT_EQ(f.engine->currentLocation(), QStringLiteral("/"));
    EXPECT_EQ(shownName(view), QStringLiteral("home"));
}

TEST(RouterViewTest, PageMayNavigateAwayFromItsOwnClick)
{
    Fixture f;
    ZRouterView view(f.engine, &f.owner);
    view.resize(400, 300);
    f.owner.show();
    f.engine->start();
    f.engine->go(QStringLiteral("/login"));
    auto *button = view.findChild<QPushButton *>(QStringLiteral("signIn"));
    ASSERT_NE(button, nullptr);
    // The click handler calls go("/") while the button is still delivering its signal. Deleting
    // the page on the spot would destroy the button in the middle of its own click, so the
    // deletion must wait until the call has returned.
    test_support::click(button, Qt::LeftButton);
    EXPECT_EQ(f.engine->currentLocation(), QStringLiteral("/"));
    EXPECT_EQ(shownName(view), QStringLiteral("home"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The page had to survive the click, but it must not stay behind as a hidden child of the
    // view.
    EXPECT_EQ(view.findChild<QPushButton *>(QStringLiteral("signIn")), nullptr);
}

// A route that shows another query in place keeps its page when only the query changes and tells it each new state;
// another path, and a route without that, build a page of their own.
TEST(RouterViewTest, ARouteThatUpdatesInPlaceKeepsItsPageForAnotherQuery)
{
    QWidget owner;
    QStringList updates;
    ZRouterConfig config;
    // The object name is set once, when the page is built, and update leaves it alone. It
    // therefore records the location the widget was made for, which is the left side of each entry
    // in `updates`.
    ZRoute feed{QStringLiteral("/feed"), [](const ZRouterState &state) { return namedPage(state.fullLocation); }};
    feed.update = [&updates](QWidget *page, const ZRouterState &state) {
        updates << page->objectName() + QStringLiteral(" -> ") + state.fullLocation;
        // True tells the router that the page has taken the new state and can stay.
        return true;
    };
    config.routes.emplace_back(std::move(feed));
    config.routes.emplace_back(
        ZRoute{QStringLiteral("/plain"), [](const ZRouterState &state) { return namedPage(state.fullLocation); }});
    auto *engine = new ZRouterEngine(std::move(config), &owner);
    ZRouterView view(engine, &owner);

    engine->go(QStringLiteral("/feed"));
    const QPointer<QWidget> first = view.currentPage();
    ASSERT_TRUE(first);
    engine->go(QStringLiteral("/feed?id=a"));
    engine->go(QStringLiteral("/feed?id=b"));
    EXPECT_EQ(view.currentPage(), first.data());
    // Both entries start with "/feed", which shows that one widget took both queries. The first
    // visit built the page and caused no update.
    EXPECT_EQ(updates, (QStringList{"/feed -> /feed?id=a", "/feed -> /feed?id=b"}));
    // The same location again tells the page nothing new.
    engine->go(QStringLiteral("/feed?id=b"));
    EXPECT_EQ(updates.size(), 2);

    engine->go(QStringLiteral("/plain?x=1"));
    const QPointer<QWidget> plain = view.currentPage();
    // This route has no update function, so a changed query alone is enough to replace its page.
    engine->go(QStringLiteral("/plain?x=2"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(plain.isNull());
    EXPECT_EQ(shownName(view), QStringLiteral("/plain?x=2"));
    EXPECT_EQ(updates.size(), 2);
}

// A route whose page shows other path parameters in place keeps it for another id; a page that cannot show the
// new state (the route built another kind) is built anew.
TEST(RouterViewTest, ARouteThatUpdatesPathParametersKeepsItsPageForAnotherId)
{
    QWidget owner;
    QStringList updates;
    ZRouterConfig config;
    ZRoute item{QStringLiteral(":id"), [](const ZRouterState &state) {
                    QWidget *page = namedPage(state.fullLocation);
                    // Marks the kind of page at build time: ids that start with "x" stand for a
                    // page that cannot be updated in place.
                    page->setProperty("inPlace", !state.pathParameters.value(QStringLiteral("id")).startsWith('x'));
                    return page;
                }};
    // Extends updating in place from a changed query to a changed id in the path.
    item.updatesPathParameters = true;
    item.update = [&updates](QWidget *page, const ZRouterState &state) {
        // Refuses in both directions: a page of the other kind cannot take any state, and a state
        // that needs the other kind cannot go into this page.
        if (!page->property("inPlace").toBool() || state.pathParameters.value(QStringLiteral("id")).startsWith('x'))
            return false;
        updates << page->objectName() + QStringLiteral(" -> ") + state.fullLocation;
        return true;
    };
    ZRoute items{QStringLiteral("/items"), [](const ZRouterState &state) { return namedPage(state.fullLocation); }};
    items.children.push_back(std::move(item));
    config.routes.emplace_back(std::move(items));
    auto *engine = new ZRouterEngine(std::move(config), &owner);
    ZRouterView view(engine, &owner);

    engine->go(QStringLiteral("/items/a"));
    const QPointer<QWidget> first = view.currentPage();
    ASSERT_TRUE(first);
    engine->go(QStringLiteral("/items/b"));
    engine->go(QStringLiteral("/items/c?tab=2"));
    EXPECT_EQ(view.currentPage(), first.data());
    // The second entry starts with "/items/a" and not "/items/b", because the widget built for "a"
    // is still the one shown.
    EXPECT_EQ(updates, (QStringList{"/items/a -> /items/b", "/items/a -> /items/c?tab=2"}));

    // The page cannot show this one: another page stands for it.
    engine->go(QStringLiteral("/items/x"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(shownName(view), QStringLiteral("/items/x"));
    EXPECT_EQ(updates.size(), 2);
}

// A route that takes over the page shown keeps the page of its child route when its own location follows (a wide
// list drawn for /items/<id> that selects another item at /items?id=<id>); a page of another kind, or one its update
// does not take, is not kept.
TEST(RouterViewTest, ARouteThatTakesOverTheShownPageKeepsItForItsOwnLocation)
{
    QWidget owner;
    QStringList updates;
    ZRouterConfig config;
    ZRoute item{QStringLiteral(":id"), [](const ZRouterState &state) {
                    QWidget *page = namedPage(state.fullLocation);
                    // Every id except "x" gets a page that counts as a list; the parent's update
                    // relies on this mark to know what it may take over.
                    page->setProperty("list", state.pathParameters.value(QStringLiteral("id")) != QStringLiteral("x"));
                    return page;
                }};
    ZRoute items{QStringLiteral("/items"), [](const ZRouterState &state) { return namedPage(state.fullLocation); }};
    // Belongs to the parent route but may be handed a widget that the child's builder made, so it
    // has to check the kind of page before accepting it.
    items.update = [&updates](QWidget *page, const ZRouterState &state) {
        if (!page->property("list").toBool())
            return false;
        updates << page->objectName() + QStringLiteral(" -> ") + state.fullLocation;
        return true;
    };
    // Allows the page shown for "/items/a" to become the page of "/items?id=b", although a
    // different route built it.
    items.takesOverShownPage = true;
    items.children.push_back(std::move(item));
    ZRoute other{QStringLiteral("/other"), [](const ZRouterState &state) { return namedPage(state.fullLocation); }};
    config.routes.emplace_back(std::move(items));
    config.routes.emplace_back(std::move(other));
    auto *engine = new ZRouterEngine(std::move(config), &owner);
    ZRouterView view(engine, &owner);

    engine->go(QStringLiteral("/items/a"));
    const QPointer<QWidget> first = view.currentPage();
    ASSERT_TRUE(first);
    engine->go(QStringLiteral("/items?id=b"));
    engine->go(QStringLiteral("/items?id=c"));
    // A page that had been replaced would still be alive until now, so the pending deletions run
    // first to make the null check mean something.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(first.isNull()) << "the page was built anew";
    EXPECT_EQ(view.currentPage(), first.data());
    // The second step is an ordinary change of query on a page taken over earlier; its name still
    // tells that it was built for "/items/a".
    EXPECT_EQ(updates, (QStringList{"/items/a -> /items?id=b", "/items/a -> /items?id=c"}));

    // Another route's page is never handed on.
    engine->go(QStringLiteral("/other"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(shownName(view), QStringLiteral("/other"));
    // A page its update does not take stands down for a new one.
    engine->go(QStringLiteral("/items/x"));
    const QPointer<QWidget> detail = view.currentPage();
    // The page for "x" is not marked as a list, so update returns false and the parent's own
    // builder makes the page, named after "/items?id=d".
    engine->go(QStringLiteral("/items?id=d"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(detail.isNull());
    EXPECT_EQ(shownName(view), QStringLiteral("/items?id=d"));
    EXPECT_EQ(updates.size(), 2);
}

} // namespace
