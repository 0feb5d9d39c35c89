/*
 * Hands over to the installer and shuts this program down only once that has started.
 */
#include "platform/updater/process_installer_launcher.h"

#include <QCoreApplication>
#include <QProcess>

bool ZProcessInstallerLauncher::launch(const QString &installerPath, const QStringList &arguments)
{
    if (!QProcess::startDetached(installerPath, arguments))
        return false;
    // quit() only asks the event loop to end, so the result still reaches the caller.
    QCoreApplication::quit();
    return true;
}
