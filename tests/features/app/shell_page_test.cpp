/*
 * Tests the shell frame with a small route tree and plain label pages, so neither a backend nor
 * the real pages are needed. ShellFixture builds engine, view and shell at a wide size; tests then
 * navigate, resize the view or click an entry, and check that location, selected tab and visible
 * layout agree. Width changes must never move the location, and navigation within the shell's
 * routes must keep the same frame.
 */
#include "features/app/ui/pages/shell_page.h"
#include "features/app/ui/widgets/desktop_sidebar.h"
#include "features/app/ui/widgets/shell_navigation_bar.h"
#include "features/app/ui/widgets/sidebar_destination.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "support/click.h"
#include "ui/locale/locale_state.h"
#include "ui/widgets/app_logo.h"
#include "ui/widgets/elided_label.h"
#include "utils/quenlar_logger.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

// The name serves as text and as object name; the fixture's page() reads the latter to tell which
// page is shown.
QWidget *namedPage(const QString &name)
{
    auto *label = new QLabel(name);
    label->setObjectName(name);
    return label;
}

// The path doubles as the page's name, so a nested route such as "account" shows a page called
// "account" and not "/settings/account". The builder holds its own copy of the name because it
// runs later, when the page is needed.
ZRoute leaf(const char *path)
{
    const QString name = QString::fromLatin1(path);
    return ZRoute{name, [name](const ZRouterState &) { return namedPage(name); }};
}

// The shell's route tree as the application nests it, with plain pages named after their routes.
struct ShellFixture {
    // Declared before the window on purpose of lifetime: members are destroyed in reverse order,
    // so the window and the shell pages in it go before the container they were given.
    ZProviderContainer container{{loggerProvider.overrideWithValue(std::make_shared<QuenlarLogger>())}};
    QWidget window;
    ZRouterEngine *engine = nullptr;
    ZRouterView *view = nullptr;

    // Without `allSections` only the dashboard and the settings have pages.
    explicit ShellFixture(bool allSections = true)
    {
        ZRouterConfig config;
        config.routes.emplace_back(leaf("/login"));
        ZRoute detail = leaf(":id");
        // Marks the page as one that depends on the width, so it is built anew when the layout
        // flips; the other routes here keep their page.
        detail.widthDependent = true;
        // Routes are assembled from the inside out, because each child is moved into its parent
        // and must be complete by then.
        ZRoute feedback = leaf("feedback");
        feedback.children.push_back(std::move(detail));
        ZRoute help = leaf("help");
        help.children.push_back(leaf("app-info"));
        ZRoute settings = leaf("settings");
        settings.children.push_back(leaf("account"));
        settings.children.push_back(std::move(help));
        ZRoute home = leaf("/");
        if (allSections) {
            home.children.push_back(std::move(feedback));
            home.children.push_back(leaf("qr-codes"));
            home.children.push_back(leaf("insights"));
        }
        home.children.push_back(std::move(settings));
        // The builder reads the engine member, which is still null at this point. It must not run
        // before the engine has been assigned below.
        config.routes.emplace_back(ZShellRoute{[this](const ZRouterState &, QWidget *child) -> QWidget * {
                                                   return new ShellPage(container, *engine, child);
                                               },
                                               {std::move(home)}});
        config.initialLocation = QStringLiteral("/");
        engine = new ZRouterEngine(std::move(config), &window);
        view = new ZRouterView(engine, &window);
        // The view is sized separately from the window, and both start wide, so a test begins with
        // the sidebar unless it resizes.
        window.resize(1280, 800);
        view->resize(1280, 800);
        // Widgets report themselves visible only when their window is shown, and the visibility
        // checks below depend on that.
        window.show();
    }

    ShellPage *shell() const { return qobject_cast<ShellPage *>(view->currentShell()); }
    QString page() const { return view->currentPage() ? view->currentPage()->objectName() : QString(); }
    // Only the view changes its size; the window keeps its 1280 pixels, so the layout has to
    // follow the view's width.
    void resize(int width) { view->resize(width, 800); }
};

