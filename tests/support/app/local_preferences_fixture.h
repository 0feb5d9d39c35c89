#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QuenlarLogger;
class ZSettingsRepository;
class ZSharedPrefsDataSource;

namespace test_support {

// A preference store in a temporary folder with a settings repository over it (no backend: its row operations
// must not be used), for the holders of the language and the theme mode. refuseWrites(true) makes the store
// refuse every write from then on (its folder can no longer be created), also for root.
//
//     LocalPreferences prefs;
//     ZProviderContainer container({settingsRepositoryProvider.overrideWithValue(prefs.repository())});
class LocalPreferences {
public:
    LocalPreferences();
    ~LocalPreferences();

    std::shared_ptr<ZSharedPrefsDataSource> prefs() const { return _prefs; }
    std::shared_ptr<QuenlarLogger> logger() const { return _logger; }
    std::shared_ptr<ZSettingsRepository> repository() const { return _repository; }
    void refuseWrites(bool refuse);
    QStringList logEntries() const { return *_log; }

private:
    QTemporaryDir _dir;
    std::shared_ptr<QStringList> _log;
    std::shared_ptr<QuenlarLogger> _logger;
    std::shared_ptr<ZSharedPrefsDataSource> _prefs;
    std::shared_ptr<ZSettingsRepository> _repository;
};

} // namespace test_support
