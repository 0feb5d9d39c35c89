#pragma once

#include "features/settings/domain/user_settings.h"
#include "ui/theme/theme_mode.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

class QuenlarLogger;
class ZSharedPrefsDataSource;
class ZSupabaseDataSource;

// The only code that touches the user's row of `user_settings`, and the keeper of the two preferences that stay
// on this machine: the interface language tag ("app_language") and the theme mode ("app_theme_mode").
//
// Nothing is caught here: backend failures, a row that UserSettings::fromJson rejects and a write the preference
// store refuses (ZPreferenceWriteException) all reach the caller. Overlapping calls are not ordered.
class ZSettingsRepository {
public:
    ZSettingsRepository(std::shared_ptr<ZSupabaseDataSource> dataSource, std::shared_ptr<ZSharedPrefsDataSource> prefs,
                        std::shared_ptr<QuenlarLogger> logger);

    static inline const QString languageKey = QStringLiteral("app_language");
    static inline const QString themeModeKey = QStringLiteral("app_theme_mode");

    // The user's row, or none when the user has none.
    QCoro::Task<std::optional<UserSettings>> getUserSettings(const QString &userId) const;
    // Upserts "user_id", then `fields` (any subset of the row's JSON keys, already normalised by the caller), then
    // "updated_at" (now, in UTC), merging into an existing row on user_id. The stored row comes back.
    QCoro::Task<UserSettings> updateSettings(const QString &userId, const nlohmann::ordered_json &fields) const;

    // The writes of the row begun and ended through this repository so far: a reader that keeps an answer knows
    // from them whether the row may have changed since (ZSharedSettingsRow).
    struct Writes {
        int begun = 0;
        int ended = 0;
    };
    Writes writes() const { return *_writes; }

    std::optional<QString> getStoredLanguage() const;
    QCoro::Task<void> setLanguage(const QString &localeTag) const;
    ThemeMode getThemeMode() const;
    QCoro::Task<void> setThemeMode(ThemeMode mode) const;

private:
    // The coroutines hold their collaborators by value, so a call outlives the repository object safely.
    static QCoro::Task<std::optional<UserSettings>> _getUserSettings(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                                     std::shared_ptr<QuenlarLogger> logger,
                                                                     QString userId);
    static QCoro::Task<UserSettings> _updateSettings(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                     std::shared_ptr<QuenlarLogger> logger,
                                                     std::shared_ptr<Writes> writes, QString userId,
                                                     nlohmann::ordered_json body);
    static QCoro::Task<void> _writePreference(std::shared_ptr<ZSharedPrefsDataSource> prefs,
                                              std::shared_ptr<QuenlarLogger> logger, QString key, QString value,
                                              QString operation);

    std::shared_ptr<ZSupabaseDataSource> _dataSource;
    std::shared_ptr<ZSharedPrefsDataSource> _prefs;
    std::shared_ptr<QuenlarLogger> _logger;
    std::shared_ptr<Writes> _writes = std::make_shared<Writes>();
};
