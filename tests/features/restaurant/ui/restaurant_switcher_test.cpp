/*
 * Runs the restaurant switcher inside the routed application against a test backend, from the
 * click on the sidebar's pill to the stored selection. The fixture signs in, waits for the shell,
 * and offers lookups for the switcher, the sheet, the dialog, the active name and the backend's
 * stored id. Tests act through the widgets and then poll with waitUntil, because the providers,
 * the shell and the backend change asynchronously. Some inject delays or errors, or change data
 * through a second session, to reach states that clicks alone cannot produce.
 */
#include "features/app/ui/pages/shell_page.h"
#include "features/app/ui/router/router.h"
#include "features/app/ui/widgets/desktop_sidebar.h"
#include "features/authentication/domain/auth_notifier.h"
#include "features/restaurant/domain/restaurant_list_notifier.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "features/restaurant/domain/selected_restaurant_id_notifier.h"
#include "features/restaurant/ui/widgets/add_restaurant_flow.h"
#include "features/restaurant/ui/widgets/add_restaurant_name_dialog.h"
#include "features/restaurant/ui/widgets/restaurant_switcher.h"
#include "features/restaurant/ui/widgets/restaurant_switcher_pill.h"
#include "features/restaurant/ui/widgets/restaurant_switcher_sheet.h"
#include "platform/async/fire_and_forget.h"
#include "platform/router/router_engine.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "providers/container.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/text_field.h"

#include "support/app/app_container_fixture.h"
#include "support/app/routed_app_fixture.h"
#include "support/backend_fixture.h"
#include "support/click.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using test_support::runTask;
using test_support::waitUntil;

