#pragma once

#include <QString>
#include <QStringList>

// Starts a checked installer and ends this program so that the installer can replace it.
class ZInstallerLauncher {
public:
    virtual ~ZInstallerLauncher();
    // False when the installer could not be started (the program then runs on).
    virtual bool launch(const QString &installerPath, const QStringList &arguments) = 0;
};
