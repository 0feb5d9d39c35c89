/*
 * Loads the stored theme mode and changes it through a serial queue, where a generation number
 * lets a newer call overtake those still waiting.
 */
#include "ui/theme/theme_mode_notifier.h"

#include "features/settings/data/preference_write_exception.h"
#include "features/settings/data/settings_repository.h"
#include "platform/async/next_turn.h"
#include "providers/data_providers.h"

const ZNotifierProvider<ThemeModeNotifier> themeModeNotifierProvider{QStringLiteral("themeModeNotifierProvider")};

ThemeMode ThemeModeNotifier::build()
{
    const std::shared_ptr<ZSettingsRepository> repository = ref().watch(settingsRepositoryProvider);
    try {
        return repository->getThemeMode();
    } catch (...) {
        return ThemeMode::system;
    }
}

QCoro::Task<void> ThemeModeNotifier::setThemeMode(ThemeMode mode)
{
    const ZOwnerGuard alive = keepAlive();
    // A call refused here does not raise _generation, so it overtakes nobody.
    if (!alive)
        co_return;
    std::shared_ptr<ZSettingsRepository> repository = ref().read(settingsRepositoryProvider);
    const int number = ++_generation;
    // The job and its task are locals: GCC 12 destroys some temporaries of a co_await expression twice.
    auto job = [this, alive, repository, mode, number] { return _runChange(alive, repository, mode, number); };
    QCoro::Task<void> queued = _queue.submit(std::move(job));
    co_await std::move(queued);
}

QCoro::Task<void> ThemeModeNotifier::_runChange(ZOwnerGuard alive, std::shared_ptr<ZSettingsRepository> repository,
                                                ThemeMode mode, int number)
{
    co_await nextTurn();
    // Calls made before this point have already raised the counter: of two quick calls, number 1
    // finds 2 here and stores nothing.
    if (_generation != number)
        co_return;
    std::exception_ptr refused;
    try {
        co_await repository->setThemeMode(mode);
    } catch (const ZPreferenceWriteException &) {
        // Kept so that the state can be set before the caller gets the refusal. Other exceptions
        // leave at once, and the state stays as it was.
        refused = std::current_exception();
    }
    // Checked again because a newer call may have come in during the write.
    if (_generation == number && alive)
        setState(mode);
    if (refused)
        std::rethrow_exception(refused);
}
