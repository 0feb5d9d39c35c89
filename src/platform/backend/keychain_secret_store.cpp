/*
 * Reads, writes and removes secrets by running one keychain job per call. Each operation sets up
 * its job, waits for it in runJob(), turns the outcome into a result and only then passes the job
 * to disposeJob(). That order matters, because the error and the data are read from the job
 * itself.
 */
#include "platform/backend/keychain_secret_store.h"

#include <qt6keychain/keychain.h>

#include <QCoroSignal>
#include <QPointer>

#include <memory>

namespace {

// Runs a started job to its end. The job is owned here (no auto-delete), so a time-out cannot leave a dangling
// pointer behind: the job is deleted later, when it finally finishes or with this coroutine's frame.
QCoro::Task<bool> runJob(QKeychain::Job *job, std::chrono::milliseconds timeout)
{
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    QPointer<QKeychain::Job> guard(job);
    job->start();
    // A time-out gives an empty optional here and does not stop the job, which may still finish
    // later.
    const auto finished = co_await qCoro(job, &QKeychain::Job::finished, timeout);
    co_return guard &&finished.has_value();
}

// An unfinished job has no error to quote yet, so a time-out gets a text of its own.
ZSecretReadResult failure(const QKeychain::Job *job, bool finished)
{
    if (!finished)
        return {ZSecretStoreStatus::unavailable, {}, QStringLiteral("The credential store did not answer in time")};
    return {ZSecretStoreStatus::unavailable,
            {},
            QStringLiteral("Credential store error %1: %2").arg(int(job->error())).arg(job->errorString())};
}

// Deletes the job once it is done with; a job still running is deleted when it finishes.
void disposeJob(QKeychain::Job *job, bool finished)
{
    if (finished) {
        // Not a plain delete: the coroutine may have been resumed from inside the job's own
        // signal, and the sender has to outlive that emission.
        job->deleteLater();
        return;
    }
    QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
}

} // namespace

ZKeychainSecretStore::ZKeychainSecretStore(QString service, std::chrono::milliseconds timeout)
    : _service(std::move(service)), _timeout(timeout)
{}

QCoro::Task<ZSecretReadResult> ZKeychainSecretStore::read(QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(_service);
    job->setKey(key);
    const bool finished = co_await runJob(job, _timeout);
    ZSecretReadResult result;
    // A missing entry is kept apart from a failure, so that callers can tell "nothing stored" from
    // "store not reachable".
    if (finished && job->error() == QKeychain::NoError)
        result = {ZSecretStoreStatus::ok, job->binaryData(), {}};
    else if (finished && job->error() == QKeychain::EntryNotFound)
        result = {ZSecretStoreStatus::notFound, {}, {}};
    else
        result = failure(job, finished);
    disposeJob(job, finished);
    co_return result;
}

QCoro::Task<ZSecretReadResult> ZKeychainSecretStore::write(QString key, QByteArray value)
{
    auto *job = new QKeychain::WritePasswordJob(_service);
    job->setKey(key);
    job->setBinaryData(value);
    const bool finished = co_await runJob(job, _timeout);
    ZSecretReadResult result;
    if (finished && job->error() == QKeychain::NoError)
        result = {ZSecretStoreStatus::ok, {}, {}};
    else
        result = failure(job, finished);
    disposeJob(job, finished);
    co_return result;
}

QCoro::Task<ZSecretReadResult> ZKeychainSecretStore::remove(QString key)
{
    auto *job = new QKeychain::DeletePasswordJob(_service);
    job->setKey(key);
    const bool finished = co_await runJob(job, _timeout);
    ZSecretReadResult result;
    // A missing entry counts as removed, so removing the same key twice gives ok both times.
    if (finished && (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound))
        result = {ZSecretStoreStatus::ok, {}, {}};
    else
        result = failure(job, finished);
    disposeJob(job, finished);
    co_return result;
}
