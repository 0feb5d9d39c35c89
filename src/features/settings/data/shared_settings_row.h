#pragma once

#include "features/settings/domain/user_settings.h"
#include "platform/state/provider.h"

#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

class ZSettingsRepository;

// The signed-in user's settings row read once for the holders that each load it when a session starts (the
// profile's language, the restaurant selection, the settings state): a read takes the answer of an earlier read of
// the same user's row, in flight or arrived, as long as that read began while no write of the row was under way and
// no write has begun since. A failed read is not kept: the next read asks the server again, and a reader that waited
// on it asks the server itself (the read began before that reader asked). Built afresh for every signed-in owner.
class ZSharedSettingsRow {
public:
    explicit ZSharedSettingsRow(std::shared_ptr<ZSettingsRepository> repository);

    // The user's row, or none when the user has none (ZSettingsRepository::getUserSettings).
    QCoro::Task<std::optional<UserSettings>> read(const QString &userId);

    struct Read;

private:
    static QCoro::Task<void> _run(std::shared_ptr<ZSettingsRepository> repository, std::shared_ptr<Read> read);
    // The answer of `read`, still in flight; when it fails, a read of this reader's own.
    static QCoro::Task<std::optional<UserSettings>> _join(std::shared_ptr<ZSettingsRepository> repository,
                                                          std::shared_ptr<Read> read, QString userId);

    std::shared_ptr<ZSettingsRepository> _repository;
    std::shared_ptr<Read> _read;
};

extern const ZProvider<std::shared_ptr<ZSharedSettingsRow>> sharedSettingsRowProvider;
