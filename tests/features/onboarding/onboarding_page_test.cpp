/*
 * Drives the onboarding wizard with real key presses and mouse clicks against a local backend,
 * then checks what the widgets show and which rows and requests reached the server. The fixture
 * signs in an owner and gives the page a router with two empty routes, but leaves building the
 * page to `open()`, so that a test can first prepare the locale or the shared wizard step. Leaving
 * is judged by the router's location, which starts at /onboarding and turns to "/" once the wizard
 * has finished. Slides and writes end later than the click that starts them, so the tests wait for
 * a state with `waitUntil` before they read it.
 */
#include "features/onboarding/domain/onboarding_notifier.h"
#include "features/onboarding/ui/pages/onboarding_page.h"
#include "features/onboarding/ui/widgets/setup_frame.h"
#include "features/onboarding/ui/widgets/step_page_view.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/localization.h"
#include "ui/widgets/button.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/text_field.h"

#include "support/app/app_container_fixture.h"
#include "support/backend_fixture.h"
#include "support/click.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace {

using test_support::Json;
using test_support::waitUntil;

constexpr const char *kEmail = "owner@example.test";
constexpr const char *kPassword = "secret-pass";
const QString kRestaurantsPath = QStringLiteral("/rest/v1/restaurants");
const QString kBulkTablesPath = QStringLiteral("/rest/v1/rpc/create_restaurant_tables_bulk");

// Both routes build a bare widget, so the wizard can navigate without the real dashboard. The page
// under test is not built by the /onboarding route either: `open()` makes it by hand, and the
// router serves to record where the wizard wants to go. The fixture passes its window as `owner`
// and does not delete the engine itself.
ZRouterEngine *plainRouter(QObject *owner)
{
    ZRouterConfig config;
    for (const char *path : {"/", "/onboarding"})
        config.routes.emplace_back(ZRoute{QString::fromLatin1(path), [](const ZRouterState &) { return new QWidget; }});
    return new ZRouterEngine(std::move(config), owner);
}

// A signed-in owner without a restaurant, with the wizard in a window of its own.
class OnboardingPageTest : public testing::Test {
protected:
    // The user has to exist before the sign-in, and the container needs the running backend. A
    // fatal failure in here keeps the test body from running, so the tests can count on a valid
    // `ownerId`.
    void SetUp() override
    {
        ASSERT_TRUE(backend.isRunning()) << backend.errorText().toStdString();
        ownerId = backend.createUser(QString::fromLatin1(kEmail), QString::fromLatin1(kPassword));
        ASSERT_FALSE(ownerId.isEmpty());
        app = std::make_unique<test_support::AppContainer>(backend);
        test_support::runTask(app->signIn(QString::fromLatin1(kEmail), QString::fromLatin1(kPassword)));
        window.resize(1280, 800);
        router = plainRouter(&window);
        router->go(QStringLiteral("/onboarding"));
    }

    void TearDown() override
    {
        // The toast is looked up through the window, which still exists here: the fixture's
        // members are destroyed after this method.
        if (QWidget *toast = ZMessageToast::current(&window))
            delete toast;
        // The locale lives in one instance for the whole process. Without this line the German
        // test would leave its language to the tests after it, which compare English texts.
        ZLocaleState::instance().setLocale(ZLocalization::defaultLocale());
    }

    // The window becomes the page's parent and deletes it; `page` is kept for lookups. The window
    // has no layout, so the page gets its size by hand.
    OnboardingPage *open()
    {
        page = new OnboardingPage(app->container(), *router, &window);
        page->resize(window.size());
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return page;
    }

