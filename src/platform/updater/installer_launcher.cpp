/*
 * Defines the launcher interface's destructor out of line, apart from any concrete launcher.
 */
#include "platform/updater/installer_launcher.h"

ZInstallerLauncher::~ZInstallerLauncher() = default;