// A tab is found by how the path begins: "/feedback/abc" belongs to tab 1, and so does
// "/feedbackx", since no slash is required after the section. Paths outside the sections and the
// empty path fall back to tab 0.
TEST(ShellPageTest, TabFollowsTheLocation)
{
    struct Case {
        const char *location;
        int index;
    };
    for (const Case c :
         {Case{"/", 0}, Case{"/feedback", 1}, Case{"/feedback/abc", 1}, Case{"/qr-codes", 2}, Case{"/insights", 3},
          Case{"/insights/42", 3}, Case{"/settings", 4}, Case{"/settings/help/app-info", 4}, Case{"/feedbackx", 1},
          Case{"/onboarding", 0}, Case{"", 0}}) {
        EXPECT_EQ(ShellPage::indexForPath(QString::fromLatin1(c.location)), c.index) << c.location;
    }
    // Valid indexes run from 0 to 4. The first one beyond them and a negative one both give an
    // empty location.
    EXPECT_EQ(ShellPage::locationForIndex(5), QString());
    EXPECT_EQ(ShellPage::locationForIndex(-1), QString());
}

// Steps on both sides of three limits. At 960 the sidebar shows, at 959 the bottom bar; labels
// remain down to 600 and are gone at 599; the compact form begins at 379. The last step returns to
// the wide layout, so the switch must work both ways.
TEST(ShellPageTest, WidthPicksSidebarOrBottomBarAndKeepsTheLocation)
{
    ShellFixture f;
    f.engine->go(QStringLiteral("/settings/account"));
    ShellPage *shell = f.shell();
    ASSERT_NE(shell, nullptr);

    struct Step {
        int width;
        bool wide;
        bool labels;
        bool compact;
    };
    for (const Step s : {Step{960, true, true, false}, Step{959, false, true, false}, Step{600, false, true, false},
                         Step{599, false, false, false}, Step{380, false, false, false}, Step{379, false, false, true},
                         Step{1280, true, true, false}}) {
        f.resize(s.width);
        EXPECT_EQ(f.shell(), shell) << s.width;
        EXPECT_EQ(shell->isWide(), s.wide) << s.width;
        EXPECT_EQ(shell->sidebar()->isVisible(), s.wide) << s.width;
        EXPECT_EQ(shell->navigationBar()->isVisible(), !s.wide) << s.width;
        // Labels and compactness describe the bottom bar, so they are compared only while it is
        // shown; in the wide rows these two values are not checked.
        if (!s.wide) {
            EXPECT_EQ(shell->navigationBar()->showsLabels(), s.labels) << s.width;
            EXPECT_EQ(shell->navigationBar()->isCompact(), s.compact) << s.width;
            auto *destination =
                shell->navigationBar()->findChild<QToolButton *>(QStringLiteral("navigationDestination4"));
            EXPECT_EQ(destination->toolButtonStyle(), s.labels ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
            EXPECT_TRUE(destination->isChecked());
        }
        EXPECT_EQ(f.engine->currentLocation(), QStringLiteral("/settings/account")) << s.width;
        EXPECT_EQ(f.page(), QStringLiteral("account"));
        EXPECT_EQ(shell->selectedIndex(), 4);
    }
}

// Passing from 1280 to 959 crosses the layout limit, so the detail page is replaced by a new
// object. The replacement must sit in the shell again, with location and selected tab unchanged.
TEST(ShellPageTest, WidthDependentPageFlipsInsideTheShell)
{
    ShellFixture f;
    f.engine->go(QStringLiteral("/feedback/abc"));
    QWidget *before = f.view->currentPage();
    f.resize(959);
    EXPECT_NE(f.view->currentPage(), before);
    EXPECT_TRUE(f.shell()->isAncestorOf(f.view->currentPage()));
    EXPECT_EQ(f.engine->currentLocation(), QStringLiteral("/feedback/abc"));
    EXPECT_EQ(f.shell()->selectedIndex(), 1);
}

// A click on a tab opens the root of its section, even when that section is already selected: from
// "/settings/account" tab 4 leads to "/settings". The last row clicks a tab whose root is already
// open and must change nothing.
TEST(ShellPageTest, TabClickGoesToTheSectionRoot)
{
    struct Case {
        bool wide;
        const char *from;
        int tab;
        const char *to;
    };
    for (const Case c : {Case{true, "/settings/account", 4, "/settings"}, Case{false, "/feedback/abc", 1, "/feedback"},
                         Case{true, "/", 2, "/qr-codes"}, Case{false, "/settings/help/app-info", 0, "/"},
                         Case{true, "/insights", 3, "/insights"}}) {
        // Each row gets its own fixture, so no stack or layout is left over from the row before.
        ShellFixture f;
        f.resize(c.wide ? 1280 : 500);
        f.engine->go(QString::fromLatin1(c.from));
        // The two finds return different pointer types, and the conditional operator needs one
        // common type, hence the cast of the first to their shared base.
        QAbstractButton *target =
            c.wide ? static_cast<QAbstractButton *>(f.shell()->sidebar()->findChild<SidebarDestination *>(
                QStringLiteral("sidebarDestination%1").arg(c.tab)))
                   : f.shell()->navigationBar()->findChild<QToolButton *>(
                       QStringLiteral("navigationDestination%1").arg(c.tab));
        ASSERT_NE(target, nullptr) << c.from;
        ASSERT_TRUE(target->isVisible()) << c.from;
        test_support::click(target, Qt::LeftButton);
        EXPECT_EQ(f.engine->currentLocation(), QString::fromLatin1(c.to)) << c.from;
        EXPECT_EQ(f.shell()->selectedIndex(), c.tab) << c.from;
        EXPECT_TRUE(target->isChecked());
        // A tab replaces the stack with the section's chain: Back leads to the dashboard at most.
        EXPECT_EQ(f.engine->stack().size(), c.tab == 0 ? 1u : 2u) << c.from;
    }
}

// Going to the nested location builds the whole chain of four entries: "/", settings, help and
// app-info. Three pops walk back up it, and the selection moves to tab 0 only when the dashboard
// is reached.
TEST(ShellPageTest, BackThroughNestedRoutesKeepsTheShellAndItsSelection)
{
    ShellFixture f;
    f.engine->go(QStringLiteral("/settings/help/app-info"));
    ShellPage *shell = f.shell();
    EXPECT_EQ(f.page(), QStringLiteral("app-info"));
    EXPECT_EQ(f.engine->stack().size(), 4u);

    const char *expected[] = {"help", "settings", "/"};
    const int tabs[] = {4, 4, 0};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(f.engine->pop());
        EXPECT_EQ(f.page(), QString::fromLatin1(expected[i]));
        // The frame has to be the same object after each pop, so going back never rebuilds the
        // shell.
        EXPECT_EQ(f.shell(), shell);
        EXPECT_EQ(shell->selectedIndex(), tabs[i]);
    }
    EXPECT_FALSE(f.engine->canPop());

    // The pushed page lies in another section than the one below it. The selection follows the top
    // entry to tab 1, and popping brings back both the settings page and tab 4.
    f.engine->go(QStringLiteral("/settings"));
    f.engine->push(QStringLiteral("/feedback/xyz"));
    EXPECT_EQ(shell->selectedIndex(), 1);
    EXPECT_TRUE(
        shell->navigationBar()->findChild<QToolButton *>(QStringLiteral("navigationDestination1"))->isChecked());
    f.engine->pop();
    EXPECT_EQ(f.page(), QStringLiteral("settings"));
    EXPECT_EQ(shell->selectedIndex(), 4);
    EXPECT_TRUE(shell->sidebar()->findChild<SidebarDestination *>(QStringLiteral("sidebarDestination4"))->isSelected());

    // Leaving the shell's routes removes the frame.
    f.engine->go(QStringLiteral("/login"));
    EXPECT_EQ(f.view->currentShell(), nullptr);
}

