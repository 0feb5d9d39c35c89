// Pictures of the account link pages, wide (1280 x 800) and narrow (420 x 860) in the light and the dark theme, to
// build/pictures/account/<page>-<wide|narrow>-<light|dark>.png, for looking at the layout.
#include "features/authentication/ui/pages/account_link_routes.h"
#include "platform/router/router_engine.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/design/design.h"

#include "support/app/app_container_fixture.h"
#include "support/backend_fixture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>

namespace {

// One signed-in container serves all the pictures, while each picture gets a window, router and
// view of its own, so no widget or route carries over from one page to the next.
TEST(AccountLinkPictures, RendersEveryLinkPageWideAndNarrowInBothThemes)
{
    test_support::LocalBackend backend;
    ASSERT_TRUE(backend.isRunning()) << backend.errorText().toStdString();
    ASSERT_FALSE(backend.createUser(QStringLiteral("owner@example.test"), QStringLiteral("secret-pass")).isEmpty());
    test_support::AppContainer app(backend);
    test_support::runTask(app.signIn(QStringLiteral("owner@example.test"), QStringLiteral("secret-pass")));
    auto design = app.container().read(designProvider);
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    const QString dir = QStringLiteral(QUENLAR_BINARY_DIR "/pictures/account");
    // QImage::save() does not create folders, so in a fresh build tree every save would fail
    // without this step.
    QDir().mkpath(dir);

    struct Picture {
        const char *name;
        const char *location;
    };
    // Query values are percent-encoded so that their own separators stay inside the value:
    // next=%2Fverify-email%3Fcode%3Dspent decodes to /verify-email?code=spent.
    const Picture pictures[] = {{"password-reset", "/password-reset"},
                                {"password-update", "/password-reset/update"},
                                {"email-change", "/email-change?token=t"},
                                {"complete-email-change", "/complete-email-change"},
                                {"delete-account", "/verify-delete-account?token=t&email=owner%40example.test"},
                                {"link-sign-in", "/link-sign-in?next=%2Fverify-email%3Fcode%3Dspent"}};
    int written = 0;
    for (const auto &[themeName, brightness] :
         {std::pair{"light", ZBrightness::light}, std::pair{"dark", ZBrightness::dark}}) {
        // The theme goes on the application before the windows of its pass are built, so the pages
        // come up in it instead of changing over.
        design->apply(*application, brightness);
        for (const auto &[layoutName, size] :
             {std::pair{"wide", QSize(1280, 800)}, std::pair{"narrow", QSize(420, 860)}}) {
            for (const Picture &picture : pictures) {
                QWidget window;
                window.resize(size);
                ZRouterEngine *router = nullptr;
                ZRouterConfig config;
                // The routes need a way to reach the router, but the router takes the finished
                // routes. The lambda holds the pointer by reference, so it returns the engine
                // assigned below, and null if it is called before that.
                for (ZRoute &route : accountLinkRoutes(app.container(), [&router] { return router; }))
                    config.routes.emplace_back(std::move(route));
                router = new ZRouterEngine(std::move(config), &window);
                auto *view = new ZRouterView(router, &window);
                // No layout manages the window, so the view has to be given its size by hand.
                view->resize(size);
                window.show();
                router->go(QString::fromLatin1(picture.location));
                // The wait is a fixed time, not a condition: 20 rounds of about 10 ms or more give
                // each page some 200 ms to route and lay out before the grab.
                for (int i = 0; i < 20; ++i) {
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                    QTest::qWait(10);
                }
                const QImage image = window.grab().toImage();
                const QString file =
                    QStringLiteral("%1/%2-%3-%4.png")
                        .arg(dir, QLatin1String(picture.name), QLatin1String(layoutName), QLatin1String(themeName));
                EXPECT_TRUE(image.save(file)) << file.toStdString();
                ++written;
            }
        }
    }
    // The application object outlives this test, so the dark theme of the last pass must not stay
    // on it.
    design->apply(*application, ZBrightness::light);
    // 2 themes x 2 sizes x 6 pages make 24; a page added to the table raises this by 4.
    EXPECT_EQ(written, 24);
}

} // namespace
