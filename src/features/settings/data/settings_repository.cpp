/*
 * Reads and upserts one user's settings row on the backend, and reads and writes two local
 * preferences. The asynchronous public methods are plain functions that log, prepare their
 * arguments and hand copies to static coroutines, which do the waiting. For the row, one shared
 * counter goes up before the request and another when it ends, however it ends, so that a reader
 * can tell whether its answer may be stale. Errors pass through to the caller.
 */
#include "features/settings/data/settings_repository.h"

#include "data/shared_preferences/shared_prefs_data_source.h"
#include "data/supabase/supabase_data_source.h"
#include "features/settings/data/preference_write_exception.h"
#include "platform/backend/backend_client.h"
#include "platform/time/instant.h"
#include "providers/data_providers.h"
#include "utils/quenlar_logger.h"

#include <QScopeGuard>

const ZProvider<std::shared_ptr<ZSettingsRepository>> settingsRepositoryProvider{
    QStringLiteral("settingsRepositoryProvider"), [](ZRef &ref) {
        // Watched, not read: a new data source, preference store or logger gives a new repository,
        // whose write counters start again at zero.
        return std::make_shared<ZSettingsRepository>(
            ref.watch(supabaseDataSourceProvider), ref.watch(sharedPrefsDataSourceProvider), ref.watch(loggerProvider));
    }};

namespace {

const QString kTable = QStringLiteral("user_settings");

} // namespace

ZSettingsRepository::ZSettingsRepository(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                         std::shared_ptr<ZSharedPrefsDataSource> prefs,
                                         std::shared_ptr<QuenlarLogger> logger)
    : _dataSource(std::move(dataSource)), _prefs(std::move(prefs)), _logger(std::move(logger))
{}

QCoro::Task<std::optional<UserSettings>> ZSettingsRepository::getUserSettings(const QString &userId) const
{
    // `userId` is a reference, but the coroutine takes its QString by value, so the caller's
    // string may go away while the request is in flight.
    return _getUserSettings(_dataSource, _logger, userId);
}

QCoro::Task<std::optional<UserSettings>>
ZSettingsRepository::_getUserSettings(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                      std::shared_ptr<QuenlarLogger> logger, QString userId)
{
    logger->d(QStringLiteral("ZSettingsRepository.getUserSettings: userId=") + userId);
    // Requests and their tasks are locals: GCC 12 destroys some temporaries of a co_await expression twice.
    ZPostgrestQueryBuilder query = dataSource->client().from(kTable);
    query.select().eq(QStringLiteral("user_id"), userId);
    QCoro::Task<std::optional<nlohmann::json>> request = query.maybeSingle();
    const std::optional<nlohmann::json> row = co_await std::move(request);
    logger->d(QStringLiteral("ZSettingsRepository.getUserSettings: done found=")
              + (row ? QStringLiteral("true") : QStringLiteral("false")));
    // No row is an answer, not an error; a failed request leaves the co_await above as an
    // exception instead.
    if (!row)
        co_return std::nullopt;
    co_return UserSettings::fromJson(*row);
}

QCoro::Task<UserSettings> ZSettingsRepository::updateSettings(const QString &userId,
                                                              const nlohmann::ordered_json &fields) const
{
    _logger->d(QStringLiteral("ZSettingsRepository.updateSettings: userId=") + userId + QStringLiteral(" fields=")
               + QString::fromStdString(fields.dump()));
    // "user_id" first, the caller's fields in their order (a "user_id" among them replaces the first), and
    // "updated_at" last, always now and in UTC so the backend never reads it as its own local time.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["user_id"] = userId.toStdString();
    // Anything but a JSON object adds no fields, and the upsert then carries only the user id and
    // the time.
    if (fields.is_object()) {
        for (const auto &[key, value] : fields.items()) {
            // An ordered object keeps a key where it was first put. With {"updated_at": x,
            // "language": "de"} copied whole, the later assignment would change the value but
            // leave it before "language"; skipped here, it is appended last.
            if (key != "updated_at")
                body[key] = value;
        }
    }
    body["updated_at"] = ZInstant::nowUtc().toIso8601String().toStdString();
    // Counted before the coroutine is called, so no reader can find this request under way with
    // `begun` equal to `ended`.
    ++_writes->begun;
    return _updateSettings(_dataSource, _logger, _writes, userId, std::move(body));
}

QCoro::Task<UserSettings> ZSettingsRepository::_updateSettings(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                               std::shared_ptr<QuenlarLogger> logger,
                                                               std::shared_ptr<Writes> writes, QString userId,
                                                               nlohmann::ordered_json body)
{
    // Ended however the write ends: answered, failed, or dropped by its caller while in flight.
    const auto ended = qScopeGuard([&writes] { ++writes->ended; });
    ZPostgrestQueryBuilder query = dataSource->client().from(kTable);
    // The conflict column turns a second write for the same user into an update of that row;
    // select() asks for the stored row back, which single() then expects.
    query.upsert(body, QStringLiteral("user_id")).select();
    QCoro::Task<nlohmann::json> request = query.single();
    const nlohmann::json row = co_await std::move(request);
    UserSettings settings = UserSettings::fromJson(row);
    logger->d(QStringLiteral("ZSettingsRepository.updateSettings: done userId=") + userId);
    co_return settings;
}

std::optional<QString> ZSettingsRepository::getStoredLanguage() const
{
    const std::optional<QString> stored = _prefs->getString(languageKey);
    _logger->d(QStringLiteral("ZSettingsRepository.getStoredLanguage: ") + stored.value_or(QStringLiteral("null")));
    return stored;
}

QCoro::Task<void> ZSettingsRepository::setLanguage(const QString &localeTag) const
{
    _logger->d(QStringLiteral("ZSettingsRepository.setLanguage: ") + localeTag);
    return _writePreference(_prefs, _logger, languageKey, localeTag, QStringLiteral("setLanguage"));
}

ThemeMode ZSettingsRepository::getThemeMode() const
{
    // A preference that was never stored goes in as an empty QString, so themeModeFromStorage
    // decides the mode for that case too.
    const ThemeMode mode = themeModeFromStorage(_prefs->getString(themeModeKey).value_or(QString()));
    _logger->d(QStringLiteral("ZSettingsRepository.getThemeMode: ") + themeModeStorageName(mode));
    return mode;
}

QCoro::Task<void> ZSettingsRepository::setThemeMode(ThemeMode mode) const
{
    const QString name = themeModeStorageName(mode);
    _logger->d(QStringLiteral("ZSettingsRepository.setThemeMode: ") + name);
    return _writePreference(_prefs, _logger, themeModeKey, name, QStringLiteral("setThemeMode"));
}

QCoro::Task<void> ZSettingsRepository::_writePreference(std::shared_ptr<ZSharedPrefsDataSource> prefs,
                                                        std::shared_ptr<QuenlarLogger> logger, QString key,
                                                        QString value, QString operation)
{
    // A refused write must fail: the caller would otherwise show a value that the next start does not find.
    const bool saved = co_await prefs->setString(key, value);
    // The exception names the key, and the "done" line below is logged for accepted writes alone.
    if (!saved)
        throw ZPreferenceWriteException(key);
    logger->d(QStringLiteral("ZSettingsRepository.") + operation + QStringLiteral(": done"));
}