namespace {

// The application's router and shell, signed in as the demo owner (two restaurants, the older one selected).
class RestaurantSwitcherTest : public test_support::RoutedAppTest {
protected:
    // Leaves the application on the start page with an active restaurant and a switcher that has a
    // current entry. The waits come in this order because pillName and openSheet use the switcher
    // without a null check.
    void signInAsDemoOwner()
    {
        runTask(app->signIn(backend->demoEmail(), backend->demoPassword()));
        ASSERT_TRUE(waitUntil([&] { return activeName().has_value(); }));
        router->router().go(QStringLiteral("/"));
        ASSERT_TRUE(waitUntil([&] { return sidebarSwitcher() && sidebarSwitcher()->current(); }));
    }
    // Null while the view has no shell or has one of another type, so tests poll it before they
    // use the sidebar.
    ShellPage *shell() const { return qobject_cast<ShellPage *>(view->currentShell()); }
    // Null without a shell and also while the sidebar holds no switcher, as when it shows its
    // placeholder card.
    RestaurantSwitcher *sidebarSwitcher() const
    {
        return shell() ? shell()->sidebar()->findChild<RestaurantSwitcher *>() : nullptr;
    }
    // Needs a switcher that already exists, so call it only after sidebarSwitcher() has been
    // waited for.
    QString pillName() const
    {
        return sidebarSwitcher()->pill()->findChild<QLabel *>(QStringLiteral("restaurantSwitcherName"))->text();
    }
    // Folds two cases into nullopt: the provider has no value, or it has a value that holds no
    // restaurant.
    std::optional<QString> activeName() const
    {
        const auto state = app->container().read(restaurantNotifierProvider);
        const auto *value = state.valueOrNull();
        if (!value || !value->has_value())
            return std::nullopt;
        return (*value)->name();
    }
    // Reads the selection from the backend with a session of its own, past the application's
    // state, so it proves what was really saved. Gives an empty string when there is no row or the
    // column is not a string. The request has the user_settings path, which matters to tests that
    // inspect the request log.
    QString storedSelection() const
    {
        const auto session = backend->signIn(backend->demoEmail(), backend->demoPassword());
        const auto rows = backend
                              ->rest("GET", QStringLiteral("/rest/v1/user_settings?select=selected_restaurant_id"),
                                     nullptr, session.accessToken)
                              .json();
        if (!rows.is_array() || rows.empty() || !rows[0]["selected_restaurant_id"].is_string())
            return {};
        return QString::fromStdString(rows[0]["selected_restaurant_id"].get<std::string>());
    }
    // Does not wait: the sheet must exist as soon as the click returns, otherwise the result is
    // null, which callers assert against.
    RestaurantSwitcherSheet *openSheet()
    {
        test_support::click(sidebarSwitcher()->pill(), Qt::LeftButton);
        return window.findChild<RestaurantSwitcherSheet *>();
    }
    AddRestaurantNameDialog *dialog() const { return window.findChild<AddRestaurantNameDialog *>(); }
};

TEST_F(RestaurantSwitcherTest, WhileRestaurantsLoadTheSidebarShowsTheCardThenTheSwitcher)
{
    // Holds back the restaurants for 600 ms, long enough for the shell to appear first with its
    // placeholder.
    backend->inject({.path = QStringLiteral("/rest/v1/restaurants"), .delayMs = 600});
    runTask(app->signIn(backend->demoEmail(), backend->demoPassword()));
    // Waits for the sign-in alone. Waiting for an active restaurant, as signInAsDemoOwner does,
    // would outlast the delay and miss the placeholder.
    ASSERT_TRUE(waitUntil([&] { return app->container().read(authNotifierProvider) == ZAuthState::authenticated; }));
    router->router().go(QStringLiteral("/"));
    ASSERT_TRUE(waitUntil([&] { return shell() != nullptr; }));
    EXPECT_NE(shell()->sidebar()->findChild<QLabel *>(QStringLiteral("sidebarPlaceholderTitle")), nullptr);
    ASSERT_TRUE(waitUntil([&] { return sidebarSwitcher() && sidebarSwitcher()->current(); }));
    // The name is cut to the pill's width, which the layout gives it once the switcher is shown.
    EXPECT_TRUE(waitUntil([&] { return pillName() == QLatin1String("Trattoria Lumen"); })) << pillName().toStdString();
    EXPECT_EQ(sidebarSwitcher()->pill()->label(), QStringLiteral("Restaurant"));
    EXPECT_FALSE(sidebarSwitcher()->isCompact());
}

TEST_F(RestaurantSwitcherTest, ChoosingARestaurantMakesItActiveAndTheShellFollows)
{
    signInAsDemoOwner();
    EXPECT_EQ(activeName(), std::optional<QString>(QStringLiteral("Trattoria Lumen")));
    RestaurantSwitcherSheet *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    auto *entry = sheet->findChild<QPushButton *>(QStringLiteral("restaurantSheetEntry1"));
    ASSERT_NE(entry, nullptr);
    test_support::click(entry, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return activeName() == std::optional<QString>(QStringLiteral("Harbor Bistro")); }));
    ASSERT_TRUE(waitUntil([&] { return pillName() == QLatin1String("Harbor Bistro"); }));
    EXPECT_EQ(router->router().currentLocation(), QStringLiteral("/"));
    // Two optionals are nested here: the outer one says whether the provider has a value, the
    // inner one whether an id is selected. Hence the double check and the double dereference
    // below.
    const auto selected = app->container().read(selectedRestaurantIdProvider).valueOrNullopt();
    ASSERT_TRUE(selected && *selected);
    // Polled, since the selection may reach the backend later than it reaches the shell.
    EXPECT_TRUE(waitUntil([&] { return storedSelection() == **selected; }));
}

TEST_F(RestaurantSwitcherTest, ChoosingTheCurrentRestaurantOnlyClosesTheSheet)
{
    signInAsDemoOwner();
    // Read before the log is cleared, because storedSelection sends a user_settings request
    // itself.
    const QString before = storedSelection();
    backend->clearRequestLog();
    RestaurantSwitcherSheet *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    test_support::click(sheet->findChild<QPushButton *>(QStringLiteral("restaurantSheetEntry0")), Qt::LeftButton);
    // The absence of a request cannot be polled for, so an unwanted one gets 50 ms to show up.
    QTest::qWait(50);
    // Has to come before the next storedSelection call, whose own request would otherwise fill
    // this log.
    EXPECT_TRUE(backend->requestLog(QStringLiteral("/rest/v1/user_settings")).empty());
    EXPECT_EQ(storedSelection(), before);
}

