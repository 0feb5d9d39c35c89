/*
 * Signs a benchmark in with a stored session and lends it the pieces a feed page needs. The
 * constructor builds the logger, data source, preferences, design and connection in turn,
 * finishing each asynchronous step before the next, and marks itself ready only at the end.
 * Containers made afterwards all override their providers with these same objects, so rounds share
 * one session. The two static helpers read the feed's size and drive the event loop.
 */
#include "feedback/feed_page_session.h"

#include "data/shared_preferences/shared_prefs_data_source.h"
#include "data/supabase/supabase_data_source.h"
#include "features/feedback/domain/feedback_notifier.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/memory_secret_store.h"
#include "platform/config/build_settings.h"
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

FeedPageSession::FeedPageSession()
{
    QFile session(qEnvironmentVariable("QUENLAR_BENCH_SESSION"));
    const QString baseUrl = ZBuildSettings::backendUrl();
    const QString anonKey = ZBuildSettings::backendAnonKey();
    // Returning here leaves _ready false and the shared pointers null, which the destructor allows
    // for.
    if (anonKey.isEmpty() || !session.open(QIODevice::ReadOnly))
        return;
    _logger = std::make_shared<QuenlarLogger>([](QuenlarLogger::Level, const QStringList &) {});
    auto secrets = std::make_shared<ZMemorySecretStore>();
    // The session goes into the store before the data source is built over it, under the key
    // derived from the same base URL.
    secrets->setValue(ZBackendClient::defaultStorageKey(baseUrl), session.readAll());
    _dataSource = std::make_shared<ZSupabaseDataSource>(std::chrono::seconds(12),
                                                        ZSupabaseDataSourceOptions{baseUrl, anonKey, secrets});
    test_support::runTask(_dataSource->initialize(*_logger));
    _prefs = std::make_shared<ZSharedPrefsDataSource>(_dir.filePath(QStringLiteral("prefs.ini")));
    test_support::runTask(_prefs->initialize(*_logger));
    _design = std::make_shared<ZDesign>();
    test_support::runTask(_design->initialize([](const QString &) {}));
    // A QApplication must already exist, since the cast result is dereferenced.
    _design->apply(*qobject_cast<QApplication *>(QCoreApplication::instance()), ZBrightness::light);
    _connection = std::make_shared<ZConnection>();
    _ready = true;
}

FeedPageSession::~FeedPageSession()
{
    if (_dataSource)
        test_support::runTask(_dataSource->dispose());
}

// Call this only once isReady() is true; before that the overrides would carry null pointers.
std::unique_ptr<ZProviderContainer> FeedPageSession::container() const
{
    return std::make_unique<ZProviderContainer>(std::vector<ZOverride>{
        loggerProvider.overrideWithValue(_logger),
        designProvider.overrideWithValue(_design),
        connectionProvider.overrideWithValue(_connection),
        sharedPrefsDataSourceProvider.overrideWithValue(_prefs),
        supabaseDataSourceProvider.overrideWithValue(_dataSource),
    });
}

int FeedPageSession::listed(ZProviderContainer &container)
{
    const ZAsyncValue<FeedbackFeed> feed = container.read(feedbackNotifierProvider);
    // Zero means either an empty feed or one with no value yet.
    return feed.hasValue() ? int(feed.valueOrNull()->items.size()) : 0;
}

bool FeedPageSession::runUntil(const std::function<bool()> &done, std::chrono::seconds limit)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    // WaitForMoreEvents blocks while nothing happens, so this tick wakes the loop about every 50
    // ms to let the limit be checked.
    wake.start(50);
    QEventLoop loop;
    // The condition is tested before the clock, so one that already holds succeeds without
    // processing events.
    while (!done()) {
        if (clock.elapsed() > std::chrono::milliseconds(limit).count())
            return false;
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}
