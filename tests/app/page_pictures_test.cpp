// The page-picture tool: renders every page of the application offscreen, wide (1280 x 800) and narrow
// (420 x 860), in the light and the dark theme, to build/pictures/pages/<page>-<wide|narrow>-<light|dark>.png.
// The state comes from the local backend, signed in as the seeded demo owner. Add a page by adding its location
// to pictureTable() below.
#include "features/app/ui/pages/shell_page.h"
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

using test_support::runTask;

struct PagePicture {
    const char *name;
    const char *location;
};

std::vector<PagePicture> pictureTable()
{
    return {
        {"shell-home", "/"},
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

QString picturesDir()
{
    const QString dir = QStringLiteral(QUENLAR_BINARY_DIR "/pictures/pages");
    QDir().mkpath(dir);
    return dir;
}

// The application's route tree around the pages that exist.
ZRouterEngine *buildRouter(ZProviderContainer &container, QObject *owner)
{
    auto engine = std::make_shared<ZRouterEngine *>(nullptr);
    ZRouterConfig config;
    ZRoute home{QStringLiteral("/"), [](const ZRouterState &) {
                    auto *content = new QWidget;
                    content->setObjectName(QStringLiteral("shellEmptyContent"));
                    return content;
                }};
    config.routes.emplace_back(ZShellRoute{[&container, engine](const ZRouterState &, QWidget *child) -> QWidget * {
                                               return new ShellPage(container, **engine, child);
                                           },
        {std::move(home)}});
    *engine = new ZRouterEngine(std::move(config), owner);
    return *engine;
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
    runTask(app.signIn(backend.demoEmail(), backend.demoPassword()));
    auto design = app.container().read(designProvider);
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);

    const QString dir = picturesDir();
    int written = 0;
    for (const Theme theme : {Theme{"light", ZBrightness::light}, Theme{"dark", ZBrightness::dark}}) {
        design->apply(*application, theme.brightness);
        for (const Layout layout : {Layout{"wide", QSize(1280, 800)}, Layout{"narrow", QSize(420, 860)}}) {
            for (const PagePicture &picture : pictureTable()) {
                QWidget window;
                window.resize(layout.size);
                ZRouterEngine *engine = buildRouter(app.container(), &window);
                auto *view = new ZRouterView(engine, &window);
                view->resize(layout.size);
                window.show();
                engine->go(QString::fromLatin1(picture.location));
                settle();
                const QImage image = window.grab().toImage();
                const QString file = QStringLiteral("%1/%2-%3-%4.png")
                                         .arg(dir, QString::fromLatin1(picture.name), QString::fromLatin1(layout.name),
                                             QString::fromLatin1(theme.name));
                EXPECT_TRUE(image.save(file)) << file.toStdString();
                EXPECT_EQ(image.size(), layout.size * image.devicePixelRatio());
                ++written;
            }
        }
    }
    design->apply(*application, ZBrightness::light);
    EXPECT_EQ(written, int(pictureTable().size()) * 4);
}

} // namespace
