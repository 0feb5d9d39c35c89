#pragma once

#include "platform/updater/installer_launcher.h"

// Starts the installer as a detached process, then asks the application to quit.
class ZProcessInstallerLauncher final : public ZInstallerLauncher {
public:
    bool launch(const QString &installerPath, const QStringList &arguments) override;
};
