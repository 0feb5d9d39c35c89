#include "ui/theme/theme_mode_notifier.h"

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
    const auto keep = keepAlive();
    if (!isAlive())
        co_return;
    std::shared_ptr<ZSettingsRepository> repository = ref().read(settingsRepositoryProvider);
    const int number = ++_generation;
    // The job and its task are locals: GCC 12 destroys some temporaries of a co_await expression twice.
    auto job = [this, keep, repository, mode, number] { return _runChange(keep, repository, mode, number); };
    QCoro::Task<void> queued = _queue.submit(std::move(job));
    co_await std::move(queued);
}

QCoro::Task<void> ThemeModeNotifier::_runChange(std::shared_ptr<const void> keep,
                                                std::shared_ptr<ZSettingsRepository> repository, ThemeMode mode,
                                                int number)
{
    Q_UNUSED(keep);
    co_await nextTurn();
    if (_generation != number)
        co_return;
    co_await repository->setThemeMode(mode);
    if (_generation == number && isAlive())
        setState(mode);
}
