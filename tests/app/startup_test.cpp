#include "startup/startup.h"

#include "data/shared_preferences/shared_prefs_data_source.h"
#include "data/supabase/supabase_data_source.h"
#include "features/app/ui/pages/quenlar_app.h"
#include "features/app/ui/pages/startup_error_app.h"
#include "platform/backend/memory_secret_store.h"
#include "platform/router/router_view.h"
#include "providers/container.h"

#include "platform/crash/crash_reporter.h"
#include "utils/quenlar_logger.h"
#include "utils/sentry_filter.h"

#include "support/backend_fixture.h"
#include "support/fake_crash_endpoint.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QTemporaryDir>

using test_support::runTask;

namespace {

ZStartupOptions failingStart(const QTemporaryDir &dir)
{
    ZStartupOptions options;
    options.makeDataSource = [] {
        return std::make_shared<ZSupabaseDataSource>(
            std::chrono::seconds(2), ZSupabaseDataSourceOptions{.baseUrl = QStringLiteral("ftp://nowhere"),
                                                                .anonKey = QStringLiteral("x"),
                                                                .secretStore = std::make_shared<ZMemorySecretStore>()});
    };
    const QString path = dir.filePath(QStringLiteral("p.ini"));
    options.makePrefs = [path] { return std::make_shared<ZSharedPrefsDataSource>(path); };
    return options;
}

// A start on `backend`, with a session kept in memory only.
ZStartupOptions localStart(const test_support::LocalBackend &backend)
{
    ZStartupOptions options;
    options.makeDataSource = [&backend] {
        return std::make_shared<ZSupabaseDataSource>(
            std::chrono::seconds(12),
            ZSupabaseDataSourceOptions{.baseUrl = backend.baseUrl(),
                                       .anonKey = backend.anonKey(),
                                       .secretStore = std::make_shared<ZMemorySecretStore>()});
    };
    return options;
}

// Reports go to `dsn`; a report's request waits as long as `requestTimeout` for an answer.
void initCrashReporting(const QString &dsn,
                        std::chrono::milliseconds requestTimeout = ZCrashReporterOptions{}.requestTimeout)
{
    ZCrashReporterOptions crash;
    crash.dsn = dsn;
    crash.requestTimeout = requestTimeout;
    crash.beforeSend = [](ZCrashEvent event) { return filterQuenlarSentryEvent(std::move(event)); };
    ZCrashReporter::instance().init(std::move(crash));
}

} // namespace

TEST(Startup, ABackendFailureShowsTheStartupErrorAppInEnglish)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir dir;
    // An unusable backend address makes the backend client's initialisation fail.
    ZStartupOptions options = failingStart(dir);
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

TEST(Startup, AStartupFailureIsReportedUntaggedAndAHangingEndpointDelaysTheErrorScreenOnlyBriefly)
{
    QTemporaryDir dir;
    FakeCrashEndpoint endpoint;
    // A report's own request waits far longer than the test runs: only the flush bound can end the wait below.
    initCrashReporting(endpoint.dsn(), std::chrono::minutes(10));

    ZStartupOptions options = failingStart(dir);
    // The flush ends when the endpoint has the report, however long that takes.
    options.crashFlushTimeout = std::chrono::minutes(10);
    QWidget *shown = runTask(_runApp(options));
    ASSERT_NE(qobject_cast<StartupErrorApp *>(shown), nullptr);
    delete shown;
    // The report went out before the error screen showed.
    const auto events = endpoint.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].dump().find("baseUrl") != std::string::npos) << events[0].dump();
    EXPECT_EQ(events[0].value("tags", nlohmann::json::object()), nlohmann::json::object()) << events[0].dump();

    // An endpoint that never answers holds the error screen back for the flush bound only.
    endpoint.setHanging(true);
    options.crashFlushTimeout = std::chrono::milliseconds(300);
    shown = runTask(_runApp(options));
    ASSERT_NE(qobject_cast<StartupErrorApp *>(shown), nullptr);
    delete shown;
    initCrashReporting({});
}

TEST(Startup, ASuccessfulStartSetsTheContainerBeforeTheRootIsShown)
{
    test_support::LocalBackend backend;
    QTemporaryDir dir;
    ZStartupOptions options = localStart(backend);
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
    // The first window lies inside the screen's available area, whatever room the screen has (the offscreen one is
    // smaller than the window's preferred 1280 x 800).
    ASSERT_NE(root->screen(), nullptr);
    const QRect available = root->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(root->frameGeometry()))
        << root->frameGeometry().width() << "x" << root->frameGeometry().height() << " on " << available.width() << "x"
        << available.height();
}

// A preferences file cut short (a crash or a full disk while it was written) starts the console with the defaults:
// the file is kept aside, the sign-in page shows, and what is chosen next is stored in a new file.
TEST(Startup, APreferencesFileCutShortIsKeptAsideAndTheDefaultsApply)
{
    // An earlier start in this process set the application container.
    resetAppContainerForTesting();
    test_support::LocalBackend backend;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Einstellungen ü/p.ini"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    {
        QFile broken(path);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("[Gen");
    }
    ZStartupOptions options = localStart(backend);
    std::shared_ptr<ZSharedPrefsDataSource> prefs;
    options.makePrefs = [&] { return prefs = std::make_shared<ZSharedPrefsDataSource>(path); };

    QWidget *shown = runTask(_runApp(options));
    auto *root = qobject_cast<QuenlarApp *>(shown);
    ASSERT_NE(root, nullptr) << "the start ended on " << (shown ? shown->metaObject()->className() : "nothing");
    ASSERT_NE(root->routerView()->currentPage(), nullptr);
    EXPECT_EQ(root->routerView()->currentPage()->objectName(), QStringLiteral("loginPage"));
    EXPECT_EQ(prefs->getString(QStringLiteral("app_theme_mode")), std::nullopt);

    // The broken file lies beside the new one, as it was.
    const QStringList aside = QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral("p.ini.broken-*")});
    ASSERT_EQ(aside.size(), 1) << aside.join(u' ').toStdString();
    QFile kept(QFileInfo(path).absoluteDir().filePath(aside[0]));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "[Gen");
    EXPECT_TRUE(runTask(prefs->setString(QStringLiteral("app_theme_mode"), QStringLiteral("dark"))));
    ZSharedPrefsDataSource reread(path);
    runTask(reread.initialize(QuenlarLogger()));
    EXPECT_EQ(reread.getString(QStringLiteral("app_theme_mode")), QStringLiteral("dark"));
    resetAppContainerForTesting();
}
