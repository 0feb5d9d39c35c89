/*
 * Checks the settings repository on its two sides: the user's settings row in a test backend and
 * the theme and language kept in local preferences. The fixture creates a user, signs an
 * application container in and takes the repository from its provider. Row tests write through the
 * repository or directly into the table, then compare the returned model, a fresh read and the
 * logged request body. Preference tests compare what the repository returns with the raw stored
 * strings, and one uses local preferences that refuse writes.
 */
#include "features/settings/data/settings_repository.h"

#include "data/shared_preferences/shared_prefs_data_source.h"
#include "features/settings/data/preference_write_exception.h"
#include "platform/errors/postgrest_exception.h"
#include "providers/data_providers.h"
#include "utils/quenlar_logger.h"

#include "support/app/app_container_fixture.h"
#include "support/app/local_preferences_fixture.h"
#include "support/backend_fixture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using test_support::AppContainer;
using test_support::Json;
using test_support::LocalBackend;
using test_support::runTask;

namespace {

class SettingsRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The steps build on each other: the user must exist before the sign-in, and the container
        // needs the running backend. A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(backend.isRunning()) << backend.errorText().toStdString();
        userId = backend.createUser(QStringLiteral("settings@example.test"), QStringLiteral("secret-pass"));
        ASSERT_FALSE(userId.isEmpty());
        app = std::make_unique<AppContainer>(backend);
        runTask(app->signIn(QStringLiteral("settings@example.test"), QStringLiteral("secret-pass")));
        repository = app->container().read(settingsRepositoryProvider);
    }

    // Walks the request log from the newest entry back to the latest POST and parses its body,
    // skipping the reads in between. Without a POST it returns a null value, which the caller's
    // is_object check catches.
    Json lastUpsertBody() const
    {
        const Json log = backend.requestLog(QStringLiteral("/rest/v1/user_settings"));
        for (auto it = log.rbegin(); it != log.rend(); ++it) {
            if ((*it)["method"] == "POST")
                return Json::parse((*it)["body"].get<std::string>());
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so the repository reference and the container go
    // before the backend they talk to. Keep this order.
    LocalBackend backend;
    QString userId;
    std::unique_ptr<AppContainer> app;
    std::shared_ptr<ZSettingsRepository> repository;
};

TEST_F(SettingsRepositoryTest, UpsertCreatesTheRowWithDefaultsAndMergesLaterWrites)
{
    // A user without a row gives an empty optional, not an error and not a set of defaults.
    EXPECT_FALSE(runTask(repository->getUserSettings(userId)).has_value());

    // Five seconds back, in microseconds, so that a small difference between the clocks does not
    // fail the time checks.
    const ZInstant before = ZInstant::nowUtc().addMicroseconds(-5'000'000);
    // An empty change still creates the row, and the values checked next are the defaults for the
    // fields nobody set.
    const UserSettings created = runTask(repository->updateSettings(userId, nlohmann::ordered_json::object()));
    EXPECT_EQ(created.userId, userId);
    EXPECT_EQ(created.language, QStringLiteral("en-US"));
    EXPECT_EQ(created.weeklySummaryTimeMinutes, 540);
    EXPECT_EQ(created.criticalRatingThreshold, 2);
    EXPECT_TRUE(created.updatedAt.isAfter(before));

    nlohmann::ordered_json language;
    language["language"] = "de-DE";
    language["timezone"] = "Europe/Berlin";
    runTask(repository->updateSettings(userId, language));

    // A caller's "user_id" and "updated_at" do not survive: the row stays the caller's and the time is now, in UTC.
    nlohmann::ordered_json threshold;
    // If this old time were kept, the isAfter check on the result would fail.
    threshold["updated_at"] = "2001-01-01T00:00:00";
    threshold["critical_rating_threshold"] = 4;
    const UserSettings updated = runTask(repository->updateSettings(userId, threshold));
    EXPECT_EQ(updated.criticalRatingThreshold, 4);
    // Language and time zone come from the previous write and are missing from this one, so
    // finding them unchanged shows a merge and not a replacement.
    EXPECT_EQ(updated.language, QStringLiteral("de-DE"));
    EXPECT_EQ(updated.timezone, QStringLiteral("Europe/Berlin"));
    EXPECT_TRUE(updated.updatedAt.isAfter(before));

    const Json body = lastUpsertBody();
    ASSERT_TRUE(body.is_object());
    std::vector<std::string> keys;
    for (const auto &[key, value] : body.items())
        keys.push_back(key);
    // Comparing vectors checks order as well as names, and shows that fields the caller did not
    // change are not sent.
    EXPECT_EQ(keys, (std::vector<std::string>{"user_id", "critical_rating_threshold", "updated_at"}));
    const QString sentTime = QString::fromStdString(body["updated_at"].get<std::string>());
    // Either ending marks the time as UTC.
    EXPECT_TRUE(sentTime.endsWith(QLatin1Char('Z')) || sentTime.endsWith(QLatin1String("+00:00")))
        << sentTime.toStdString();
    EXPECT_TRUE(ZInstant::parse(sentTime).isAfter(before));

    const std::optional<UserSettings> read = runTask(repository->getUserSettings(userId));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, updated);
    // A round trip through JSON must lose nothing.
    EXPECT_EQ(UserSettings::fromJson(read->toJson()), *read);
}

