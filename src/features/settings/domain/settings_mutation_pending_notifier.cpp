/*
 * Keeps the owners that have a change pending and publishes whether there is at least one.
 */
#include "features/settings/domain/settings_mutation_pending_notifier.h"

const ZNotifierProvider<SettingsMutationPendingNotifier> settingsMutationPendingProvider{
    QStringLiteral("settingsMutationPendingProvider")};

bool SettingsMutationPendingNotifier::build()
{
    _owners.clear();
    return false;
}

void SettingsMutationPendingNotifier::setOwnerPending(const std::shared_ptr<const void> &owner, bool pending)
{
    if (!isAlive())
        return;
    if (pending)
        _owners.insert(owner);
    else
        _owners.erase(owner);
    const bool next = !_owners.empty();
    // With two owners pending, releasing one leaves the flag true and sets no state.
    if (state() != next)
        setState(next);
}
