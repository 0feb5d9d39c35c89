#pragma once

#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

class QSettings;
class QuenlarLogger;

// The machine's local key-value preference store. Reads are served from memory once `initialize` has run;
// writes complete with whether the store accepted them (a refused write reports false, never true). A store file that
// cannot be parsed is renamed aside ("<file>.broken-<UTC time>") and a new one begins with the defaults; one that
// cannot be read at all serves the defaults and refuses every write. Neither fails the start.
class ZSharedPrefsDataSource {
public:
    // Uses the user's preference store of this program.
    ZSharedPrefsDataSource();
    // Uses an INI file at `path` (tests, portable set-ups).
    explicit ZSharedPrefsDataSource(QString path);
    ~ZSharedPrefsDataSource();

    QCoro::Task<void> initialize(const QuenlarLogger &logger);

    std::optional<QString> getString(const QString &key) const;
    std::optional<int> getInt(const QString &key) const;
    QCoro::Task<bool> setString(const QString &key, const QString &value);
    QCoro::Task<bool> setInt(const QString &key, int value);

private:
    bool _write(const QString &key, const QVariant &value);

    QString _path;
    // None when the store could not be read: the defaults are served and every write is refused.
    std::unique_ptr<QSettings> _prefs;
    bool _initialized = false;
};
