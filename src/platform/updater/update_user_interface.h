#pragma once

#include "platform/updater/appcast_item.h"

#include <QCoroTask>
#include <QString>

// What the desktop updater shows the user.
class ZUpdateUserInterface {
public:
    virtual ~ZUpdateUserInterface();
    // Offers `item` over the installed version; true when the user wants it installed now.
    virtual QCoro::Task<bool> confirmInstall(ZAppcastItem item, QString installedVersion) = 0;
    // After a check the user asked for found nothing newer.
    virtual void showUpToDate(const QString &installedVersion) = 0;
    virtual void showFailure(const QString &message) = 0;
};
