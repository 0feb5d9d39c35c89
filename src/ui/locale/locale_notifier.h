#pragma once

#include "platform/async/serial_queue.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "ui/locale/app_locale.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class ZSettingsRepository;

// The application locale: one of the supported locales, shown through ZLocaleState. It starts from the stored
// language ("app_language") or, when none is stored, from the operating system's preferred locales, and stores
// nothing at start.
//
// setLocale numbers every accepted change (generation()) and runs the changes one after another. Only the newest
// accepted change may store and apply its tag, so overlapping calls end with the last one shown and stored. A
// store that refuses the write (ZPreferenceWriteException: a read-only or full preference folder) keeps the previous
// tag stored; the change is still applied for this run and the call then fails with that refusal, so the caller can
// say that the choice will not be kept. Any other store failure restores the previous tag and fails the call; a change
// that is not applied (shouldApply says no, or the holder was rebuilt) stores the previous tag again, so the stored and
// the shown language never differ.
class LocaleNotifier : public ZNotifier<ZAppLocale> {
public:
    using PreferredLocales = std::function<QList<ZAppLocale>()>;

    // Reads the operating system's locales (ZLocalization::systemPreferredLocales).
    LocaleNotifier();
    explicit LocaleNotifier(PreferredLocales preferredLocales);

    ZAppLocale build() override;

    // `languageCode`: any code or tag, normalised to a supported locale. True when the new locale was applied.
    // False at once when the holder is gone or `expectedGeneration` no longer matches; false later when a newer
    // change overtook this one or `shouldApply` (asked right before applying) refused or failed.
    QCoro::Task<bool> setLocale(QString languageCode, std::optional<int> expectedGeneration = std::nullopt,
                                std::function<bool()> shouldApply = {});

    // Counts the accepted changes of this holder, 0 when it was made.
    int generation() const { return _generation; }

private:
    QCoro::Task<bool> _runChange(ZOwnerGuard alive, std::shared_ptr<ZSettingsRepository> repository, ZAppLocale target,
                                 QString previousTag, int number, std::function<bool()> shouldApply);

    PreferredLocales _preferredLocales;
    int _generation = 0;
    ZSerialQueue _queue;
};

// Lives as long as the container (not disposed automatically); rebuilt only with settingsRepositoryProvider.
extern const ZNotifierProvider<LocaleNotifier> localeNotifierProvider;
