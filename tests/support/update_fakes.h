#pragma once

#include "platform/updater/installer_launcher.h"
#include "platform/updater/update_user_interface.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>

// Stand-ins for the desktop updater's windows and its installer hand-off that record what the updater did.
namespace test_support {

class RecordingUpdateUserInterface final : public ZUpdateUserInterface {
public:
    bool accept = true;
    QStringList offered; // display versions
    QList<ZUpdateFailure> failures;
    int upToDate = 0;
    QCoro::Task<bool> confirmInstall(ZAppcastItem item, QString) override
    {
        offered.append(item.displayVersion());
        co_return accept;
    }
    void showUpToDate(const QString &) override { ++upToDate; }
    void showFailure(ZUpdateFailure failure) override { failures.append(failure); }
};

class RecordingInstallerLauncher final : public ZInstallerLauncher {
public:
    QStringList started; // paths
    QList<QByteArray> startedBytes; // the file at each path when it was started
    QStringList arguments; // of the last start
    bool launch(const QString &path, const QStringList &args) override
    {
        started.append(path);
        QFile file(path);
        startedBytes.append(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        arguments = args;
        return true;
    }
};

} // namespace test_support
