/*
 * Follows the theme mode from the stored preference through the repository into the provider
 * container, and back when it is set. The repository provider is overridden with one on local test
 * preferences, so the notifier and the checks look at the same store. Setting a mode is a task
 * that has to be run to its end before the result is read.
 */
#include "ui/theme/theme_mode_notifier.h"

#include "data/shared_preferences/shared_prefs_data_source.h"
#include "features/settings/data/preference_write_exception.h"
#include "features/settings/data/settings_repository.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"

#include "support/app/local_preferences_fixture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using test_support::runTask;

namespace {

class ThemeModeNotifierTest : public ::testing::Test {
protected:
    test_support::LocalPreferences local;
    // Declared after the preferences because its override takes their repository, and so destroyed
    // before them.
    ZProviderContainer container{{settingsRepositoryProvider.overrideWithValue(local.repository())}};
};

TEST(ThemeModeNotifierStart, ReadsTheStoredMode)
{
    // The stored text is matched exactly: "Light" with a capital is not recognised and gives
    // system, the same as no value.
    const struct {
        std::optional<QString> stored;
        ThemeMode mode;
    } cases[] = {{QStringLiteral("dark"), ThemeMode::dark},
                 {QStringLiteral("light"), ThemeMode::light},
                 {QStringLiteral("Light"), ThemeMode::system},
                 {std::nullopt, ThemeMode::system}};
    for (const auto &c : cases) {
        test_support::LocalPreferences local;
        if (c.stored) {
            // The value must be in the store before the notifier is first read, and a failed write
            // would quietly turn this into the case without a value.
            ASSERT_TRUE(runTask(local.prefs()->setString(ZSettingsRepository::themeModeKey, *c.stored)));
        }
        ZProviderContainer container({settingsRepositoryProvider.overrideWithValue(local.repository())});
        EXPECT_EQ(container.read(themeModeNotifierProvider), c.mode)
            << c.stored.value_or(QStringLiteral("<none>")).toStdString();
    }
}

TEST_F(ThemeModeNotifierTest, ShowsAModeOnlyOnceItIsStoredAndTheLastCallWins)
{
    auto notifier = container.readNotifier(themeModeNotifierProvider);
    runTask(notifier->setThemeMode(ThemeMode::dark));
    EXPECT_EQ(container.read(themeModeNotifierProvider), ThemeMode::dark);
    EXPECT_EQ(local.repository()->getThemeMode(), ThemeMode::dark);

    std::vector<ThemeMode> seen;
    auto subscription = container.listen(themeModeNotifierProvider,
                                         [&](std::optional<ThemeMode>, ThemeMode next) { seen.push_back(next); });
    // Both calls are made before either is run to its end. Light is overtaken by then, so the
    // listener sees system alone, and the first task still finishes without an exception.
    auto first = notifier->setThemeMode(ThemeMode::light);
    auto second = notifier->setThemeMode(ThemeMode::system);
    runTask(std::move(first));
    runTask(std::move(second));
    EXPECT_EQ(container.read(themeModeNotifierProvider), ThemeMode::system);
    EXPECT_EQ(local.repository()->getThemeMode(), ThemeMode::system);
    EXPECT_EQ(seen, std::vector<ThemeMode>{ThemeMode::system});

    // A store that refuses the mode: it is shown for this run, the store keeps the previous one, and the call says so.
    local.refuseWrites(true);
    // The shown and the stored mode now differ: light is displayed while the store still holds
    // system, which is what a new start on this store would read.
    EXPECT_THROW(runTask(notifier->setThemeMode(ThemeMode::light)), ZPreferenceWriteException);
    EXPECT_EQ(container.read(themeModeNotifierProvider), ThemeMode::light);
    EXPECT_EQ(local.repository()->getThemeMode(), ThemeMode::system);
}

} // namespace
