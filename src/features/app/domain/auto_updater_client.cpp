/*
 * Passes the feed address, the check interval and check requests on to the shared desktop updater,
 * after validating the address.
 */
#include "features/app/domain/auto_updater_client.h"

#include "platform/errors/z_exception.h"
#include "platform/updater/desktop_updater.h"

#include <QUrl>

AutoUpdaterClient::AutoUpdaterClient(std::shared_ptr<ZDesktopUpdater> updater) : _updater(std::move(updater)) {}

QCoro::Task<void> AutoUpdaterClient::setFeedURL(QString feedUrl)
{
    // Strict parsing rejects malformed text instead of repairing it. An empty text is invalid too,
    // and the error reaches whoever awaits the task.
    const QUrl url(feedUrl, QUrl::StrictMode);
    if (!url.isValid())
        throw ZArgumentError(QStringLiteral("feedUrl"), QStringLiteral("Must be a valid URL."), feedUrl);
    _updater->setFeedUrl(url);
    co_return;
}

QCoro::Task<void> AutoUpdaterClient::setScheduledCheckInterval(std::chrono::seconds interval)
{
    _updater->setScheduledCheckInterval(interval);
    co_return;
}

QCoro::Task<void> AutoUpdaterClient::checkForUpdates()
{
    // This copy keeps the updater alive across the suspension, even if the client is destroyed
    // meanwhile.
    const std::shared_ptr<ZDesktopUpdater> updater = _updater;
    co_await updater->checkForUpdates(false);
}
