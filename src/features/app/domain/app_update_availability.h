/*
 * Holds the installed build beside the latest published one, if known, and answers from the two
 * whether an update is on offer and whether the dashboard should announce it. The answers are
 * computed on each call from fields that are set once in the constructor.
 */
#pragma once

#include "features/app/domain/app_version_info.h"

#include <QString>

#include <optional>

// The offer of a newer published build over the installed one.
class AppUpdateAvailability {
public:
    AppUpdateAvailability(QString platform, QString installedVersion, qint64 installedBuildNumber,
                          std::optional<AppVersionInfo> latest)
        : _platform(std::move(platform)), _installedVersion(std::move(installedVersion)),
          _installedBuildNumber(installedBuildNumber), _latest(std::move(latest))
    {}

    const QString &platform() const { return _platform; }
    const QString &installedVersion() const { return _installedVersion; }
    qint64 installedBuildNumber() const { return _installedBuildNumber; }
    const std::optional<AppVersionInfo> &latest() const { return _latest; }

    // Without a known latest build the answer is false, so a failed lookup reads as "no update".
    bool isUpdateAvailable() const { return _latest && _latest->isNewerThan(_installedBuildNumber, _installedVersion); }
    // The desktop updater carries out updates on these platforms itself.
    bool usesDesktopAutoUpdater() const
    {
        return _platform == QLatin1String("macos") || _platform == QLatin1String("windows");
    }
    // With the platform "windows" or "macos" this is false even when a newer build exists.
    bool showsDashboardBanner() const { return isUpdateAvailable() && !usesDesktopAutoUpdater(); }

    bool operator==(const AppUpdateAvailability &) const = default;

private:
    QString _platform;
    QString _installedVersion;
    qint64 _installedBuildNumber = 0;
    std::optional<AppVersionInfo> _latest;
};