// One title is made too long for the fixed sidebar width. Its label must end in an ellipsis, while
// the sidebar keeps its width and the short title of tab 4 stays whole.
TEST(ShellPageTest, SidebarShowsTheLogoAndCutsLongTitles)
{
    ShellFixture f;
    f.engine->go(QStringLiteral("/"));
    DesktopSidebar *sidebar = f.shell()->sidebar();
    auto *logo = sidebar->findChild<ZAppLogo *>(QStringLiteral("appLogo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->logoSize(), 48);
    EXPECT_EQ(logo->cornerRadius(), 12);

    QList<ShellTab> tabs = ShellPage::buildTabs();
    tabs[2].title = QStringLiteral("A section title far too long for the side bar of the console");
    sidebar->setTabs(tabs);
    // Qt handles layout requests as posted events, so they have to run before text and geometry
    // are read.
    QApplication::processEvents();
    auto *entry = sidebar->findChild<SidebarDestination *>(QStringLiteral("sidebarDestination2"));
    auto *title = entry->findChild<ZElidedLabel *>(QStringLiteral("sidebarDestinationTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isElided());
    EXPECT_TRUE(title->text().endsWith(QChar(0x2026))) << title->text().toStdString();
    // Only the label's text is cut; the entry itself still knows the full title.
    EXPECT_EQ(entry->title(), tabs[2].title);
    EXPECT_LE(entry->geometry().right(), sidebar->width());
    EXPECT_EQ(sidebar->width(), DesktopSidebar::sidebarWidth);
    // A short title is shown whole.
    auto *settings = sidebar->findChild<SidebarDestination *>(QStringLiteral("sidebarDestination4"));
    EXPECT_FALSE(settings->findChild<ZElidedLabel *>(QStringLiteral("sidebarDestinationTitle"))->isElided());
}

// The container overrides nothing but the logger, so no owner is signed in and the foot has no
// restaurant to show.
TEST(ShellPageTest, SidebarFootShowsThePlaceholderWithoutARestaurant)
{
    ShellFixture f;
    f.engine->go(QStringLiteral("/"));
    auto *title = f.shell()->sidebar()->findChild<QLabel *>(QStringLiteral("sidebarPlaceholderTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Your restaurant"));
    EXPECT_EQ(f.shell()->sidebar()->findChild<QLabel *>(QStringLiteral("sidebarPlaceholderSubtitle"))->text(),
              QStringLiteral("Owner dashboard"));
}

} // namespace

namespace {

// The widgets are looked up once before the change and must relabel themselves in place, without a
// rebuild or an event loop run. The bottom bar is hidden at this width but has to follow as well,
// or it would show the old language after a resize.
TEST(ShellPageTest, LanguageChangeRelabelsTheTabsAtOnce)
{
    ShellFixture f;
    f.engine->go(QStringLiteral("/settings"));
    auto *entry = f.shell()->sidebar()->findChild<SidebarDestination *>(QStringLiteral("sidebarDestination4"));
    auto *item = f.shell()->navigationBar()->findChild<QToolButton *>(QStringLiteral("navigationDestination4"));
    EXPECT_EQ(entry->title(), QStringLiteral("Settings"));
    ZLocaleState::instance().setLocale(ZAppLocale(QStringLiteral("de"), QStringLiteral("DE")));
    EXPECT_EQ(entry->title(), QStringLiteral("Einstellungen"));
    EXPECT_EQ(item->text(), QStringLiteral("Einstellungen"));
    // The application's name is not translated and reads the same in German.
    EXPECT_EQ(f.shell()->sidebar()->findChild<QLabel *>(QStringLiteral("sidebarAppName"))->text(),
              QStringLiteral("Quenlar"));
    // The locale is shared by the whole process, so it must be put back; later tests that compare
    // English texts would fail otherwise.
    ZLocaleState::instance().setLocale(ZLocalization::defaultLocale());
    EXPECT_EQ(entry->title(), QStringLiteral("Settings"));
}

} // namespace