TEST_F(SettingsRepositoryTest, StoredRowsAreNormalisedOnReading)
{
    // The row is inserted past the repository, with values its callers would not normally send.
    // Reading turns the string "600" into the number 600, "  Friday " into "friday" and 3.0 into
    // 3, and trims the time zone.
    Json row{{"user_id", userId.toStdString()},
             {"weekly_summary_time_minutes", "600"},
             {"weekly_summary_weekday", "  Friday "},
             {"timezone", "  Europe/Berlin  "},
             {"critical_rating_threshold", 3.0}};
    ASSERT_EQ(backend.insertRows(QStringLiteral("user_settings"), Json::array({row})).size(), 1u);
    const std::optional<UserSettings> read = runTask(repository->getUserSettings(userId));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->weeklySummaryTimeMinutes, 600);
    EXPECT_EQ(read->weeklySummaryWeekday, QStringLiteral("friday"));
    EXPECT_EQ(read->timezone, QStringLiteral("Europe/Berlin"));
    EXPECT_EQ(read->criticalRatingThreshold, 3);
}

TEST_F(SettingsRepositoryTest, BackendFailuresReachTheCaller)
{
    // Creates the row first, as the last check expects a successful read to find one.
    runTask(repository->updateSettings(userId, nlohmann::ordered_json::object()));
    // With times set to 1, the first read meets the error and the second gets through, which shows
    // that a failure is not remembered.
    backend.inject({.path = QStringLiteral("/rest/v1/user_settings"),
                    .status = 500,
                    .body = R"({"code":"XX000","message":"boom","details":null,"hint":null})",
                    .times = 1});
    EXPECT_THROW(runTask(repository->getUserSettings(userId)), PostgrestException);
    EXPECT_TRUE(runTask(repository->getUserSettings(userId)).has_value());
}

TEST_F(SettingsRepositoryTest, ThemeModeAndLanguagePreferences)
{
    EXPECT_EQ(repository->getStoredLanguage(), std::nullopt);
    EXPECT_EQ(repository->getThemeMode(), ThemeMode::system);

    runTask(repository->setLanguage(QStringLiteral("pt-BR")));
    EXPECT_EQ(repository->getStoredLanguage(), QStringLiteral("pt-BR"));

    // The match is exact: "Dark" with a capital falls back to system, and so does an empty string.
    const struct {
        QString stored;
        ThemeMode mode;
    } reads[] = {{QStringLiteral("light"), ThemeMode::light},
                 {QStringLiteral("dark"), ThemeMode::dark},
                 {QStringLiteral("Dark"), ThemeMode::system},
                 {QStringLiteral("system"), ThemeMode::system},
                 {QString(), ThemeMode::system}};
    for (const auto &r : reads) {
        // Writes the raw string past setThemeMode, which accepts only valid modes and could not
        // store "Dark".
        ASSERT_TRUE(runTask(app->prefs().setString(ZSettingsRepository::themeModeKey, r.stored)));
        EXPECT_EQ(repository->getThemeMode(), r.mode) << r.stored.toStdString();
    }
    for (ThemeMode mode : {ThemeMode::dark, ThemeMode::light, ThemeMode::system}) {
        runTask(repository->setThemeMode(mode));
        // Compares the raw stored string too, so a matching mistake in writing and reading cannot
        // cancel out.
        EXPECT_EQ(app->prefs().getString(ZSettingsRepository::themeModeKey), themeModeStorageName(mode));
        EXPECT_EQ(repository->getThemeMode(), mode);
    }
    EXPECT_TRUE(app->logged(QStringLiteral("ZSettingsRepository.setLanguage: pt-BR")));
    EXPECT_TRUE(app->logged(QStringLiteral("ZSettingsRepository.getThemeMode: dark")));
}

TEST(SettingsRepositoryPreferences, ARefusedWriteFailsAndKeepsTheStoredValue)
{
    test_support::LocalPreferences local;
    ZSettingsRepository &repository = *local.repository();
    // This write succeeds before refusal is switched on, so the failures below come from the
    // refusal.
    runTask(repository.setLanguage(QStringLiteral("fr-FR")));
    local.refuseWrites(true);

    EXPECT_THROW(runTask(repository.setLanguage(QStringLiteral("de-DE"))), ZPreferenceWriteException);
    EXPECT_THROW(runTask(repository.setThemeMode(ThemeMode::dark)), ZPreferenceWriteException);
    // The refused dark mode must not show up in a read, so the mode is still system, as when
    // nothing is stored.
    EXPECT_EQ(repository.getThemeMode(), ThemeMode::system);

    // The same repository must work again once writes are allowed, so the earlier failure leaves
    // no lasting effect.
    local.refuseWrites(false);
    runTask(repository.setThemeMode(ThemeMode::dark));
    EXPECT_EQ(repository.getThemeMode(), ThemeMode::dark);
}

} // namespace
