#pragma once

#include "platform/updater/appcast_item.h"

#include <QCoroTask>
#include <QString>

// Why an update did not happen, as the user is told (the log gets the details).
enum class ZUpdateFailure {
    unavailable, // the feed or the installer could not be loaded or read, or the updater is not set up
    unverified, // refused: not over https, not signed, signed by another key, or not of the published size
    notStarted, // the checked installer could not be saved or started
};

// What the desktop updater shows the user.
class ZUpdateUserInterface {
public:
    virtual ~ZUpdateUserInterface();
    // Offers `item` over the installed version; true when the user wants it installed now.
    virtual QCoro::Task<bool> confirmInstall(ZAppcastItem item, QString installedVersion) = 0;
    // After a check the user asked for found nothing newer.
    virtual void showUpToDate(const QString &installedVersion) = 0;
    virtual void showFailure(ZUpdateFailure failure) = 0;
};
