#pragma once

#include "platform/updater/update_user_interface.h"

// The desktop updater's own windows: non-modal message boxes over the active window (no nested event loop), with
// the texts of the current locale.
class ZUpdateDialogs final : public ZUpdateUserInterface {
public:
    QCoro::Task<bool> confirmInstall(ZAppcastItem item, QString installedVersion) override;
    void showUpToDate(const QString &installedVersion) override;
    void showFailure(ZUpdateFailure failure) override;
};