TEST_F(RestaurantSwitcherTest, AddingARestaurantSelectsItAndItsNameIsShownLiterally)
{
    signInAsDemoOwner();
    RestaurantSwitcherSheet *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    test_support::click(sheet->findChild<QPushButton *>(QStringLiteral("restaurantSheetAdd")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog() && dialog()->isVisible(); }));
    // The surrounding blanks are to be trimmed and the tags kept, so "<b>x</b>" is the name
    // expected from here on.
    QTest::keyClicks(dialog()->nameField()->lineEdit(), QStringLiteral("  <b>x</b> "));
    test_support::click(dialog()->findChild<QPushButton *>(QStringLiteral("addRestaurantConfirmButton")),
                        Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return activeName() == std::optional<QString>(QStringLiteral("<b>x</b>")); }));
    ASSERT_TRUE(waitUntil([&] { return pillName() == QLatin1String("<b>x</b>"); }));
    auto *name = sidebarSwitcher()->pill()->findChild<QLabel *>(QStringLiteral("restaurantSwitcherName"));
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    const auto restaurants = sidebarSwitcher()->restaurants();
    // Two demo restaurants plus the new one, which is expected at the end of the list.
    ASSERT_EQ(restaurants.size(), 3);
    EXPECT_EQ(restaurants.last().name(), QStringLiteral("<b>x</b>"));

    // The sheet lists the names as they are, too.
    sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    // Searches the labels by content, so the check does not depend on the position of the new
    // entry.
    const auto titles = sheet->findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(titles.begin(), titles.end(), [](QLabel *label) {
        return label->text() == QLatin1String("<b>x</b>") && label->textFormat() == Qt::PlainText;
    }));
    sheet->dismiss();
}

