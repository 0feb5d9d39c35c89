#include "ui/locale/locale_notifier.h"

#include "features/settings/data/preference_write_exception.h"
#include "features/settings/data/settings_repository.h"
#include "platform/async/next_turn.h"
#include "providers/data_providers.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/localization.h"

const ZNotifierProvider<LocaleNotifier> localeNotifierProvider{QStringLiteral("localeNotifierProvider")};

LocaleNotifier::LocaleNotifier() : LocaleNotifier([] { return ZLocalization::systemPreferredLocales(); }) {}

LocaleNotifier::LocaleNotifier(PreferredLocales preferredLocales) : _preferredLocales(std::move(preferredLocales)) {}

ZAppLocale LocaleNotifier::build()
{
    const std::optional<QString> stored = ref().watch(settingsRepositoryProvider)->getStoredLanguage();
    // An empty stored value counts as stored (it reads as the default locale); the system is asked only when
    // nothing is stored. Nothing is written here.
    const ZAppLocale locale = stored ? ZLocalization::localeForLanguageCode(*stored)
                                     : ZLocalization::resolveSupportedLocaleList(_preferredLocales());
    ZLocaleState::instance().setLocale(locale);
    return locale;
}

QCoro::Task<bool> LocaleNotifier::setLocale(QString languageCode, std::optional<int> expectedGeneration,
                                            std::function<bool()> shouldApply)
{
    // Everything up to the first await runs at the call, so the change takes its number in call order.
    const ZOwnerGuard alive = keepAlive();
    if (!alive)
        co_return false;
    if (expectedGeneration && *expectedGeneration != _generation)
        co_return false;
    std::shared_ptr<ZSettingsRepository> repository = ref().read(settingsRepositoryProvider);
    const ZAppLocale target = ZLocalization::localeForLanguageCode(languageCode);
    const QString previousTag = state().tag();
    const int number = ++_generation;
    // The job and its task are locals: GCC 12 destroys some temporaries of a co_await expression twice.
    auto job = [this, alive, repository, target, previousTag, number, shouldApply] {
        return _runChange(alive, repository, target, previousTag, number, shouldApply);
    };
    QCoro::Task<bool> queued = _queue.submit(std::move(job));
    co_return co_await std::move(queued);
}

QCoro::Task<bool> LocaleNotifier::_runChange(ZOwnerGuard alive, std::shared_ptr<ZSettingsRepository> repository,
                                             ZAppLocale target, QString previousTag, int number,
                                             std::function<bool()> shouldApply)
{
    // A change never stores within the call that asked for it: calls made in one go all take their numbers
    // first, and only the last of them stores anything.
    co_await nextTurn();
    if (_generation != number)
        co_return false;

    std::exception_ptr storeFailure;
    std::exception_ptr refused;
    try {
        QCoro::Task<void> store = repository->setLanguage(target.tag());
        co_await std::move(store);
    } catch (const ZPreferenceWriteException &) {
        // The store kept the previous tag: nothing to put back.
        refused = std::current_exception();
    } catch (...) {
        storeFailure = std::current_exception();
    }
    if (storeFailure) {
        if (_generation == number) {
            try {
                QCoro::Task<void> restore = repository->setLanguage(previousTag);
                co_await std::move(restore);
            } catch (...) {
                // The first failure is the one the caller hears about.
            }
        }
        std::rethrow_exception(storeFailure);
    }

    // A newer change stores its own tag in its turn; nothing is put back for this one.
    if (_generation != number)
        co_return false;

    bool apply = alive.isAlive();
    if (apply && shouldApply) {
        try {
            apply = shouldApply();
        } catch (...) {
            apply = false;
        }
    }
    if (apply) {
        setState(target);
        ZLocaleState::instance().setLocale(target);
        if (refused)
            std::rethrow_exception(refused);
        co_return true;
    }
    if (refused)
        co_return false;
    QCoro::Task<void> restore = repository->setLanguage(previousTag);
    co_await std::move(restore);
    co_return false;
}
