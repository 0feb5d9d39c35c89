/*
 * Builds the services a benchmarked page needs and drives the Qt event loop while a benchmark
 * waits. open() checks its inputs first, then creates the services one by one, running each
 * initialize() task to its end before the next step. overrides() passes on the same shared objects
 * at every call, so containers made from one console share its data source and preferences.
 * showLoadedFeed() waits through runUntil(), with the count from listedFeedbacks() as part of its
 * condition.
 */
#include "common/served_console.h"

#include "data/shared_preferences/shared_prefs_data_source.h"
#include "data/supabase/supabase_data_source.h"
#include "features/feedback/domain/feedback_notifier.h"
#include "features/feedback/ui/pages/feedback_feed_page.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/memory_secret_store.h"
#include "platform/config/build_settings.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/design/design.h"
#include "utils/connection.h"
#include "utils/quenlar_logger.h"

#include "support/run_task.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

std::unique_ptr<ServedConsole> ServedConsole::open(Session session)
{
    QFile answer(qEnvironmentVariable("QUENLAR_BENCH_SESSION"));
    const QString baseUrl = ZBuildSettings::backendUrl();
    const QString anonKey = ZBuildSettings::backendAnonKey();
    // The answer file has to open for Session::none too, though only Session::owner reads it.
    if (anonKey.isEmpty() || !answer.open(QIODevice::ReadOnly))
        return nullptr;
    std::unique_ptr<ServedConsole> console(new ServedConsole);
    console->_logger = std::make_shared<QuenlarLogger>([](QuenlarLogger::Level, const QStringList &) {});
    auto secrets = std::make_shared<ZMemorySecretStore>();
    // Filled before the data source is built on this store; for Session::none it stays empty.
    if (session == Session::owner)
        secrets->setValue(ZBackendClient::defaultStorageKey(baseUrl), answer.readAll());
    console->_dataSource = std::make_shared<ZSupabaseDataSource>(std::chrono::seconds(12),
                                                                 ZSupabaseDataSourceOptions{baseUrl, anonKey, secrets});
    test_support::runTask(console->_dataSource->initialize(console->_logger));
    console->_prefs = std::make_shared<ZSharedPrefsDataSource>(console->_dir.filePath(QStringLiteral("prefs.ini")));
    test_support::runTask(console->_prefs->initialize(*console->_logger));
    console->_design = std::make_shared<ZDesign>();
    test_support::runTask(console->_design->initialize([](const QString &) {}));
    // The cast result is dereferenced, so a QApplication must exist before open() is called.
    console->_design->apply(*qobject_cast<QApplication *>(QCoreApplication::instance()), ZBrightness::light);
    console->_connection = std::make_shared<ZConnection>();
    return console;
}

ServedConsole::~ServedConsole()
{
    // Members are destroyed after this body, so the logger and the preferences still exist while
    // the disposal runs.
    if (_dataSource)
        test_support::runTask(_dataSource->dispose());
}

std::vector<ZOverride> ServedConsole::overrides() const
{
    return {
        loggerProvider.overrideWithValue(_logger),
        designProvider.overrideWithValue(_design),
        connectionProvider.overrideWithValue(_connection),
        sharedPrefsDataSourceProvider.overrideWithValue(_prefs),
        supabaseDataSourceProvider.overrideWithValue(_dataSource),
    };
}

bool runUntil(const std::function<bool()> &done, std::chrono::seconds limit)
{
    QElapsedTimer clock;
    clock.start();
    // WaitForMoreEvents blocks until an event comes. This timer brings one about every 50 ms, so
    // the limit is still checked when nothing else happens.
    QTimer wake;
    wake.start(50);
    QEventLoop loop;
    // The condition is tested before the limit: one that already holds returns true without
    // running any event.
    while (!done()) {
        if (clock.elapsed() > std::chrono::milliseconds(limit).count())
            return false;
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

int listedFeedbacks(ZProviderContainer &container)
{
    const ZAsyncValue<FeedbackFeed> feed = container.read(feedbackNotifierProvider);
    // 0 means either no value yet or an empty list.
    return feed.hasValue() ? int(feed.valueOrNull()->items.size()) : 0;
}

bool showLoadedFeed(FeedbackFeedPage &page, ZProviderContainer &container)
{
    page.resize(1280, 800);
    page.show();
    // A feed without feedbacks never meets this condition and ends in false after the full 60
    // seconds.
    return runUntil([&] { return listedFeedbacks(container) > 0 && page.listScroll(); }, std::chrono::seconds(60));
}
