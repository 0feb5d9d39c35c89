/*
 * Builds a logger, a preference store and a settings repository on a temporary folder, and can
 * switch the store's writes off and on by changing what lies at the folder's path.
 */
#include "support/app/local_preferences_fixture.h"

#include "support/run_task.h"

#include "data/shared_preferences/shared_prefs_data_source.h"
#include "features/settings/data/settings_repository.h"
#include "utils/quenlar_logger.h"

#include <QDir>
#include <QFile>

namespace test_support {

namespace {

// The store lives at <dir>/store/prefs.ini. While <dir>/store is a plain file, the store cannot create its
// folder and refuses every write.
const QString kStoreFolder = QStringLiteral("store");

} // namespace

LocalPreferences::LocalPreferences() : _log(std::make_shared<QStringList>())
{
    // The logger's callback holds its own share of the list, so it stays valid if the logger
    // outlives the fixture.
    auto log = _log;
    _logger = std::make_shared<QuenlarLogger>(
        [log](QuenlarLogger::Level, const QStringList &lines) { log->append(lines.join(QLatin1Char('\n'))); });
    QDir(_dir.path()).mkpath(kStoreFolder);
    _prefs = std::make_shared<ZSharedPrefsDataSource>(_dir.filePath(kStoreFolder + QStringLiteral("/prefs.ini")));
    runTask(_prefs->initialize(*_logger));
    _repository = std::make_shared<ZSettingsRepository>(nullptr, _prefs, _logger);
}

LocalPreferences::~LocalPreferences() = default;

void LocalPreferences::refuseWrites(bool refuse)
{
    const QString folder = _dir.filePath(kStoreFolder);
    if (refuse) {
        // This also deletes any preferences file already written.
        QDir(folder).removeRecursively();
        QFile blocker(folder);
        blocker.open(QIODevice::WriteOnly);
    } else {
        // A real folder is not removed by this call, so allowing writes twice changes nothing.
        QFile::remove(folder);
        QDir(_dir.path()).mkpath(kStoreFolder);
    }
}

} // namespace test_support
