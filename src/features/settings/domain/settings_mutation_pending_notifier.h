#pragma once

#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"

#include <memory>
#include <set>

// True while a settings change is queued or running. Each settings session marks itself pending with its own
// owner token, so a session that ended with changes still counted does not hold the flag for the next one.
class SettingsMutationPendingNotifier : public ZNotifier<bool> {
public:
    bool build() override;
    void setOwnerPending(const std::shared_ptr<const void> &owner, bool pending);

private:
    std::set<std::shared_ptr<const void>> _owners;
};

extern const ZNotifierProvider<SettingsMutationPendingNotifier> settingsMutationPendingProvider;
