// The page-picture tool: renders every page of the application offscreen, wide (1280 x 800) and narrow
// (420 x 860), in the light and the dark theme, to build/pictures/pages/<page>-<wide|narrow>-<light|dark>.png,
// and checks on each that a theme or language switch while the page is open gives the pixels of a page built
// after the switch (the pictures of a difference go to build/pictures/switches).
// The pages come from the application's own router (routerProvider) over state served by the local backend: the
// account pages signed out, the shell's pages signed in as the seeded demo owner. Add a page by adding its
// location to pictureTable() below. QUENLAR_PICTURES=<part of a name> renders only the pages whose name has it;
// QUENLAR_PICTURES_ONLY=1 leaves out the switches.
#include "data/supabase/supabase_data_source.h"
#include "features/app/ui/router/router.h"
#include "features/authentication/domain/auth_notifier.h"
#include "features/feedback/domain/feedback_notifier.h"
#include "features/feedback/ui/widgets/delayed_loading_indicator.h"
#include "features/qr_codes/domain/qr_code_template.h"
#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "features/qr_codes/ui/pages/qr_export_preview_page.h"
#include "features/restaurant/domain/restaurant_list_notifier.h"
#include "features/restaurant/domain/selected_restaurant_id_notifier.h"
#include "platform/async/fire_and_forget.h"
#include "platform/router/router_engine.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/design/design.h"
#include "ui/locale/locale_notifier.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/localization.h"
#include "ui/locale/strings/general_strings.h"
#include "utils/deadline_http_client.h"

#include "support/app/app_container_fixture.h"
#include "support/app/dashboard_states.h"
#include "support/backend_fixture.h"
#include "support/pictures_dir.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <QThreadPool>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using test_support::runTask;

// Who is signed in while a page is drawn: nobody, the demo owner with restaurants, or a new owner without one.
enum class Viewer {
    signedOut,
    demoOwner,
    newOwner
};

// How the backend answers while a page is drawn: as it stands, or, for the requests to `answered`, late (the
// loading state), with no rows (the empty state), with a failure (the error state) or with a row the application
// cannot read (an error state that no automatic retry delays).
enum class Answer {
    real,
    late,
    noRows,
    failure,
    unreadable
};

// Opens a page that no route builds above the page at `location`.
using PageOpener = std::function<void(ZRouterEngine &router, const test_support::LocalBackend &backend)>;

struct PagePicture {
    const char *name;
    const char *location;
    Viewer viewer;
    Answer answer = Answer::real;
    const char *answered = nullptr;
    // Drawn right after a switch to the owner's second restaurant (a first load, with nothing shown before it).
    bool afterSwitch = false;
    // The shown button of this name is pressed once the page has settled (a panel that opens, for instance).
    const char *press = nullptr;
    // A state of the dashboard that the demo data does not show by itself, drawn in a container of its own.
    std::optional<test_support::DashboardState> dashboardState = std::nullopt;
    PageOpener open = {};
    // The shown control of this name gets the focus as Tab gives it, once the page has settled (its focus ring).
    const char *focus = nullptr;
};

constexpr const char *kFeedPage = "/rest/v1/rpc/feedback_feed_page";
constexpr const char *kFeedbackRow = "/rest/v1/feedbacks";

// The card designer for the demo owner's first restaurant and its tables, as a PDF export opens it.
void openCardDesigner(ZRouterEngine &router, const test_support::LocalBackend &backend)
{
    const auto restaurant =
        backend.serviceRest("GET", QStringLiteral("/rest/v1/restaurants?select=id,name&order=created_at.asc&limit=1"))
            .json()
            .at(0);
    const QString restaurantId = QString::fromStdString(restaurant.at("id").get<std::string>());
    QRExportPreviewPage::Arguments arguments;
    for (const auto &row :
         backend
             .serviceRest("GET", QStringLiteral("/rest/v1/restaurant_tables?order=created_at.asc&restaurant_id=eq.")
                                     + restaurantId)
             .json())
        arguments.tables.append(TableModel::fromJson(row));
    if (arguments.tables.isEmpty())
        arguments.tables.append(TableModel(QStringLiteral("t"), restaurantId, QStringLiteral("Table 1"),
                                           QStringLiteral("00000000-0000-4000-8000-000000000000"),
                                           ZInstant::parse(QStringLiteral("2026-01-01T00:00:00Z"))));
    arguments.initialOptions = ZQrCodeExportOptions().copyWith(ZQrCodeTemplate::smoothBrand().toDesign());
    arguments.restaurantName = QString::fromStdString(restaurant.at("name").get<std::string>());
    arguments.title = [] { return tr(ZQrCodesStrings::exportPreviewSaveAllPdfTitle); };
    arguments.actionLabel = [] { return tr(ZGeneralStrings::save); };
    arguments.actionIcon = QStringLiteral("save");
    arguments.allowCopies = true;
    arguments.format = QRExportPreviewFormat::pdf;
    fireAndForget(QRExportPreviewPage::open(router, arguments), QStringLiteral("page pictures: card designer"));
}

