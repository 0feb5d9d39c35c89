#include "support/app/app_container_fixture.h"

#include "support/backend_fixture.h"
#include "support/run_task.h"
#include "support/teardown_gate.h"

#include "data/shared_preferences/shared_prefs_data_source.h"
#include "data/supabase/supabase_data_source.h"
#include "platform/async/fire_and_forget.h"
#include "platform/backend/auth_client.h"
#include "platform/backend/memory_secret_store.h"
#include "providers/container.h"
#include "providers/data_providers.h"
#include "ui/design/design.h"
#include "utils/connection.h"
#include "utils/deadline_http_client.h"
#include "utils/quenlar_logger.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThreadPool>

namespace test_support {

namespace {

// One design for the whole test process: its fonts are registered once.
std::shared_ptr<ZDesign> sharedDesign()
{
    static std::shared_ptr<ZDesign> design = [] {
        auto d = std::make_shared<ZDesign>();
        runTask(d->initialize([](const QString &) {}));
        return d;
    }();
    return design;
}

// The text of a framed log entry with its frame taken off and the lines the frame's width cut joined again, so
// that a long message is found whole.
QString unframedMessage(const QString &entry)
{
    const QString left = QStringLiteral("\u2502 ");
    const QString right = QStringLiteral(" \u2502");
    constexpr qsizetype textWidth = QuenlarLogger::kBoxWidth - 4;
    QString text;
    for (const QString &line : entry.split(QLatin1Char('\n'))) {
        if (!line.startsWith(left) || !line.endsWith(right))
            continue;
        const QString inner = line.mid(left.size(), line.size() - left.size() - right.size());
        // A line that fills the width without padding was cut and goes on in the next one.
        if (inner.size() == textWidth && !inner.endsWith(QLatin1Char(' '))) {
            text += inner;
            continue;
        }
        qsizetype end = inner.size();
        while (end > 0 && inner.at(end - 1) == QLatin1Char(' '))
            --end;
        text += inner.left(end) + QLatin1Char('\n');
    }
    return text;
}

} // namespace

AppContainer::AppContainer(LocalBackend &backend) : AppContainer(backend, Options{}) {}

AppContainer::AppContainer(LocalBackend &backend, Options options)
    : _log(std::make_shared<QStringList>()),
      _secretStore(options.secretStore ? options.secretStore : std::make_shared<ZMemorySecretStore>()),
      _verifierFallbackStore(options.verifierFallbackStore ? options.verifierFallbackStore
                                                           : std::make_shared<ZMemorySecretStore>())
{
    auto log = _log;
    _logger = std::make_shared<QuenlarLogger>(
        [log](QuenlarLogger::Level, const QStringList &lines) { log->append(lines.join(QLatin1Char('\n'))); });

    _dataSource = std::make_shared<ZSupabaseDataSource>(
        options.requestTimeout,
        ZSupabaseDataSourceOptions{.baseUrl = backend.baseUrl(),
                                   .anonKey = options.anonKey.isEmpty() ? backend.anonKey() : options.anonKey,
                                   .secretStore = _secretStore,
                                   .verifierFallbackStore = _verifierFallbackStore});
    runTask(_dataSource->initialize(_logger));

    _prefsPath = options.prefsFile.isEmpty() ? _dir.filePath(QStringLiteral("prefs.ini")) : options.prefsFile;
    _prefs = std::make_shared<ZSharedPrefsDataSource>(_prefsPath);
    runTask(_prefs->initialize(*_logger));
    _design = sharedDesign();
    _connection = std::make_shared<ZConnection>();

    std::vector<ZOverride> overrides = {
        loggerProvider.overrideWithValue(_logger),
        designProvider.overrideWithValue(_design),
        connectionProvider.overrideWithValue(_connection),
        sharedPrefsDataSourceProvider.overrideWithValue(_prefs),
        supabaseDataSourceProvider.overrideWith([dataSource = _dataSource](ZRef &ref) {
            ref.onDispose(
                [dataSource] { fireAndForget(dataSource->dispose(), QStringLiteral("ZSupabaseDataSource.dispose")); });
            return dataSource;
        }),
    };
    for (auto &o : options.overrides)
        overrides.push_back(std::move(o));
    _container = std::make_unique<ZProviderContainer>(std::move(overrides), std::move(options.scheduler));
    if (options.setAsAppContainer) {
        resetAppContainerForTesting();
        setAppContainer(_container.get());
        _isAppContainer = true;
    }
}

AppContainer::~AppContainer()
{
    releaseTeardownWaiters();
    if (_isAppContainer)
        resetAppContainerForTesting();
    // Kept past the disposal to see the requests it aborts come to their end.
    const std::shared_ptr<ZDeadlineHttpClient> transport = _dataSource->httpClient();
    _container->dispose();
    _container.reset();
    try {
        runTask(_dataSource->dispose());
    } catch (...) {}
    // Requests still in flight were aborted by the disposal; their coroutines resume with the failure on the event
    // loop's next turns and release what they hold.
    if (transport)
        waitUntil([&] { return transport->inFlightCount() == 0; }, std::chrono::seconds(10));
    // So do the coroutines that wait for work on the thread pool, once that work ends.
    QThreadPool::globalInstance()->waitForDone(10000);
    for (int turn = 0; turn < 20; ++turn) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

QString AppContainer::prefsPath() const { return _prefsPath; }

QStringList AppContainer::logEntries() const { return *_log; }

QString AppContainer::unframed(const QString &entry) { return unframedMessage(entry); }

bool AppContainer::logged(const QString &fragment) const
{
    for (const auto &entry : *_log) {
        if (entry.contains(fragment) || unframedMessage(entry).contains(fragment))
            return true;
    }
    return false;
}

QCoro::Task<void> AppContainer::signIn(const QString &email, const QString &password)
{
    co_await _dataSource->auth().signInWithPassword(email, password);
}

} // namespace test_support
