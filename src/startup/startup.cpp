/*
 * Brings the application up in a fixed sequence: each service is awaited before the next is made,
 * all are handed to a provider container as overrides, and the main window is built on that
 * container. _runApp drives the sequence and awaits _createAppContainer, whose exceptions travel
 * through the co_await into its one catch block. A failure there is logged and reported, and an
 * error window is returned in place of the main one. The container becomes global only once it is
 * complete, and the error hooks go in after that.
 */
#include "startup/startup.h"

#include "data/shared_preferences/shared_prefs_data_source.h"
#include "data/supabase/supabase_data_source.h"
#include "features/app/ui/pages/quenlar_app.h"
#include "features/app/ui/pages/startup_error_app.h"
#include "features/app/ui/router/router.h"
#include "platform/app/after_first_paint.h"
#include "platform/app/application.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/unhandled_error.h"
#include "platform/crash/crash_reporter.h"
#include "platform/errors/z_exception.h"
#include "platform/state/provider_container.h"
#include "providers/container.h"
#include "providers/data_providers.h"
#include "ui/design/design.h"
#include "utils/connection.h"
#include "utils/quenlar_logger.h"
#include "utils/unhandled_error.h"

#include <QApplication>

namespace {

// The container, the logger and the root window live until the process ends; the container is never destroyed
// (the operating system reclaims it), so nothing it holds runs during static destruction.
ZProviderContainer *g_container = nullptr;
// Replaced by each _runApp; the hooks hold their own shared_ptr, so a logger they captured
// outlives the replacement.
std::shared_ptr<QuenlarLogger> g_logger;

void installErrorHooks(const std::shared_ptr<QuenlarLogger> &logger)
{
    // The cast gives null when there is no application object or it is not a ZApplication; this
    // hook is then left out and the async one below is still installed.
    if (auto *app = qobject_cast<ZApplication *>(QCoreApplication::instance())) {
        app->setErrorHandler([logger](std::exception_ptr error, const QString &stack, const QString &label) {
            ::reportUnhandledError(*logger, error, stack, label);
        });
    }
    try {
        setUnhandledErrorHandler([logger](std::exception_ptr error, QString stack) {
            ::reportUnhandledError(*logger, error, stack, QString::fromLatin1(kUnhandledAsyncErrorLabel));
        });
    } catch (const ZStateError &) {
        // Installed by an earlier start in this process (tests); the first one stays.
    }
}

std::unique_ptr<ZProviderContainer>
makeAppContainer(const std::shared_ptr<QuenlarLogger> &logger, const std::shared_ptr<ZDesign> &design,
                 const std::shared_ptr<ZConnection> &connection, const std::shared_ptr<ZSharedPrefsDataSource> &prefs,
                 const std::shared_ptr<ZSupabaseDataSource> &dataSource, const std::vector<ZOverride> &extra)
{
    std::vector<ZOverride> overrides;
    overrides.push_back(loggerProvider.overrideWithValue(logger));
    overrides.push_back(designProvider.overrideWithValue(design));
    overrides.push_back(connectionProvider.overrideWithValue(connection));
    overrides.push_back(sharedPrefsDataSourceProvider.overrideWithValue(prefs));
    // A factory rather than a ready value, because the factory receives the ref on which disposal
    // is registered.
    overrides.push_back(supabaseDataSourceProvider.overrideWith([dataSource](ZRef &ref) {
        // The callback is no coroutine and cannot await the disposal, so the task is started and
        // left to run.
        ref.onDispose(
            [dataSource] { fireAndForget(dataSource->dispose(), QStringLiteral("ZSupabaseDataSource.dispose")); });
        return dataSource;
    }));
    // Followed app links go to their route through the application's router.
    overrides.push_back(appLinkNavigatorThroughRouter());
    for (const auto &o : extra)
        overrides.push_back(o);
    return std::make_unique<ZProviderContainer>(std::move(overrides));
}

} // namespace

// The logger is taken by value so that the coroutine frame shares its ownership across
// suspensions. The options are only referenced: the caller has to keep them alive until the task
// finishes, as _runApp does by awaiting it with its own copy.
QCoro::Task<std::unique_ptr<ZProviderContainer>> _createAppContainer(std::shared_ptr<QuenlarLogger> logger,
                                                                     const ZStartupOptions &options)
{
    // An empty std::function tests false and selects the default; calling it would throw
    // std::bad_function_call.
    auto dataSource = options.makeDataSource ? options.makeDataSource()
                                             : std::make_shared<ZSupabaseDataSource>(std::chrono::seconds(12));
    co_await dataSource->initialize(logger);
    logger->d(QStringLiteral("main: backend data source ready"));

    auto prefs = options.makePrefs ? options.makePrefs() : std::make_shared<ZSharedPrefsDataSource>();
    co_await prefs->initialize(*logger);
    logger->d(QStringLiteral("main: preferences ready"));

    auto design = std::make_shared<ZDesign>();
    // Has to succeed before the deferred step below is queued, since buildThemes throws
    // ZStateError on a design that is not initialised.
    co_await design->initialize([logger](const QString &line) { logger->d(line); });
    // The theme shown first is built when it is applied; the other one once the first window has painted, so
    // that a later switch does not wait for it.
    ZAfterFirstPaint::instance().defer(QStringLiteral("design: both themes"), [weak = std::weak_ptr<ZDesign>(design)] {
        if (const std::shared_ptr<ZDesign> kept = weak.lock())
            kept->buildThemes();
    });
    logger->d(QStringLiteral("main: design ready"));

    auto connection = std::make_shared<ZConnection>();
    co_await connection->initialize(*logger);
    logger->d(QStringLiteral("main: connection ready"));

    // Built outside the coroutine: GCC 12 may destroy temporaries of a coroutine's full expressions twice.
    std::unique_ptr<ZProviderContainer> container =
        makeAppContainer(logger, design, connection, prefs, dataSource, options.overrides);
    co_return container;
}

QCoro::Task<QWidget *> _runApp(ZStartupOptions options)
{
    g_logger = std::make_shared<QuenlarLogger>();
    auto logger = g_logger;
    logger->d(QStringLiteral("main: _runApp start"));

    // Carried out of the handler because co_await is not permitted inside a catch block, and the
    // failure path awaits the flush.
    std::exception_ptr failure;
    QWidget *root = nullptr;
    try {
        std::unique_ptr<ZProviderContainer> container = co_await _createAppContainer(logger, options);
        // Ownership is given up here, so the container stays in place even when a later step
        // throws and the error window is shown.
        g_container = container.release();
        setAppContainer(g_container);
        logger->d(QStringLiteral("main: container ready"));
        installErrorHooks(logger);
        logger->d(QStringLiteral("main: showing the application"));
        root = new QuenlarApp(*g_container);
        root->show();
    } catch (...) {
        failure = std::current_exception();
        // Still null when the QuenlarApp constructor threw, and deleting null does nothing; it is
        // set only if the window was built and show threw.
        delete root;
        root = nullptr;
    }
    if (!failure)
        co_return root;

    logger->e(QStringLiteral("main: startup failed"), failure);
    ZCrashReporter::instance().capture(failure, {});
    // Awaited before the error window exists, so a slow send delays that window by up to the
    // time-out, two seconds by default.
    co_await ZCrashReporter::instance().flush(options.crashFlushTimeout);
    auto *errorApp = new StartupErrorApp();
    errorApp->show();
    co_return errorApp;
}
