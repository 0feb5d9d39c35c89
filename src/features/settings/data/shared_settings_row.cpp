#include "features/settings/data/shared_settings_row.h"

#include "features/settings/data/settings_repository.h"
#include "platform/async/completion.h"
#include "platform/async/fire_and_forget.h"
#include "providers/data_providers.h"

struct ZSharedSettingsRow::Read {
    QString userId;
    // The writes of the row begun when this read began.
    int writesBegun = 0;
    bool failed = false;
    ZCompletion<std::optional<UserSettings>> answer;
};

const ZProvider<std::shared_ptr<ZSharedSettingsRow>> sharedSettingsRowProvider{
    QStringLiteral("sharedSettingsRowProvider"),
    [](ZRef &ref) { return std::make_shared<ZSharedSettingsRow>(ref.watch(settingsRepositoryProvider)); },
    {.perUser = true}};

ZSharedSettingsRow::ZSharedSettingsRow(std::shared_ptr<ZSettingsRepository> repository)
    : _repository(std::move(repository))
{}

QCoro::Task<std::optional<UserSettings>> ZSharedSettingsRow::read(const QString &userId)
{
    const ZSettingsRepository::Writes writes = _repository->writes();
    const bool stands = _read && !_read->failed && _read->userId == userId && _read->writesBegun == writes.begun;
    if (stands)
        return _read->answer.isDone() ? _read->answer.wait() : _join(_repository, _read, userId);
    _read.reset();
    // A read begun while a write is under way may answer with the row before or after it: it stands for no other.
    if (writes.begun != writes.ended)
        return _repository->getUserSettings(userId);
    auto read = std::make_shared<Read>();
    read->userId = userId;
    read->writesBegun = writes.begun;
    _read = read;
    fireAndForget(_run(_repository, read), QStringLiteral("ZSharedSettingsRow.read"));
    return read->answer.wait();
}

QCoro::Task<void> ZSharedSettingsRow::_run(std::shared_ptr<ZSettingsRepository> repository, std::shared_ptr<Read> read)
{
    std::optional<UserSettings> row;
    std::exception_ptr failure;
    try {
        QCoro::Task<std::optional<UserSettings>> request = repository->getUserSettings(read->userId);
        row = co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        read->failed = true;
        read->answer.fail(failure);
        co_return;
    }
    read->answer.complete(std::move(row));
}

QCoro::Task<std::optional<UserSettings>> ZSharedSettingsRow::_join(std::shared_ptr<ZSettingsRepository> repository,
                                                                   std::shared_ptr<Read> read, QString userId)
{
    std::optional<UserSettings> row;
    bool failed = false;
    try {
        QCoro::Task<std::optional<UserSettings>> waiting = read->answer.wait();
        row = co_await std::move(waiting);
    } catch (...) {
        failed = true;
    }
    if (!failed)
        co_return row;
    // That read was asked for before this one (a retry may come because the cause of its failure is gone): its
    // failure is not this reader's, which asks the server itself.
    QCoro::Task<std::optional<UserSettings>> again = repository->getUserSettings(userId);
    co_return co_await std::move(again);
}