std::vector<PagePicture> pictureTable()
{
    return {
        {"login", "/login", Viewer::signedOut},
        {"register", "/register", Viewer::signedOut},
        {"verify-email", "/verify-email?email=owner%40example.test", Viewer::signedOut},
        {"password-reset", "/password-reset", Viewer::signedOut},
        {"link-sign-in-unavailable", "/link-sign-in?next=%2Fverify-email%3Fcode%3Dspent", Viewer::signedOut},
        {"verify-delete-account", "/verify-delete-account?token=t&email=owner%40example.test", Viewer::signedOut},
        {"onboarding", "/onboarding", Viewer::newOwner},
        {"dashboard", "/", Viewer::demoOwner},
        {"dashboard-restaurant-loading", "/", Viewer::demoOwner, Answer::real, nullptr, false, nullptr,
         test_support::DashboardState::restaurantLoading},
        {"dashboard-restaurant-error", "/", Viewer::demoOwner, Answer::real, nullptr, false, nullptr,
         test_support::DashboardState::restaurantError},
        {"dashboard-stats-loading", "/", Viewer::demoOwner, Answer::real, nullptr, false, nullptr,
         test_support::DashboardState::statsLoading},
        {"dashboard-stats-error", "/", Viewer::demoOwner, Answer::real, nullptr, false, nullptr,
         test_support::DashboardState::statsError},
        {"feedback", "/feedback", Viewer::demoOwner},
        {"feedback-filters", "/feedback", Viewer::demoOwner, Answer::real, nullptr, false, "feedbackFiltersToggle"},
        {"feedback-loading", "/feedback", Viewer::demoOwner, Answer::late, kFeedPage, true},
        {"feedback-empty", "/feedback", Viewer::demoOwner, Answer::noRows, kFeedPage},
        {"feedback-error", "/feedback", Viewer::demoOwner, Answer::failure, kFeedPage},
        // {feedback}: the newest feedback of the demo owner's first restaurant; wide, the feed with it selected.
        {"feedback-detail", "/feedback/{feedback}", Viewer::demoOwner},
        // {unseen}: a feedback of that restaurant that no picture has shown yet, so that it loads for the first time.
        {"feedback-detail-loading", "/feedback/{unseen}", Viewer::demoOwner, Answer::late, kFeedbackRow},
        {"feedback-detail-error", "/feedback/{unseen}", Viewer::demoOwner, Answer::unreadable, kFeedbackRow},
        {"feedback-detail-missing", "/feedback/00000000-0000-4000-8000-000000000000", Viewer::demoOwner},
        {"card-designer", "/", Viewer::demoOwner, Answer::real, nullptr, false, nullptr, std::nullopt,
         openCardDesigner},
        {"insights", "/insights", Viewer::demoOwner},
        {"qr-codes", "/qr-codes", Viewer::demoOwner},
        // {summary}: the newest weekly summary of the demo owner's first restaurant.
        {"insights-summary", "/insights/{summary}", Viewer::demoOwner},
        // {long}: a summary of the same restaurant with a text of one 200,000-character word and 30 highlights and
        // 40 topics, shown in part.
        {"insights-long-summary", "/insights/{long}", Viewer::demoOwner},
        {"settings", "/settings", Viewer::demoOwner},
        {"settings-restaurants", "/settings/restaurants", Viewer::demoOwner},
        {"settings-notifications", "/settings/notifications", Viewer::demoOwner},
        {"settings-preferences", "/settings/preferences", Viewer::demoOwner},
        {"settings-account", "/settings/account", Viewer::demoOwner},
        // A recovery link of another account than the signed-in one, waiting for the owner's answer.
        {"password-update-other-account", "/password-reset/update?type=recovery&token_hash={recovery}",
         Viewer::demoOwner},
        {"settings-help", "/settings/help", Viewer::demoOwner},
        {"settings-app-info", "/settings/help/app-info", Viewer::demoOwner},
        {"page-not-found", "/no-such-page", Viewer::demoOwner},
        // One control of each kind with the keyboard focus.
        {.name = "login-focused-button",
         .location = "/login",
         .viewer = Viewer::signedOut,
         .focus = "loginSubmitButton"},
        {.name = "register-focused-link",
         .location = "/register",
         .viewer = Viewer::signedOut,
         .focus = "registerLegalText"},
        {.name = "dashboard-focused-chip",
         .location = "/",
         .viewer = Viewer::demoOwner,
         .focus = "dashboardPeriodChip"},
        {.name = "dashboard-focused-sidebar-entry",
         .location = "/",
         .viewer = Viewer::demoOwner,
         .focus = "sidebarDestination2"},
        {.name = "settings-focused-tile",
         .location = "/settings",
         .viewer = Viewer::demoOwner,
         .focus = "settingsTileNotifications"},
        {.name = "settings-notifications-focused-switch",
         .location = "/settings/notifications",
         .viewer = Viewer::demoOwner,
         .focus = "criticalAlertsSwitch"},
        {.name = "card-designer-focused-slider",
         .location = "/",
         .viewer = Viewer::demoOwner,
         .open = openCardDesigner,
         .focus = "qrDesignerCopiesSlider"},
    };
}