    // Searches the page at any depth. The ASSERT macros return without a value and so cannot be
    // used in a function that returns a pointer; a name that is not found is reported by EXPECT
    // and comes back as null.
    template <typename T = QWidget>
    T *child(const char *name) const
    {
        T *found = page->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void click(const char *button) { test_support::click(child<QPushButton>(button), Qt::LeftButton); }

    // Replaces the whole content the way a user would, with key events, so the field reports the
    // change as an edit. Backspace on the selection does the clearing: an empty `text` sends no
    // further key and leaves the field empty.
    void type(const char *field, const QString &text)
    {
        QLineEdit *input = child<ZTextField>(field)->lineEdit();
        input->selectAll();
        QTest::keyClick(input, Qt::Key_Backspace);
        QTest::keyClicks(input, text);
    }

    // The wizard shows `step` and its page view has stopped moving.
    bool showsStep(int step) const
    {
        // The page, its page view and the frame around it each have their own idea of the step,
        // and all three must agree. Waiting for the slide to end also keeps the next click from
        // aiming at a button that is still moving.
        return page->shownStep() == step && !page->pageView()->isSliding() && page->frame()->currentStep() == step;
    }

    // An empty result stands for "no toast", which is what the waits test for. The texts of all
    // labels are joined, so a comparison with one exact message also shows that no other label
    // adds to it.
    QString toastText() const
    {
        QWidget *toast = ZMessageToast::current(&window);
        if (!toast)
            return {};
        QStringList texts;
        for (QLabel *label : toast->findChildren<QLabel *>())
            texts << label->text();
        return texts.join(u' ');
    }

    // Removes the toast at once instead of letting it run out. Otherwise the next wait for a toast
    // could be satisfied by the old one.
    void dismissToast()
    {
        delete ZMessageToast::current(&window);
        ASSERT_EQ(ZMessageToast::current(&window), nullptr);
    }

    // Hidden chips are found as well, so a chip left over from a longer preview would make the
    // comparison fail.
    QStringList chipTexts() const
    {
        QStringList texts;
        for (QLabel *chip : page->findChildren<QLabel *>(QStringLiteral("tablePreviewChip")))
            texts << chip->text();
        return texts;
    }

    // Asks the backend directly instead of the app's container, so the answer shows what was
    // stored and not what the app believes.
    Json restaurantsOnServer() const
    {
        return backend.serviceRest("GET", QStringLiteral("/rest/v1/restaurants?select=*&owner_id=eq.") + ownerId)
            .json();
    }

    QStringList tableLabelsOnServer(const std::string &restaurantId) const
    {
        const Json rows =
            backend
                .serviceRest("GET", QStringLiteral("/rest/v1/restaurant_tables?select=label&restaurant_id=eq.")
                                        + QString::fromStdString(restaurantId))
                .json();
        QStringList labels;
        for (const Json &row : rows)
            labels << QString::fromStdString(row.at("label").get<std::string>());
        // The query asks for no order, so the labels are sorted here before they are compared.
        // This is a sort by text, which would put "Table 10" before "Table 2"; the tests here
        // create four tables at most.
        std::sort(labels.begin(), labels.end());
        return labels;
    }

    std::string selectedRestaurantOnServer() const
    {
        const Json rows =
            backend
                .serviceRest("GET", QStringLiteral("/rest/v1/user_settings?select=selected_restaurant_id&user_id=eq.")
                                        + ownerId)
                .json();
        // No settings row and a row whose selection is null both come back as an empty string. The
        // checks run from left to right, so `rows[0]` is touched only when there is a row.
        if (!rows.is_array() || rows.empty() || !rows[0].at("selected_restaurant_id").is_string())
            return {};
        return rows[0].at("selected_restaurant_id").get<std::string>();
    }

    // Counts the POST requests logged since the log was last cleared. Reads of the same path
    // appear in that log too and are left out.
    int restaurantInserts() const
    {
        int count = 0;
        for (const Json &entry : backend.requestLog(kRestaurantsPath))
            count += entry.at("method") == "POST" ? 1 : 0;
        return count;
    }

    // Through the first two steps with this name and table count.
    void walkToFinish(const QString &name, const QString &count)
    {
        // Works on a page that already holds input, since `type` replaces the text. An ASSERT that
        // fails here ends this helper but not the test that called it.
        ASSERT_TRUE(waitUntil([&] { return showsStep(0); }));
        type("onboardingNameField", name);
        click("onboardingNameContinueButton");
        ASSERT_TRUE(waitUntil([&] { return showsStep(1); }));
        type("onboardingTableCountField", count);
        click("onboardingTablesContinueButton");
        ASSERT_TRUE(waitUntil([&] { return showsStep(2); }));
    }

    // Members are destroyed in reverse order: first the window with the page in it, then the
    // container the page works on, and the backend last. Keep this order when adding a field.
    test_support::LocalBackend backend;
    QString ownerId;
    // Held by pointer so that a test can drop the container and start another one over the same
    // backend.
    std::unique_ptr<test_support::AppContainer> app;
    QWidget window;
    ZRouterEngine *router = nullptr;
    // Not owned: the window deletes the page, unless a test does so first and sets this to null.
    OnboardingPage *page = nullptr;
};

TEST_F(OnboardingPageTest, CreatesTheRestaurantAndItsNumberedTablesThenGoesToTheDashboard)
{
    open();
    ASSERT_TRUE(waitUntil([&] { return showsStep(0); }));
    EXPECT_EQ(child<QLabel>("setupStepPill")->text(), "Step 1 of 3");
    EXPECT_EQ(child<QLabel>("setupTitle")->text(), "Tell us about your restaurant");
    EXPECT_FALSE(child<QToolButton>("setupBackButton")->isVisible());

    // A name of spaces is refused, by the button and by Enter alike.
    auto *name = child<ZTextField>("onboardingNameField");
    type("onboardingNameField", QStringLiteral("   "));
    click("onboardingNameContinueButton");
    EXPECT_EQ(name->errorText(), "Enter restaurant name");
    // Cleared by hand, so that the next check proves Enter reports the error itself and does not
    // just find the one left by the button.
    name->setErrorText({});
    QTest::keyClick(name->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(name->errorText(), "Enter restaurant name");
    EXPECT_TRUE(showsStep(0));

    // Spaces around the name and markup inside it: the stored name further down is expected
    // without the outer spaces but with the tags untouched.
    type("onboardingNameField", QStringLiteral("  Trattoria <b>Roma</b> "));
    QTest::keyClick(name->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return showsStep(1); }));
    EXPECT_EQ(child<QLabel>("setupStepPill")->text(), "Step 2 of 3");
    EXPECT_TRUE(child<QToolButton>("setupBackButton")->isVisible());
    EXPECT_EQ(child<ZTextField>("onboardingTableCountField")->text(), "5");

