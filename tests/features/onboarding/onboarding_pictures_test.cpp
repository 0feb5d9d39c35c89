// Renders every step of the onboarding wizard wide (1280 x 800) and narrow (420 x 860), in the light and the dark
// theme, to build/pictures/onboarding/<step>-<wide|narrow>-<light|dark>.png, for looking at.
#include "features/onboarding/domain/onboarding_notifier.h"
#include "features/onboarding/ui/pages/onboarding_page.h"
#include "features/onboarding/ui/widgets/step_page_view.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/design/design.h"
#include "ui/widgets/text_field.h"

#include "support/app/app_container_fixture.h"
#include "support/backend_fixture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTest>

namespace {

struct Layout {
    const char *name;
    QSize size;
};

struct Theme {
    const char *name;
    ZBrightness brightness;
};

// The pictures are not compared with stored ones. The test fails when a step does not come up or a
// file cannot be written, and leaves judging the look to a person.
TEST(OnboardingPictures, RendersEveryStepWideAndNarrowInBothThemes)
{
    test_support::LocalBackend backend;
    ASSERT_TRUE(backend.isRunning()) << backend.errorText().toStdString();
    test_support::AppContainer app(backend);
    auto design = app.container().read(designProvider);
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    const QString dir = QStringLiteral(QUENLAR_BINARY_DIR "/pictures/onboarding");
    ASSERT_TRUE(QDir().mkpath(dir));

    ZRouterConfig config;
    config.routes.emplace_back(ZRoute{QStringLiteral("/onboarding"), [](const ZRouterState &) { return new QWidget; }});
    ZRouterEngine router(std::move(config));
    // The step lives in the container, which all four pages share, so it has to be back at 0
    // before the next page is built.
    const auto notifier = app.container().readNotifier(onboardingNotifierProvider);
    const char *stepNames[] = {"name", "tables", "finish"};
    int written = 0;
    for (const Theme theme : {Theme{"light", ZBrightness::light}, Theme{"dark", ZBrightness::dark}}) {
        // The theme applies to the whole application and is set before the windows of this round
        // are built.
        design->apply(*application, theme.brightness);
        for (const Layout layout : {Layout{"wide", QSize(1280, 800)}, Layout{"narrow", QSize(420, 860)}}) {
            QWidget window;
            window.resize(layout.size);
            auto *page = new OnboardingPage(app.container(), router, &window);
            page->resize(layout.size);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            auto *name = page->findChild<ZTextField *>(QStringLiteral("onboardingNameField"));
            // Typed once per page; the picture of the first step then shows a filled field.
            QTest::keyClicks(name->lineEdit(), QStringLiteral("Trattoria Roma"));
            for (int step = 0; step < OnboardingPage::totalSteps; ++step) {
                ASSERT_TRUE(test_support::waitUntil(
                    [&] { return page->shownStep() == step && !page->pageView()->isSliding(); }));
                // Gives the event loop a little more time after the slide before the window is
                // grabbed.
                QTest::qWait(20);
                const QImage image = window.grab().toImage();
                const QString file = QStringLiteral("%1/%2-%3-%4.png")
                                         .arg(dir, QString::fromLatin1(stepNames[step]),
                                              QString::fromLatin1(layout.name), QString::fromLatin1(theme.name));
                EXPECT_TRUE(image.save(file)) << file.toStdString();
                ++written;
                notifier->nextStep();
            }
            // The loop above also moves on after the last step, and that call has to leave the
            // step at 2. Two steps back then reach 0; from 3 they would reach 1, and the next page
            // would wait for its first step in vain.
            notifier->previousStep();
            notifier->previousStep();
        }
    }
    // The theme outlives this test, so the application is put back to light.
    design->apply(*application, ZBrightness::light);
    // Two themes, two layouts and three steps.
    EXPECT_EQ(written, 12);
}

} // namespace