struct Layout {
    const char *name;
    QSize size;
};

struct Theme {
    const char *name;
    ZBrightness brightness;
};

// The account that a recovery link of another account belongs to (made by forEachPicture).
constexpr const char *kNewOwnerEmail = "new-owner@example.test";

// The id of the summary of an extreme shape of the restaurant (made the first time): a text of one word of 200,000
// characters, 30 highlights, half of them problems, and 40 topics; of a week long before the demo's summaries, so
// that it is listed last and the demo's newest summary stays the newest.
QString longSummaryId(const test_support::LocalBackend &backend, const QString &restaurant)
{
    const QString start = QStringLiteral("2020-01-06");
    const auto found = backend
                           .serviceRest("GET", QStringLiteral("/rest/v1/ai_summaries?select=id&period_start=eq.")
                                                   + start + QStringLiteral("&restaurant_id=eq.") + restaurant)
                           .json();
    if (!found.empty())
        return QString::fromStdString(found.at(0).at("id").get<std::string>());
    std::string word;
    while (word.size() < 200'000)
        word += "Lunchservice";
    word.resize(200'000);
    test_support::Json highlights = test_support::Json::array();
    for (int i = 0; i < 30; ++i)
        highlights.push_back({{"summary", "Guests waited long for their soup at lunch (" + std::to_string(i + 1) + ")"},
                              {"type", i % 2 ? "opportunity" : "problem"},
                              {"severity", "high"},
                              {"category", "service"}});
    test_support::Json topics = test_support::Json::array();
    for (int i = 0; i < 40; ++i)
        topics.push_back({{"label", "Lunch rush " + std::to_string(i + 1)}, {"mention_count", 40 - i}});
    const test_support::Json rows =
        backend.insertRows(QStringLiteral("ai_summaries"), test_support::Json::array({{
                                                               {"restaurant_id", restaurant.toStdString()},
                                                               {"period_type", "weekly"},
                                                               {"period_start", start.toStdString()},
                                                               {"period_end", "2020-01-12"},
                                                               {"summary_text", word},
                                                               {"avg_rating", 3.5},
                                                               {"feedback_count", 12},
                                                               {"highlights", highlights},
                                                               {"topics", topics},
                                                           }}));
    return QString::fromStdString(rows.at(0).at("id").get<std::string>());
}

// The location with {summary}, {long}, {feedback} or {unseen} filled in from the demo data, and {recovery} with the
// token hash of a fresh recovery link of the new owner's account, asked for without a code challenge; `unseen`
// counts the feedbacks handed out for {unseen}.
QString resolvedLocation(const char *location, const test_support::LocalBackend &backend, int &unseen)
{
    QString text = QString::fromLatin1(location);
    if (text.contains(QLatin1String("{recovery}"))) {
        backend.rest("POST", QStringLiteral("/auth/v1/recover"), test_support::Json{{"email", kNewOwnerEmail}});
        const auto mails = backend.outbox(QString::fromLatin1(kNewOwnerEmail));
        return text.replace(QLatin1String("{recovery}"),
                            QString::fromStdString(mails.back().at("token_hash").get<std::string>()));
    }
    const bool newest = text.contains(QLatin1String("{feedback}"));
    const bool fresh = text.contains(QLatin1String("{unseen}"));
    const bool extreme = text.contains(QLatin1String("{long}"));
    if (!text.contains(QLatin1String("{summary}")) && !newest && !fresh && !extreme)
        return text;
    const QString restaurantsPath = QStringLiteral("/rest/v1/restaurants?select=id&order=created_at.asc&limit=1");
    const QString restaurant =
        QString::fromStdString(backend.serviceRest("GET", restaurantsPath).json().at(0).at("id").get<std::string>());
    if (extreme)
        return text.replace(QLatin1String("{long}"), longSummaryId(backend, restaurant));
    if (newest || fresh) {
        // The newest one, or those from the 40th on (beyond what the feed shows before it is scrolled).
        const int offset = newest ? 0 : 40 + unseen++;
        const QString feedbackPath = QStringLiteral("/rest/v1/feedbacks?select=id&order=created_at.desc&limit=1")
                                     + QStringLiteral("&offset=%1&restaurant_id=eq.").arg(offset) + restaurant;
        const auto rows = backend.serviceRest("GET", feedbackPath).json();
        return text.replace(QRegularExpression(QStringLiteral("\\{(feedback|unseen)\\}")),
                            QString::fromStdString(rows.at(0).at("id").get<std::string>()));
    }
    const QString summariesPath = QStringLiteral("/rest/v1/ai_summaries?select=id&period_type=eq.weekly")
                                  + QStringLiteral("&order=period_start.desc&limit=1&restaurant_id=eq.") + restaurant;
    const auto summaries = backend.serviceRest("GET", summariesPath).json();
    return text.replace(QLatin1String("{summary}"),
                        QString::fromStdString(summaries.at(0).at("id").get<std::string>()));
}

void pressShownButton(QWidget &window, const QString &name)
{
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>(name)) {
        if (button->isVisible()) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no shown button " << name.toStdString();
}

// Selects the owner's restaurant at `index` (oldest first).
void selectRestaurant(ZProviderContainer &container, int index)
{
    ASSERT_TRUE(test_support::waitUntil([&] { return container.read(restaurantListProvider).isData(); }));
    const auto restaurants = container.read(restaurantListProvider);
    ASSERT_GT(restaurants.valueOrNull()->rows.size(), index);
    runTask(
        container.readNotifier(selectedRestaurantIdProvider)->select(restaurants.valueOrNull()->rows.at(index).id()));
}

void answerAs(const test_support::LocalBackend &backend, const PagePicture &picture)
{
    if (picture.answer == Answer::real)
        return;
    test_support::RouteInjection injection;
    injection.path = QString::fromLatin1(picture.answered);
    switch (picture.answer) {
    case Answer::real:
        return;
    case Answer::late:
        // Held until the picture is closed, so the page is drawn while it waits however long the picture takes.
        injection.held = true;
        break;
    case Answer::noRows:
        injection.status = 200;
        injection.body = "[]";
        break;
    case Answer::failure:
        injection.status = 500;
        injection.body = R"({"message":"The database is not available."})";
        break;
    case Answer::unreadable:
        injection.status = 200;
        injection.body = R"([{"id":5}])";
        break;
    }
    backend.inject(injection);
}

// A request the console sent waits for no answer longer than a picture can take: a late answer is held until its
// picture is closed (the time a batch may run, ten minutes, is the bound).
constexpr std::chrono::minutes kRequestTimeout{10};

// Handles the events of a few turns: a layout, a repaint, what an answer just read sets off.
void turns()
{
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(10);
    }
}

// Gives the first shown control of that name the focus as Tab does; a layout without it shows none.
void focusAsTabDoes(QWidget &window, const QString &name)
{
    for (QWidget *control : window.findChildren<QWidget *>(name)) {
        if (control->isVisible()) {
            QApplication::setActiveWindow(&window);
            // The owner is at the keyboard (a click of an earlier picture would leave the ring off).
            QTest::keyClick(&window, Qt::Key_Shift);
            control->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// A page of the table shown in a window of its own at `size`, as the owner sees it: the location filled in, the
// backend answering as the picture asks, the page opened through the router of `container`, settled and, where
// the picture says so, its button pressed. Closing it puts the backend's answers and the restaurant back.
class ShownPicture {
public:
    ShownPicture(ZProviderContainer &container, const PagePicture &picture, const test_support::LocalBackend &backend,
                 QSize size, int &unseen)
        : _container(container), _picture(picture), _backend(backend)
    {
        ZRouterEngine &router = container.read(routerProvider)->router();
        _window.resize(size);
        auto *view = new ZRouterView(&router, &_window);
        view->resize(size);
        _window.show();
        const QString location = resolvedLocation(picture.location, backend, unseen);
        // From here on the request log holds the requests that the picture's late answer holds.
        backend.clearRequestLog();
        answerAs(backend, picture);
        if (picture.afterSwitch)
            selectRestaurant(container, 1);
        // The feed keeps its list between visits: load it again under the answer of this picture.
        if (location.startsWith(QLatin1String("/feedback")))
            container.invalidate(feedbackNotifierProvider);
        router.go(location);
        if (picture.open)
            picture.open(router, backend);
        settle();
        // A spinner that shows only after a moment has shown (it would, for the owner, before a switch).
        test_support::waitUntil([&] {
            const auto indicators = _window.findChildren<FeedbackDelayedLoadingIndicator *>();
            return std::all_of(indicators.begin(), indicators.end(), [](FeedbackDelayedLoadingIndicator *indicator) {
                return indicator->isSpinnerVisible();
            });
        });
        if (picture.press) {
            pressShownButton(_window, QString::fromLatin1(picture.press));
            settle();
        }
        if (picture.focus) {
            focusAsTabDoes(_window, QString::fromLatin1(picture.focus));
            settle();
        }
        // The router's redirect decides what is shown: a picture of another page is a fault.
        EXPECT_EQ(router.currentLocation(), location) << picture.name;
    }

    ~ShownPicture()
    {
        _backend.clearInjections();
        if (_picture.afterSwitch)
            selectRestaurant(_container, 0);
    }

    ShownPicture(const ShownPicture &) = delete;
    ShownPicture &operator=(const ShownPicture &) = delete;

    QWidget &window() { return _window; }
    QImage grab() { return _window.grab().toImage(); }

    // Lets the page come to rest: every request the console sent is answered (but those the picture's late answer
    // holds) and read, the work it gave the thread pool is done, and a few turns of events that follow start
    // nothing new.
    void settle()
    {
        const std::shared_ptr<ZDeadlineHttpClient> transport =
            _container.read(supabaseDataSourceProvider)->httpClient();
        const auto atRest = [&] {
            if (QThreadPool::globalInstance()->activeThreadCount() > 0)
                return false;
            const int inFlight = transport ? transport->inFlightCount() : 0;
            if (inFlight == 0)
                return true;
            return _picture.answer == Answer::late
                   && inFlight <= int(_backend.requestLog(QString::fromLatin1(_picture.answered)).size());
        };
        for (int round = 0;; ++round) {
            ASSERT_TRUE(test_support::waitUntil(atRest, kRequestTimeout))
                << _picture.name << ": requests still in flight";
            turns();
            if (atRest())
                return;
            ASSERT_LT(round, 100) << _picture.name << ": the page keeps sending requests";
        }
    }

private:
    ZProviderContainer &_container;
    const PagePicture &_picture;
    const test_support::LocalBackend &_backend;
    QWidget _window;
};

constexpr Layout kLayouts[] = {{"wide", QSize(1280, 800)}, {"narrow", QSize(420, 860)}};

// The pages are drawn in five groups, a test each, so that they run side by side.
enum class PageGroup {
    account,
    dashboard,
    feedback,
    feedbackDetail,
    others
};

PageGroup groupOf(const PagePicture &picture)
{
    const QString name = QString::fromLatin1(picture.name);
    if (picture.viewer != Viewer::demoOwner)
        return PageGroup::account;
    if (name.startsWith(QStringLiteral("dashboard")))
        return PageGroup::dashboard;
    if (name.startsWith(QStringLiteral("feedback-detail")))
        return PageGroup::feedbackDetail;
    if (name.startsWith(QStringLiteral("feedback")))
        return PageGroup::feedback;
    return PageGroup::others;
}

// The pages of `group`; QUENLAR_PICTURES: a part of the page names to draw only those pages (for instance
// "dashboard").
bool wanted(const PagePicture &picture, PageGroup group)
{
    const QString only = qEnvironmentVariable("QUENLAR_PICTURES");
    return groupOf(picture) == group && (only.isEmpty() || QString::fromLatin1(picture.name).contains(only));
}

using PictureVisit = std::function<void(ZProviderContainer &container, const PagePicture &picture, ZDesign &design)>;

// Visits every wanted page of the table in a container where its viewer is signed in: first the pages of the demo
// data (signed out, the new owner, the demo owner), then each of the dashboard's other states in a container
// whose state holders are set to show it. The light theme is shown again after each container.
void forEachPicture(test_support::LocalBackend &backend, QApplication &application, PageGroup group,
                    const PictureVisit &visit)
{
    {
        test_support::AppContainer app(backend, {.requestTimeout = kRequestTimeout});
        auto design = app.container().read(designProvider);

        const QString newOwnerEmail = QString::fromLatin1(kNewOwnerEmail);
        const QString newOwnerPassword = QStringLiteral("new-owner-pass-1");
        backend.createUser(newOwnerEmail, newOwnerPassword);
        for (const Viewer viewer : {Viewer::signedOut, Viewer::newOwner, Viewer::demoOwner}) {
            if (viewer != Viewer::signedOut) {
                if (app.container().read(authNotifierProvider) == ZAuthState::authenticated) {
                    runTask(app.container().readNotifier(authNotifierProvider)->signOut());
                    test_support::waitUntil(
                        [&] { return app.container().read(authNotifierProvider) == ZAuthState::unauthenticated; });
                }
                const bool demo = viewer == Viewer::demoOwner;
                runTask(app.signIn(demo ? backend.demoEmail() : newOwnerEmail,
                                   demo ? backend.demoPassword() : newOwnerPassword));
                test_support::waitUntil(
                    [&] { return app.container().read(authNotifierProvider) == ZAuthState::authenticated; });
            }
            for (const PagePicture &picture : pictureTable()) {
                if (picture.viewer != viewer || picture.dashboardState || !wanted(picture, group))
                    continue;
                visit(app.container(), picture, *design);
            }
        }
        design->apply(application, ZBrightness::light);
    }
    for (const PagePicture &picture : pictureTable()) {
        if (!picture.dashboardState || !wanted(picture, group))
            continue;
        test_support::AppContainer app(backend,
                                       {.requestTimeout = kRequestTimeout,
                                        .overrides = test_support::dashboardStateOverrides(*picture.dashboardState)});
        auto design = app.container().read(designProvider);
        runTask(app.signIn(backend.demoEmail(), backend.demoPassword()));
        test_support::waitUntil(
            [&] { return app.container().read(authNotifierProvider) == ZAuthState::authenticated; });
        visit(app.container(), picture, *design);
        design->apply(application, ZBrightness::light);
    }
}

QApplication &application()
{
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!application)
        throw std::logic_error("the page pictures need a QApplication");
    return *application;
}

// Stops what moves by itself, so that two pictures of a page can be compared: a running animation that ends is
// brought to its end, one that repeats is held at its start. Returns the held ones, to go on with release().
QList<QPointer<QAbstractAnimation>> holdAnimations(QWidget &window)
{
    QList<QPointer<QAbstractAnimation>> held;
    for (QAbstractAnimation *animation : window.findChildren<QAbstractAnimation *>()) {
        if (animation->state() != QAbstractAnimation::Running)
            continue;
        if (animation->loopCount() < 0) {
            animation->pause();
            animation->setCurrentTime(0);
            held.append(animation);
        } else {
            animation->setCurrentTime(animation->totalDuration());
        }
    }
    return held;
}

void release(const QList<QPointer<QAbstractAnimation>> &held)
{
    for (const QPointer<QAbstractAnimation> &animation : held) {
        if (animation)
            animation->resume();
    }
}

QImage stillPicture(ShownPicture &shown)
{
    const auto held = holdAnimations(shown.window());
    QImage image = shown.grab().convertToFormat(QImage::Format_ARGB32);
    release(held);
    return image;
}

// The widgets whose state the owner would lose if a switch rebuilt them: text fields (typed text, selections) and
// the shown page itself.
QList<QPointer<QWidget>> statefulWidgets(QWidget &window)
{
    QList<QPointer<QWidget>> widgets;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QTextEdit *>(widget)
            || qobject_cast<QPlainTextEdit *>(widget))
            widgets.append(widget);
    }
    if (auto *view = window.findChild<ZRouterView *>(); view && view->currentPage())
        widgets.append(view->currentPage());
    return widgets;
}

// The names of `widget` and its parents up to the window, innermost first.
std::string widgetPath(QWidget *widget)
{
    std::string path;
    for (; widget && !widget->isWindow(); widget = widget->parentWidget()) {
        if (!path.empty())
            path += " < ";
        path += widget->metaObject()->className();
        if (!widget->objectName().isEmpty())
            path += "#" + widget->objectName().toStdString();
    }
    return path;
}

// The same pixels, or a failure that says where they differ, names the widget there and leaves both pictures in
// build/pictures/switches.
void expectSamePicture(const QImage &switched, const QImage &fresh, QWidget &window, const std::string &what)
{
    ASSERT_EQ(switched.size(), fresh.size()) << what;
    QRect differs;
    int count = 0;
    for (int y = 0; y < fresh.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(switched.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(fresh.constScanLine(y));
        for (int x = 0; x < fresh.width(); ++x) {
            if (a[x] != b[x]) {
                differs |= QRect(x, y, 1, 1);
                ++count;
            }
        }
    }
    if (count == 0)
        return;
    const QString base = test_support::picturesDir(QStringLiteral("switches")) + QLatin1Char('/')
                         + QString::fromStdString(what).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")),
                                                                QStringLiteral("-"));
    switched.save(base + QStringLiteral("-switched.png"));
    fresh.save(base + QStringLiteral("-fresh.png"));
    const qreal ratio = fresh.devicePixelRatio();
    const QPoint at((differs.center() / ratio));
    ADD_FAILURE() << what << ": " << count << " pixels differ from a page built after the switch, within ("
                  << differs.x() << ", " << differs.y() << ", " << differs.width() << " x " << differs.height()
                  << "); in the middle: " << widgetPath(window.childAt(at)) << "; pictures: " << base.toStdString()
                  << "-*.png";
}

void expectAlive(const QList<QPointer<QWidget>> &widgets, const std::string &what)
{
    for (const QPointer<QWidget> &widget : widgets)
        EXPECT_FALSE(widget.isNull()) << what << ": a widget was rebuilt by the switch";
}

void showLocale(ZProviderContainer &container, const char *tag)
{
    EXPECT_TRUE(runTask(container.readNotifier(localeNotifierProvider)->setLocale(QString::fromLatin1(tag))));
}

void savePicture(const QImage &image, const PagePicture &picture, const Layout &layout, const Theme &theme)
{
    const QString file = QStringLiteral("%1/%2-%3-%4.png")
                             .arg(test_support::picturesDir(QStringLiteral("pages")), QString::fromLatin1(picture.name),
                                  QString::fromLatin1(layout.name), QString::fromLatin1(theme.name));
    EXPECT_TRUE(image.save(file)) << file.toStdString();
    EXPECT_EQ(image.size(), layout.size * image.devicePixelRatio());
}

// Draws `picture` wide and narrow in both themes through the router of `container` and checks that an open page
// follows a switch as if it had been built after it: built in the light theme and switched to the dark one, it
// shows what the page built in the dark theme shows; that one switched to the light theme shows what the first
// showed, and switched from en_US to de_DE to ru_RU, what a page built in ru_RU shows. Nothing the owner could
// have typed is rebuilt by a switch (with `followSwitches`; without, only the pictures). Returns the number of
// files written; `unseen` counts the feedbacks handed out for {unseen}.
int renderPicture(ZProviderContainer &container, const PagePicture &picture, const test_support::LocalBackend &backend,
                  ZDesign &design, QApplication &application, int &unseen, bool followSwitches)
{
    constexpr Theme light{"light", ZBrightness::light};
    constexpr Theme dark{"dark", ZBrightness::dark};
    int written = 0;
    for (const Layout &layout : kLayouts) {
        if (!followSwitches) {
            for (const Theme &theme : {light, dark}) {
                design.apply(application, theme.brightness);
                ShownPicture shown(container, picture, backend, layout.size, unseen);
                savePicture(stillPicture(shown), picture, layout, theme);
                ++written;
            }
            continue;
        }
        const std::string page = std::string(picture.name) + " " + layout.name;
        design.apply(application, light.brightness);
        QImage lightPicture;
        QImage switched;
        {
            ShownPicture shown(container, picture, backend, layout.size, unseen);
            lightPicture = stillPicture(shown);
            savePicture(lightPicture, picture, layout, light);
            const auto kept = statefulWidgets(shown.window());
            design.apply(application, dark.brightness);
            shown.settle();
            switched = stillPicture(shown);
            expectAlive(kept, page + " light to dark");
        }
        {
            ShownPicture shown(container, picture, backend, layout.size, unseen);
            const QImage darkPicture = stillPicture(shown);
            savePicture(darkPicture, picture, layout, dark);
            expectSamePicture(switched, darkPicture, shown.window(), page + " light to dark");
            const auto kept = statefulWidgets(shown.window());
            design.apply(application, light.brightness);
            shown.settle();
            expectSamePicture(stillPicture(shown), lightPicture, shown.window(), page + " dark to light");
            for (const char *tag : {"de-DE", "ru-RU"}) {
                showLocale(container, tag);
                shown.settle();
            }
            switched = stillPicture(shown);
            expectAlive(kept, page + " en_US to de_DE to ru_RU");
        }
        {
            ShownPicture shown(container, picture, backend, layout.size, unseen);
            expectSamePicture(switched, stillPicture(shown), shown.window(), page + " en_US to de_DE to ru_RU");
        }
        showLocale(container, "en-US");
        written += 2;
    }
    return written;
}

void renderPictures(PageGroup group)
{
    const auto pages = pictureTable();
    if (std::none_of(pages.begin(), pages.end(), [&](const PagePicture &picture) { return wanted(picture, group); }))
        GTEST_SKIP() << "QUENLAR_PICTURES names no page of this group";
    const bool followSwitches = !qEnvironmentVariableIsSet("QUENLAR_PICTURES_ONLY");
    test_support::LocalBackend backend({.seedDemo = true});
    ASSERT_TRUE(backend.isRunning()) << backend.errorText().toStdString();
    // A caret that blinks would differ between two pictures of the same page.
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    int written = 0;
    int expected = 0;
    int unseen = 0;
    forEachPicture(
        backend, application(), group, [&](ZProviderContainer &container, const PagePicture &picture, ZDesign &design) {
            written += renderPicture(container, picture, backend, design, application(), unseen, followSwitches);
            expected += 4;
        });
    QApplication::setCursorFlashTime(flashTime);
    EXPECT_EQ(written, expected);
    EXPECT_GT(written, 0);
}

// Every page drawn wide and narrow in both themes, and each also switched while open (theme both ways, language
// en_US to de_DE to ru_RU) and compared with the page built after the switch. QUENLAR_PICTURES_ONLY=1 only draws
// the pictures (quicker, while looking at a page).
// The pages whose texts are the longest in some language (the feed's pills, its filters' chips, the designer's
// labels), drawn wide and narrow in the light theme in every supported language, to
// build/pictures/languages/<page>-<wide|narrow>-<locale>.png, to look at for a cut or overflowing text.
// QUENLAR_PICTURES narrows them as it does the other pictures.
TEST(LanguagePagePictures, DrawnInEveryLanguage)
{
    const char *const names[] = {"dashboard", "feedback", "feedback-filters", "card-designer"};
    const auto table = pictureTable();
    std::vector<PagePicture> pages;
    const QString only = qEnvironmentVariable("QUENLAR_PICTURES");
    for (const char *name : names) {
        const auto found = std::find_if(table.begin(), table.end(),
                                        [&](const PagePicture &picture) { return std::string(picture.name) == name; });
        ASSERT_NE(found, table.end()) << name;
        if (only.isEmpty() || QString::fromLatin1(name).contains(only))
            pages.push_back(*found);
    }
    if (pages.empty())
        GTEST_SKIP() << "QUENLAR_PICTURES names none of these pages";
    test_support::LocalBackend backend({.seedDemo = true});
    ASSERT_TRUE(backend.isRunning()) << backend.errorText().toStdString();
    test_support::AppContainer app(backend, {.requestTimeout = kRequestTimeout});
    auto design = app.container().read(designProvider);
    design->apply(application(), ZBrightness::light);
    runTask(app.signIn(backend.demoEmail(), backend.demoPassword()));
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return app.container().read(authNotifierProvider) == ZAuthState::authenticated; }));
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    const QString dir = test_support::picturesDir(QStringLiteral("languages"));
    int unseen = 0;
    {
        // What signing in loads (the owner's stored language among it) has come before the first switch.
        ShownPicture settled(app.container(), pages.front(), backend, kLayouts[0].size, unseen);
    }
    for (const ZAppLocale &locale : ZLocalization::supportedLocales()) {
        showLocale(app.container(), locale.tag().toLatin1().constData());
        for (const PagePicture &picture : pages) {
            for (const Layout &layout : kLayouts) {
                ShownPicture shown(app.container(), picture, backend, layout.size, unseen);
                ASSERT_EQ(ZLocaleState::instance().locale(), locale) << picture.name;
                const QString file = QStringLiteral("%1/%2-%3-%4.png")
                                         .arg(dir, QString::fromLatin1(picture.name), QString::fromLatin1(layout.name),
                                              locale.catalogueTag());
                EXPECT_TRUE(stillPicture(shown).save(file)) << file.toStdString();
            }
        }
    }
    showLocale(app.container(), "en-US");
    QApplication::setCursorFlashTime(flashTime);
}

TEST(AccountPagePictures, DrawnAndSwitchedWhileOpenLookAsIfBuiltAfterTheSwitch) { renderPictures(PageGroup::account); }
TEST(DashboardPagePictures, DrawnAndSwitchedWhileOpenLookAsIfBuiltAfterTheSwitch)
{
    renderPictures(PageGroup::dashboard);
}
TEST(FeedbackPagePictures, DrawnAndSwitchedWhileOpenLookAsIfBuiltAfterTheSwitch)
{
    renderPictures(PageGroup::feedback);
}
TEST(FeedbackDetailPagePictures, DrawnAndSwitchedWhileOpenLookAsIfBuiltAfterTheSwitch)
{
    renderPictures(PageGroup::feedbackDetail);
}
TEST(OtherPagePictures, DrawnAndSwitchedWhileOpenLookAsIfBuiltAfterTheSwitch) { renderPictures(PageGroup::others); }

} // namespace