    // The preview follows the typed text.
    struct Preview {
        const char *text;
        QStringList chips;
    };
    // The preview is more lenient than Continue. 0 and -3 still show one chip although they are
    // refused below, 12 stops at eight chips, and text that is no number shows none.
    const Preview previews[] = {
        {"", {}},
        {"abc", {}},
        {"0", {"Table 1"}},
        {"-3", {"Table 1"}},
        {"3", {"Table 1", "Table 2", "Table 3"}},
        {"12", {"Table 1", "Table 2", "Table 3", "Table 4", "Table 5", "Table 6", "Table 7", "Table 8"}},
    };
    for (const Preview &preview : previews) {
        type("onboardingTableCountField", QString::fromLatin1(preview.text));
        // Compared without a wait: the chips have to be right as soon as the last key has been
        // handled.
        EXPECT_EQ(chipTexts(), preview.chips) << preview.text;
    }

    // Counts outside 1 to 50 stay on the step with a notice.
    for (const char *count : {"0", "51", "abc", ""}) {
        // 0 and 51 lie just outside the range, the other two are no numbers at all; the notice is
        // the same for all four.
        type("onboardingTableCountField", QString::fromLatin1(count));
        click("onboardingTablesContinueButton");
        ASSERT_TRUE(waitUntil([&] { return !toastText().isEmpty(); })) << count;
        EXPECT_EQ(toastText(), "Enter a number between 1 and 50.");
        EXPECT_TRUE(showsStep(1));
        dismissToast();
    }

    type("onboardingTableCountField", QStringLiteral("3"));
    QTest::keyClick(child<ZTextField>("onboardingTableCountField")->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return showsStep(2); }));
    EXPECT_EQ(child<QLabel>("setupStepPill")->text(), "Step 3 of 3");
    EXPECT_EQ(child<QLabel>("onboardingFinishDescription")->text(),
              "Print the QR codes, place them on your tables and start collecting feedback immediately.");
    EXPECT_EQ(restaurantInserts(), 0) << "nothing is written before Finish";

    click("onboardingFinishButton");
    // Arriving at "/" is taken as the sign that the writes are done: the restaurant, its tables
    // and the selection are read right after it, with no further wait.
    ASSERT_TRUE(waitUntil([&] { return router->currentLocation() == "/"; }));
    const Json restaurants = restaurantsOnServer();
    ASSERT_EQ(restaurants.size(), 1u) << restaurants.dump();
    EXPECT_EQ(restaurants[0].at("name"), "Trattoria <b>Roma</b>");
    const std::string id = restaurants[0].at("id").get<std::string>();
    EXPECT_EQ(tableLabelsOnServer(id), QStringList({"Table 1", "Table 2", "Table 3"}));
    EXPECT_EQ(selectedRestaurantOnServer(), id);
    EXPECT_EQ(app->container().read(onboardingNotifierProvider), 2) << "the step stays after finishing";
    EXPECT_TRUE(toastText().isEmpty());
}

