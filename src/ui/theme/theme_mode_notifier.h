#pragma once

#include "platform/async/serial_queue.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "ui/theme/theme_mode.h"

#include <QCoroTask>

#include <memory>

class ZSettingsRepository;

// The user's theme mode, from the preference "app_theme_mode" (system when nothing usable is stored or the read
// fails). The application root hands each state to ZThemeController, which paints it.
//
// setThemeMode stores the mode first and shows it once it is stored. A store that refuses the write
// (ZPreferenceWriteException: a read-only or full preference folder) still shows the mode for this run and then
// fails the call with that refusal, so the caller can say that the choice will not be kept. Overlapping calls run one
// after another and the last call wins: a call overtaken by a newer one before its turn stores nothing, and one
// overtaken while storing leaves the state to the newer call.
class ThemeModeNotifier : public ZNotifier<ThemeMode> {
public:
    ThemeMode build() override;

    QCoro::Task<void> setThemeMode(ThemeMode mode);

    // Counts the accepted calls of this holder.
    int generation() const { return _generation; }

private:
    QCoro::Task<void> _runChange(ZOwnerGuard alive, std::shared_ptr<ZSettingsRepository> repository, ThemeMode mode,
                                 int number);

    int _generation = 0;
    ZSerialQueue _queue;
};

// Lives as long as the container (not disposed automatically).
extern const ZNotifierProvider<ThemeModeNotifier> themeModeNotifierProvider;
