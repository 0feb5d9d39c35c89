// The page-picture tool: renders every page of the application offscreen, wide (1280 x 800) and narrow
// (420 x 860), in the light and the dark theme, to build/pictures/pages/<page>-<wide|narrow>-<light|dark>.png.
// The pages come from the application's own router (routerProvider) over state served by the local backend: the
// account pages signed out, the shell's pages signed in as the seeded demo owner. Add a page by adding its
// location to allPictures() below. QUENLAR_PAGE_PICTURES=<name>,<name> renders only the pages named.
#include "features/app/ui/router/router.h"
#include "features/authentication/domain/auth_notifier.h"
#include "features/qr_codes/domain/qr_code_template.h"
#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "features/qr_codes/ui/pages/qr_export_preview_page.h"
#include "platform/async/fire_and_forget.h"
#include "platform/router/router_engine.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/design/design.h"
#include "ui/locale/strings/general_strings.h"

#include "support/app/app_container_fixture.h"
#include "support/backend_fixture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>

namespace {

using test_support::runTask;

// Who is signed in while a page is drawn: nobody, the demo owner with restaurants, or a new owner without one.
enum class Viewer {
    signedOut,
    demoOwner,
    newOwner
};

// Opens a page that no route builds above the page at `location`.
using PageOpener = std::function<void(ZRouterEngine &router, const test_support::LocalBackend &backend)>;

struct PagePicture {
    const char *name;
    const char *location;
    Viewer viewer;
    PageOpener open = {};
};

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
    arguments.title = QStringLiteral("Save all as PDF");
    arguments.actionLabel = tr(ZGeneralStrings::save);
    arguments.actionIcon = QStringLiteral("save");
    arguments.allowCopies = true;
    arguments.format = QRExportPreviewFormat::pdf;
    fireAndForget(QRExportPreviewPage::open(router, arguments), QStringLiteral("page pictures: card designer"));
}

std::vector<PagePicture> allPictures()
{
    return {
        {"login", "/login", Viewer::signedOut},
        {"register", "/register", Viewer::signedOut},
        {"verify-email", "/verify-email?email=owner%40example.test", Viewer::signedOut},
        {"password-reset", "/password-reset", Viewer::signedOut},
        {"onboarding", "/onboarding", Viewer::newOwner},
        {"shell-home", "/", Viewer::demoOwner},
        {"insights", "/insights", Viewer::demoOwner},
        {"qr-codes", "/qr-codes", Viewer::demoOwner},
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
        {"card-designer", "/", Viewer::demoOwner, openCardDesigner},
    };
}

// The pages QUENLAR_PAGE_PICTURES names, else all of them.
std::vector<PagePicture> pictureTable()
{
    const QStringList wanted = qEnvironmentVariable("QUENLAR_PAGE_PICTURES").split(u',', Qt::SkipEmptyParts);
    std::vector<PagePicture> pictures;
    for (const PagePicture &picture : allPictures()) {
        if (wanted.isEmpty() || wanted.contains(QString::fromLatin1(picture.name)))
            pictures.push_back(picture);
    }
    return pictures;
}

struct Layout {
    const char *name;
    QSize size;
};

struct Theme {
    const char *name;
    ZBrightness brightness;
};

QString picturesDir()
{
    const QString dir = QStringLiteral(QUENLAR_BINARY_DIR "/pictures/pages");
    QDir().mkpath(dir);
    return dir;
}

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

TEST(PagePictures, RendersEveryPageWideAndNarrowInBothThemes)
{
    test_support::LocalBackend backend({.seedDemo = true});
    ASSERT_TRUE(backend.isRunning()) << backend.errorText().toStdString();
    test_support::AppContainer app(backend);
    auto design = app.container().read(designProvider);
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    ZRouterEngine &router = app.container().read(routerProvider)->router();

    const QString dir = picturesDir();
    int written = 0;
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
        for (const Theme theme : {Theme{"light", ZBrightness::light}, Theme{"dark", ZBrightness::dark}}) {
            design->apply(*application, theme.brightness);
            for (const Layout layout : {Layout{"wide", QSize(1280, 800)}, Layout{"narrow", QSize(420, 860)}}) {
                for (const PagePicture &picture : pictureTable()) {
                    if (picture.viewer != viewer)
                        continue;
                    QWidget window;
                    window.resize(layout.size);
                    auto *view = new ZRouterView(&router, &window);
                    view->resize(layout.size);
                    window.show();
                    const QString location = resolvedLocation(picture.location, backend);
                    router.go(location);
                    if (picture.open)
                        picture.open(router, backend);
                    settle();
                    // The router's redirect decides what is shown: a picture of another page is a fault.
                    EXPECT_EQ(router.currentLocation(), location) << picture.name;
                    const QImage image = window.grab().toImage();
                    const QString file = QStringLiteral("%1/%2-%3-%4.png")
                                             .arg(dir, QString::fromLatin1(picture.name),
                                                  QString::fromLatin1(layout.name), QString::fromLatin1(theme.name));
                    EXPECT_TRUE(image.save(file)) << file.toStdString();
                    EXPECT_EQ(image.size(), layout.size * image.devicePixelRatio());
                    ++written;
                }
            }
        }
    }
    design->apply(*application, ZBrightness::light);
    EXPECT_EQ(written, int(pictureTable().size()) * 4);
}

} // namespace