TEST_F(OnboardingPageTest, SkippingTheTablesCreatesOnlyTheRestaurant)
{
    open();
    ASSERT_TRUE(waitUntil([&] { return showsStep(0); }));
    type("onboardingNameField", QStringLiteral("Bistro"));
    click("onboardingNameContinueButton");
    ASSERT_TRUE(waitUntil([&] { return showsStep(1); }));
    // With Continue this text would hold the wizard on the step. Skipping must not look at the
    // field.
    type("onboardingTableCountField", QStringLiteral("abc"));
    click("onboardingSkipTablesButton");
    ASSERT_TRUE(waitUntil([&] { return showsStep(2); }));
    EXPECT_EQ(child<QLabel>("onboardingFinishDescription")->text(),
              "You can add tables later from QR Management in your dashboard.");

    // Back and forth: the back arrow runs one step back, Continue comes forward again.
    test_support::click(child<QToolButton>("setupBackButton"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return showsStep(1); }));
    click("onboardingSkipTablesButton");
    ASSERT_TRUE(waitUntil([&] { return showsStep(2); }));

    // From here on the log holds what Finish sends, so the last check shows that it makes no bulk
    // call, not even one with an empty list.
    backend.clearRequestLog();
    click("onboardingFinishButton");
    ASSERT_TRUE(waitUntil([&] { return router->currentLocation() == "/"; }));
    const Json restaurants = restaurantsOnServer();
    ASSERT_EQ(restaurants.size(), 1u);
    EXPECT_EQ(restaurants[0].at("name"), "Bistro");
    EXPECT_TRUE(tableLabelsOnServer(restaurants[0].at("id").get<std::string>()).isEmpty());
    EXPECT_TRUE(backend.requestLog(kBulkTablesPath).empty());
}

TEST_F(OnboardingPageTest, FinishingWithoutANameLeadsBackToTheNameStep)
{
    // A wizard left at its last step earlier in this run opens there again, with an empty name.
    const auto notifier = app->container().readNotifier(onboardingNotifierProvider);
    // Two calls move the shared step from 0 to 2 before there is a page, so the page has to pick
    // the step up when it is built.
    notifier->nextStep();
    notifier->nextStep();
    open();
    ASSERT_TRUE(waitUntil([&] { return showsStep(2); }));
    EXPECT_EQ(child<QLabel>("setupStepPill")->text(), "Step 3 of 3");

    backend.clearRequestLog();
    click("onboardingFinishButton");
    ASSERT_TRUE(waitUntil([&] { return showsStep(0); }));
    EXPECT_EQ(child<ZTextField>("onboardingNameField")->errorText(), "Enter restaurant name");
    // The refused run has to release the button again, since the same page finishes with it below.
    EXPECT_FALSE(child<ZButton>("onboardingFinishButton")->isBusy());
    EXPECT_EQ(router->currentLocation(), "/onboarding");
    EXPECT_EQ(restaurantInserts(), 0);
    EXPECT_TRUE(restaurantsOnServer().empty());

    // With a name the wizard goes on as usual.
    walkToFinish(QStringLiteral("Osteria"), QStringLiteral("2"));
    click("onboardingFinishButton");
    ASSERT_TRUE(waitUntil([&] { return router->currentLocation() == "/"; }));
    EXPECT_EQ(restaurantsOnServer().size(), 1u);
}

