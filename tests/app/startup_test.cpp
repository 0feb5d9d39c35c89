#include "startup/startup.h"

#include "data/supabase/supabase_data_source.h"
#include "features/app/ui/pages/quenlar_app.h"
#include "features/app/ui/pages/startup_error_app.h"
#include "platform/router/router_view.h"
#include "platform/backend/memory_secret_store.h"
#include "providers/container.h"
#include "data/shared_preferences/shared_prefs_data_source.h"

#include "support/backend_fixture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>

using test_support::runTask;

TEST(Startup, ABackendFailureShowsTheStartupErrorAppInEnglish)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    test_support::LocalBackend backend;
    QTemporaryDir dir;
    ZStartupOptions options;
    // An unusable backend address makes the backend client's initialisation fail.
    options.makeDataSource = [] {
        return std::make_shared<ZSupabaseDataSource>(
            std::chrono::seconds(2), ZSupabaseDataSourceOptions{.baseUrl = QStringLiteral("ftp://nowhere"),
                                                                .anonKey = QStringLiteral("x"),
                                                                .secretStore = std::make_shared<ZMemorySecretStore>()});
    };
    options.makePrefs = [&] { return std::make_shared<ZSharedPrefsDataSource>(dir.filePath(QStringLiteral("p.ini"))); };
    options.crashFlushTimeout = std::chrono::milliseconds(200);

    QWidget *shown = runTask(_runApp(options));
    auto *errorApp = qobject_cast<StartupErrorApp *>(shown);
    ASSERT_NE(errorApp, nullptr);
    EXPECT_EQ(appContainer(), nullptr);
    EXPECT_EQ(errorApp->findChild<QLabel *>(QStringLiteral("startupErrorTitle"))->text(),
              QStringLiteral("Quenlar could not start"));
    EXPECT_EQ(errorApp->findChild<QLabel *>(QStringLiteral("startupErrorMessage"))->text(),
              QStringLiteral("Please restart the app and try again."));
    delete errorApp;
    QLocale::setDefault(QLocale::c());
}

TEST(Startup, ASuccessfulStartSetsTheContainerBeforeTheRootIsShown)
{
    test_support::LocalBackend backend;
    QTemporaryDir dir;
    ZStartupOptions options;
    options.makeDataSource = [&] {
        return std::make_shared<ZSupabaseDataSource>(
            std::chrono::seconds(12), ZSupabaseDataSourceOptions{.baseUrl = backend.baseUrl(),
                                                                 .anonKey = backend.anonKey(),
                                                                 .secretStore = std::make_shared<ZMemorySecretStore>()});
    };
    options.makePrefs = [&] { return std::make_shared<ZSharedPrefsDataSource>(dir.filePath(QStringLiteral("p.ini"))); };

    QWidget *shown = runTask(_runApp(options));
    auto *root = qobject_cast<QuenlarApp *>(shown);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(appContainer(), nullptr);
    EXPECT_EQ(&root->container(), appContainer());
    EXPECT_EQ(root->windowTitle(), QStringLiteral("Quenlar"));
    // The root shows the router's pages: signed out, the sign-in page.
    ASSERT_NE(root->routerView(), nullptr);
    ASSERT_NE(root->routerView()->currentPage(), nullptr);
    EXPECT_EQ(root->routerView()->currentPage()->objectName(), QStringLiteral("loginPage"));
}
