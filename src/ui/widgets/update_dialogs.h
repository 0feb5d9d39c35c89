#pragma once

#include "platform/updater/update_user_interface.h"

// The desktop updater's own windows: the design's dialogs (ZConfirmDialog), window-modal over the active window
// without a nested event loop, with the texts of the current locale.
class ZUpdateDialogs final : public ZUpdateUserInterface {
public:
    QCoro::Task<bool> confirmInstall(ZAppcastItem item, QString installedVersion) override;
    void showUpToDate(const QString &installedVersion) override;
    void showFailure(ZUpdateFailure failure) override;
};