TEST_F(OnboardingPageTest, AFailedWriteKeepsTheInputSaysWhatWentWrongAndARetryMakesOneRestaurant)
{
    struct Case {
        const char *what;
        QString path;
        std::optional<int> status; // none: the answer comes after the client's deadline
        // Tells which write failed: 0 when the restaurant itself was not stored, 1 when it was
        // stored and the tables after it were not.
        size_t restaurantsAfterFailure;
        const char *message;
    };
    const Case cases[] = {
        {"restaurant refused", kRestaurantsPath, 500, 0, "We could not save your changes right now. Please try again."},
        {"restaurant timed out", kRestaurantsPath, std::nullopt, 0, "The request took too long. Please try again."},
        {"tables refused", kBulkTablesPath, 500, 1, "We could not save your changes right now. Please try again."},
        {"tables timed out", kBulkTablesPath, std::nullopt, 1, "The request took too long. Please try again."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh owner, container and page for every case.
        delete page;
        page = nullptr;
        // The page is already gone when its container goes, and the container goes before the
        // backend is emptied. In the first round there is no page yet, and deleting null does
        // nothing.
        app.reset();
        // Each round registers the same email again, so the users of the round before have to be
        // cleared first.
        backend.reset();
        ownerId = backend.createUser(QString::fromLatin1(kEmail), QString::fromLatin1(kPassword));
        // Signed in with the usual deadline (the password check may be slow on a busy machine), then started again
        // over the same session with a short one, so that the timed-out cases need not wait long.
        app = std::make_unique<test_support::AppContainer>(backend);
        test_support::runTask(app->signIn(QString::fromLatin1(kEmail), QString::fromLatin1(kPassword)));
        // This shared pointer keeps the store alive while the first container is destroyed. The
        // second one finds the session in it and needs no sign-in of its own.
        const std::shared_ptr<ZMemorySecretStore> store = app->secretStorePointer();
        app.reset();
        app = std::make_unique<test_support::AppContainer>(
            backend,
            test_support::AppContainer::Options{.requestTimeout = std::chrono::seconds(2), .secretStore = store});
        // The round before ended at "/". Without going back, the wait for "/" at the end of this
        // round would be met before anything was saved.
        router->go(QStringLiteral("/onboarding"));
        open();
        walkToFinish(QStringLiteral("Trattoria"), QStringLiteral("4"));

        // One failure for one POST: the first Finish runs into it, and the retry reaches the real
        // backend.
        test_support::RouteInjection fault{.path = c.path, .method = QStringLiteral("POST"), .times = 1};
        if (c.status) {
            fault.status = *c.status;
            fault.body = R"({"code":"XX000","message":"internal error","details":null,"hint":null})";
        } else {
            // Answers with a failure, but only after the client has given up.
            fault.delayMs = 4000;
            // The client waits 2 seconds and this answer takes 4, so the owner is told about the
            // time that ran out and not about this status.
            fault.status = 503;
        }
        backend.inject(fault);
        click("onboardingFinishButton");
        ASSERT_TRUE(waitUntil([&] { return !toastText().isEmpty(); }, std::chrono::seconds(20)));
        EXPECT_EQ(toastText().toStdString(), c.message);
        // The toast and the release of the button need not come at the same moment, so the button
        // gets a wait of its own before it is used again.
        ASSERT_TRUE(waitUntil([&] { return child<QPushButton>("onboardingFinishButton")->isEnabled(); }));
        EXPECT_TRUE(showsStep(2));
        EXPECT_EQ(router->currentLocation(), "/onboarding");
        EXPECT_EQ(child<ZTextField>("onboardingNameField")->text(), "Trattoria");
        EXPECT_EQ(child<ZTextField>("onboardingTableCountField")->text(), "4");
        EXPECT_EQ(restaurantsOnServer().size(), c.restaurantsAfterFailure);
        dismissToast();

        // After a table failure the owner may even rename the restaurant: the one created stays the one used.
        if (c.restaurantsAfterFailure == 1) {
            test_support::click(child<QToolButton>("setupBackButton"), Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return showsStep(1); }));
            test_support::click(child<QToolButton>("setupBackButton"), Qt::LeftButton);
            // Needs no wait after the second click back, because this helper starts by waiting for
            // the first step.
            walkToFinish(QStringLiteral("Renamed"), QStringLiteral("4"));
        }
        click("onboardingFinishButton");
        ASSERT_TRUE(waitUntil([&] { return router->currentLocation() == "/"; }, std::chrono::seconds(20)));
        // When the tables failed, one restaurant was there before the retry and one is there after
        // it: the retry adds the four tables to it instead of creating a second restaurant.
        const Json restaurants = restaurantsOnServer();
        ASSERT_EQ(restaurants.size(), 1u) << restaurants.dump();
        EXPECT_EQ(restaurants[0].at("name"), "Trattoria");
        EXPECT_EQ(tableLabelsOnServer(restaurants[0].at("id").get<std::string>()),
                  QStringList({"Table 1", "Table 2", "Table 3", "Table 4"}));
    }
}

TEST_F(OnboardingPageTest, ADoubleClickOnFinishCreatesOneRestaurantWithTheLocalPrefix)
{
    // Set before the page is built. The expected labels below show that the table prefix follows
    // the language: "Tisch" instead of "Table".
    ZLocaleState::instance().setLocale(ZLocalization::localeForLanguageCode(QStringLiteral("de")));
    open();
    walkToFinish(QStringLiteral("Gasthaus"), QStringLiteral("2"));
    auto *finish = child<ZButton>("onboardingFinishButton");
    backend.clearRequestLog();
    // Sent back to back with the click after it, with no wait for the writes in between, so just
    // one of the clicks may start a run.
    QTest::mouseDClick(finish, Qt::LeftButton);
    test_support::click(finish, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router->currentLocation() == "/"; }));
    // The log is checked as well as the stored rows, since a second POST would show up here even
    // if the server had turned it down.
    EXPECT_EQ(restaurantInserts(), 1);
    EXPECT_EQ(backend.requestLog(kBulkTablesPath).size(), 1u);
    const Json restaurants = restaurantsOnServer();
    ASSERT_EQ(restaurants.size(), 1u);
    EXPECT_EQ(tableLabelsOnServer(restaurants[0].at("id").get<std::string>()), QStringList({"Tisch 1", "Tisch 2"}));
}

} // namespace