TEST_F(RestaurantSwitcherTest, CancellingTheNameCreatesNothing)
{
    signInAsDemoOwner();
    // The outer optional tells whether the flow has ended, the inner one holds its answer.
    // Cancelling must set the outer and leave the inner empty.
    std::optional<std::optional<RestaurantModel>> outcome;
    // Everything the coroutine needs is passed as a parameter, because parameters are copied into
    // its frame, while captures would stay in the lambda object. The pointers must stay valid
    // until the flow ends.
    auto flow = [](QWidget *context, ZProviderContainer *container,
                   std::optional<std::optional<RestaurantModel>> *out) -> QCoro::Task<void> {
        *out = co_await runAddRestaurantFlow(context, *container);
    };
    // The flow cannot end before the dialog is answered, so it is started without waiting and the
    // test goes on to operate the dialog.
    fireAndForget(flow(view, &app->container(), &outcome), QStringLiteral("test flow"));
    ASSERT_TRUE(waitUntil([&] { return dialog() && dialog()->isVisible(); }));
    QTest::keyClicks(dialog()->nameField()->lineEdit(), QStringLiteral("Unused"));
    test_support::click(dialog()->findChild<QPushButton *>(QStringLiteral("addRestaurantCancelButton")),
                        Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    EXPECT_FALSE(outcome->has_value());
    EXPECT_EQ(sidebarSwitcher()->restaurants().size(), 2);
    // Cancelling is not a failure, so no notice may appear.
    EXPECT_EQ(ZMessageToast::current(view), nullptr);
}

TEST_F(RestaurantSwitcherTest, AFailedListLoadShowsANoticeAndNoDialog)
{
    backend->inject({.path = QStringLiteral("/rest/v1/restaurants"), .status = 500, .body = R"({"message":"boom"})"});
    runTask(app->signIn(backend->demoEmail(), backend->demoPassword()));
    // The flow starts only once the list provider is in its error state, so that it meets a failed
    // load and not one in progress.
    ASSERT_TRUE(waitUntil([&] { return app->container().read(restaurantListProvider).hasError(); }));
    std::optional<std::optional<RestaurantModel>> outcome;
    auto flow = [](QWidget *context, ZProviderContainer *container,
                   std::optional<std::optional<RestaurantModel>> *out) -> QCoro::Task<void> {
        *out = co_await runAddRestaurantFlow(context, *container);
    };
    fireAndForget(flow(view, &app->container(), &outcome), QStringLiteral("test flow"));
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    EXPECT_FALSE(outcome->has_value());
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_NE(ZMessageToast::current(view), nullptr);
    // An empty answer alone could also mean a cancelled dialog; the log entry ties it to the
    // failed preload.
    EXPECT_TRUE(app->logged(QStringLiteral("runAddRestaurantFlow: restaurant preload failed")));
}

// Another console of the owner deleted a restaurant this one still offers: choosing it says so, the restaurants are
// read again, the deleted one is offered no more and the restaurant shown before stays active.
TEST_F(RestaurantSwitcherTest, ARestaurantAnotherConsoleDeletedIsReadAgainAndOfferedNoMore)
{
    signInAsDemoOwner();
    const auto listed = app->container().read(restaurantListProvider).valueOrNullopt();
    ASSERT_TRUE(listed && listed->rows.size() == 2);
    // Row 1 of the list is the restaurant behind restaurantSheetEntry1, which is clicked below.
    const QString harbor = listed->rows[1].id();
    ASSERT_EQ(listed->rows[1].name(), QStringLiteral("Harbor Bistro"));
    // A separate session deletes the restaurant directly at the backend, so the application's own
    // list still holds both rows when the sheet opens.
    const auto other = backend->signIn(backend->demoEmail(), backend->demoPassword());
    const auto deleted =
        backend->rest("POST", QStringLiteral("/rest/v1/rpc/delete_restaurant_with_billing_reconcile"),
                      test_support::Json{{"p_restaurant_id", harbor.toStdString()}}, other.accessToken);
    ASSERT_LT(deleted.status, 300) << deleted.body.toStdString();
    // Drops the requests of the first load, so an entry for the restaurants path further down
    // proves a second read.
    backend->clearRequestLog();

    RestaurantSwitcherSheet *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    auto *entry = sheet->findChild<QPushButton *>(QStringLiteral("restaurantSheetEntry1"));
    ASSERT_NE(entry, nullptr);
    test_support::click(entry, Qt::LeftButton);
    const auto toastText = [&] {
        QWidget *toast = ZMessageToast::current(view);
        auto *label = toast ? toast->findChild<QLabel *>(QStringLiteral("messageToastText")) : nullptr;
        return label ? label->text() : QString();
    };
    EXPECT_TRUE(waitUntil([&] {
        return toastText() == QStringLiteral("This restaurant no longer exists. The restaurants were loaded again.");
    })) << toastText().toStdString();
    // The three conditions share one wait because the list, the active restaurant and the pill may
    // settle at different moments.
    EXPECT_TRUE(waitUntil([&] {
        const auto list = app->container().read(restaurantListProvider).valueOrNullopt();
        return list && list->rows.size() == 1
               && activeName() == std::optional<QString>(QStringLiteral("Trattoria Lumen"))
               && pillName() == QLatin1String("Trattoria Lumen");
    }));
    EXPECT_FALSE(backend->requestLog(QStringLiteral("/rest/v1/restaurants")).empty()) << "the list was not read again";
    sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    // With one row left, entry 0 is the last, so looking up entry 1 must give null.
    EXPECT_EQ(sheet->findChild<QPushButton *>(QStringLiteral("restaurantSheetEntry1")), nullptr);
    sheet->dismiss();
}

} // namespace
