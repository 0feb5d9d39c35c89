#pragma once

#include "features/app/ui/router/router.h"
#include "platform/router/router_engine.h"
#include "platform/router/router_view.h"
#include "providers/container.h"

#include "support/app/app_container_fixture.h"
#include "support/backend_fixture.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>

namespace test_support {

// The application's router over a container wired to the local backend (demo data, reset before every test), shown
// in a 1280 x 800 window and started. A suite adds overrides through containerOptions(); one that starts from an
// empty database says so through demoData().
class RoutedAppTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { backend = new LocalBackend({.seedDemo = true}); }
    static void TearDownTestSuite()
    {
        delete backend;
        backend = nullptr;
    }

    virtual AppContainer::Options containerOptions() { return {}; }
    virtual bool demoData() const { return true; }

    void SetUp() override
    {
        ASSERT_TRUE(backend->isRunning()) << backend->errorText().toStdString();
        backend->reset(demoData());
        resetAppContainerForTesting();
        app = std::make_unique<AppContainer>(*backend, containerOptions());
        router = app->container().read(routerProvider);
        window.resize(1280, 800);
        view = new ZRouterView(&router->router(), &window);
        view->resize(1280, 800);
        window.show();
        router->start();
    }
    void TearDown() override
    {
        delete view;
        view = nullptr;
        router.reset();
        app.reset();
        resetAppContainerForTesting();
    }

    ZRouterEngine &engine() const { return router->router(); }

    inline static LocalBackend *backend = nullptr;
    std::unique_ptr<AppContainer> app;
    std::shared_ptr<ZRouter> router;
    QWidget window;
    ZRouterView *view = nullptr;
};

} // namespace test_support
