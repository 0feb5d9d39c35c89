#include "data/shared_preferences/shared_prefs_data_source.h"

#include "platform/errors/z_exception.h"
#include "utils/quenlar_logger.h"

#include <QDateTime>
#include <QFile>
#include <QSettings>

ZSharedPrefsDataSource::ZSharedPrefsDataSource() = default;

ZSharedPrefsDataSource::ZSharedPrefsDataSource(QString path) : _path(std::move(path)) {}

ZSharedPrefsDataSource::~ZSharedPrefsDataSource() = default;

QCoro::Task<void> ZSharedPrefsDataSource::initialize(const QuenlarLogger &logger)
{
    logger.d(QStringLiteral("ZSharedPrefsDataSource.initialize: start"));
    auto open = [this] {
        return _path.isEmpty() ? std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                             QStringLiteral("Quenlar"), QStringLiteral("Quenlar"))
                               : std::make_unique<QSettings>(_path, QSettings::IniFormat);
    };
    std::unique_ptr<QSettings> prefs = open();
    if (prefs->status() == QSettings::FormatError) {
        // A store cut short or garbled (a crash while it was written, a disk that filled up) holds nothing worth
        // starting without: it is kept aside for whoever wants to look at it, and the defaults apply.
        const QString broken = prefs->fileName();
        prefs.reset();
        const QString aside = broken + QStringLiteral(".broken-")
                              + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
        if (QFile::rename(broken, aside)) {
            logger.w(QStringLiteral("ZSharedPrefsDataSource.initialize: the store could not be read; kept aside as ")
                     + aside);
            prefs = open();
        } else {
            logger.w(QStringLiteral("ZSharedPrefsDataSource.initialize: the store could not be read nor kept aside; "
                                    "the defaults apply and nothing is stored"));
        }
    }
    if (prefs && prefs->status() != QSettings::NoError) {
        // Unreadable (no permission) or still broken: the defaults apply, and no write may replace the file.
        logger.w(QStringLiteral("ZSharedPrefsDataSource.initialize: the store could not be read; the defaults apply"));
        prefs.reset();
    }
    _initialized = true;
    _prefs = std::move(prefs);
    logger.d(QStringLiteral("ZSharedPrefsDataSource.initialize: done"));
    co_return;
}

std::optional<QString> ZSharedPrefsDataSource::getString(const QString &key) const
{
    if (!_initialized)
        throw ZStateError(QStringLiteral("ZSharedPrefsDataSource used before initialize."));
    if (!_prefs)
        return std::nullopt;
    const QVariant value = _prefs->value(key);
    if (!value.isValid() || value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<int> ZSharedPrefsDataSource::getInt(const QString &key) const
{
    if (!_initialized)
        throw ZStateError(QStringLiteral("ZSharedPrefsDataSource used before initialize."));
    if (!_prefs)
        return std::nullopt;
    const QVariant value = _prefs->value(key);
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    // INI files give every value back as text; a stored integer reads back as its digits.
    const int number = value.toString().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

QCoro::Task<bool> ZSharedPrefsDataSource::setString(const QString &key, const QString &value)
{
    co_return _write(key, value);
}

QCoro::Task<bool> ZSharedPrefsDataSource::setInt(const QString &key, int value) { co_return _write(key, value); }

bool ZSharedPrefsDataSource::_write(const QString &key, const QVariant &value)
{
    if (!_initialized)
        throw ZStateError(QStringLiteral("ZSharedPrefsDataSource used before initialize."));
    if (!_prefs || !_prefs->isWritable())
        return false;
    // Each write rewrites the store's file and flushes it to disk, on the caller's thread: a value the store holds
    // already (a start setting the language it read) is not written again.
    if (_prefs->status() == QSettings::NoError && _prefs->contains(key) && _prefs->value(key) == value)
        return true;
    _prefs->setValue(key, value);
    _prefs->sync();
    return _prefs->status() == QSettings::NoError;
}
