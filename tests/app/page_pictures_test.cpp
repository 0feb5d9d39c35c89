// The page-picture tool: renders every page of the application offscreen, wide (1280 x 800) and narrow
// (420 x 860), in the light and the dark theme, to build/pictures/pages/<page>-<wide|narrow>-<light|dark>.png.
// The pages come from the application's own router (routerProvider) over state served by the local backend: the
// account pages signed out, the shell's pages signed in as the seeded demo owner. Add a page by adding its
// location to pictureTable() below.
#include "features/app/ui/router/router.h"
#include "features/authentication/domain/auth_notifier.h"
#include "platform/router/router_engine.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "support/pictures_dir.h"
#include "ui/design/design.h"

#include "support/app/app_container_fixture.h"
#include "support/app/dashboard_states.h"
#include "support/backend_fixture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>

#include <optional>

namespace {

using test_support::runTask;

// Who is signed in while a page is drawn: nobody, the demo owner with restaurants, or a new owner without one.
enum class Viewer {
    signedOut,
    demoOwner,
    newOwner
};

struct PagePicture {
    const char *name;
    const char *location;
    Viewer viewer;
    // A state of the dashboard that the demo data does not show by itself, drawn in a container of its own.
    std::optional<test_support::DashboardState> dashboardState = std::nullopt;
};

std::vector<PagePicture> pictureTable()
{
    return {
        {"login", "/login", Viewer::signedOut},
        {"register", "/register", Viewer::signedOut},
        {"verify-email", "/verify-email?email=owner%40example.test", Viewer::signedOut},
        {"password-reset", "/password-reset", Viewer::signedOut},
        {"onboarding", "/onboarding", Viewer::newOwner},
        {"dashboard", "/", Viewer::demoOwner},
        {"dashboard-restaurant-loading", "/", Viewer::demoOwner, test_support::DashboardState::restaurantLoading},
        {"dashboard-restaurant-error", "/", Viewer::demoOwner, test_support::DashboardState::restaurantError},
        {"dashboard-stats-loading", "/", Viewer::demoOwner, test_support::DashboardState::statsLoading},
        {"dashboard-stats-error", "/", Viewer::demoOwner, test_support::DashboardState::statsError},
        {"insights", "/insights", Viewer::demoOwner},
        // {summary}: the newest weekly summary of the demo owner's first restaurant.
        {"insights-summary", "/insights/{summary}", Viewer::demoOwner},
        {"settings", "/settings", Viewer::demoOwner},
        {"settings-restaurants", "/settings/restaurants", Viewer::demoOwner},
        {"settings-notifications", "/settings/notifications", Viewer::demoOwner},
        {"settings-preferences", "/settings/preferences", Viewer::demoOwner},
        {"settings-account", "/settings/account", Viewer::demoOwner},
        {"settings-help", "/settings/help", Viewer::demoOwner},
        {"settings-app-info", "/settings/help/app-info", Viewer::demoOwner},
        {"page-not-found", "/no-such-page", Viewer::demoOwner},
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

QString picturesDir() { return test_support::picturesDir(QStringLiteral("pages")); }

// The location with {summary} filled in from the demo data.
QString resolvedLocation(const char *location, const test_support::LocalBackend &backend)
{
    QString text = QString::fromLatin1(location);
    if (!text.contains(QLatin1String("{summary}")))
        return text;
    const QString restaurantsPath = QStringLiteral("/rest/v1/restaurants?select=id&order=created_at.asc&limit=1");
    const QString restaurant =
        QString::fromStdString(backend.serviceRest("GET", restaurantsPath).json().at(0).at("id").get<std::string>());
    const QString summariesPath = QStringLiteral("/rest/v1/ai_summaries?select=id&period_type=eq.weekly")
                                  + QStringLiteral("&order=period_start.desc&limit=1&restaurant_id=eq.") + restaurant;
    const auto summaries = backend.serviceRest("GET", summariesPath).json();
    return text.replace(QLatin1String("{summary}"),
                        QString::fromStdString(summaries.at(0).at("id").get<std::string>()));
}

void settle()
{
    // Lets pending loads answer and the layout settle; bounded.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(10);
    }
}

// Draws `picture` wide and narrow in both themes through `router`; returns the number of files written.
int renderPicture(ZRouterEngine &router, const PagePicture &picture, const test_support::LocalBackend &backend,
                  ZDesign &design, QApplication &application)
{
    int written = 0;
    for (const Theme theme : {Theme{"light", ZBrightness::light}, Theme{"dark", ZBrightness::dark}}) {
        design.apply(application, theme.brightness);
        for (const Layout layout : {Layout{"wide", QSize(1280, 800)}, Layout{"narrow", QSize(420, 860)}}) {
            QWidget window;
            window.resize(layout.size);
            auto *view = new ZRouterView(&router, &window);
            view->resize(layout.size);
            window.show();
            const QString location = resolvedLocation(picture.location, backend);
            router.go(location);
            settle();
            // The router's redirect decides what is shown: a picture of another page is a fault.
            EXPECT_EQ(router.currentLocation(), location) << picture.name;
            const QImage image = window.grab().toImage();
            const QString file = QStringLiteral("%1/%2-%3-%4.png")
                                     .arg(picturesDir(), QString::fromLatin1(picture.name),
                                          QString::fromLatin1(layout.name), QString::fromLatin1(theme.name));
            EXPECT_TRUE(image.save(file)) << file.toStdString();
            EXPECT_EQ(image.size(), layout.size * image.devicePixelRatio());
            ++written;
        }
    }
    return written;
}

// QUENLAR_PICTURES: a part of the page names to draw only those pages (for instance "dashboard").
bool wanted(const PagePicture &picture)
{
    const QString only = qEnvironmentVariable("QUENLAR_PICTURES");
    return only.isEmpty() || QString::fromLatin1(picture.name).contains(only);
}

TEST(PagePictures, RendersEveryPageWideAndNarrowInBothThemes)
{
    test_support::LocalBackend backend({.seedDemo = true});
    ASSERT_TRUE(backend.isRunning()) << backend.errorText().toStdString();
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    int written = 0;
    int expected = 0;
    {
        test_support::AppContainer app(backend);
        auto design = app.container().read(designProvider);
        ZRouterEngine &router = app.container().read(routerProvider)->router();

        const QString newOwnerEmail = QStringLiteral("new-owner@example.test");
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
                if (picture.viewer != viewer || picture.dashboardState || !wanted(picture))
                    continue;
                written += renderPicture(router, picture, backend, *design, *application);
                expected += 4;
            }
        }
        design->apply(*application, ZBrightness::light);
    }
    // The dashboard's other states, each in a container whose state holders are set to show it.
    for (const PagePicture &picture : pictureTable()) {
        if (!picture.dashboardState || !wanted(picture))
            continue;
        test_support::AppContainer app(backend,
                                       {.overrides = test_support::dashboardStateOverrides(*picture.dashboardState)});
        auto design = app.container().read(designProvider);
        runTask(app.signIn(backend.demoEmail(), backend.demoPassword()));
        test_support::waitUntil(
            [&] { return app.container().read(authNotifierProvider) == ZAuthState::authenticated; });
        written +=
            renderPicture(app.container().read(routerProvider)->router(), picture, backend, *design, *application);
        expected += 4;
        design->apply(*application, ZBrightness::light);
    }
    EXPECT_EQ(written, expected);
    EXPECT_GT(written, 0);
}

} // namespace
