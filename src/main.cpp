#include "features/app/domain/app_link_notifier.h"
#include "platform/app/after_first_paint.h"
#include "platform/app/application.h"
#include "platform/async/fire_and_forget.h"
#include "platform/config/build_settings.h"
#include "platform/crash/crash_reporter.h"
#include "platform/links/app_link_source.h"
#include "platform/links/local_app_link_source.h"
#include "platform/links/single_instance_channel.h"
#include "startup/startup.h"
#include "utils/sentry_filter.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    ZApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quenlar"));
    QCoreApplication::setApplicationName(QStringLiteral("Quenlar"));
    QCoreApplication::setApplicationVersion(ZBuildSettings::appVersion());

    // A link opened while the console runs goes to the running instance, which follows it.
    const std::optional<QUrl> initialLink = ZAppLinkSource::linkFromArguments(QCoreApplication::arguments());
    const QString channelName = ZSingleInstanceChannel::defaultServerName();
    if (initialLink) {
        const auto delivery = ZSingleInstanceChannel::sendToRunningInstance(channelName, initialLink->toEncoded());
        if (delivery == ZSingleInstanceChannel::Delivery::taken)
            return 0;
        if (delivery == ZSingleInstanceChannel::Delivery::otherUser)
            std::fprintf(stderr,
                         "quenlar: the link channel %s is held by a process of another user; the link was not "
                         "handed over and opens in this window\n",
                         qPrintable(channelName));
    }
    // Listening loads the transport module, which the first window does not need: it starts once that has painted.
    ZSingleInstanceChannel channel(channelName);
    ZAfterFirstPaint::instance().defer(QStringLiteral("links: listen"), [&channel] {
        if (!channel.listen())
            std::fprintf(stderr, "quenlar: links from other starts are not received: %s\n",
                         qPrintable(channel.errorString()));
    });
    // A link handed over by another start is shown in this window: bring it to the front.
    QObject::connect(&channel, &ZSingleInstanceChannel::messageReceived, &app, [] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || window->parentWidget())
                continue;
            window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
            window->raise();
            window->activateWindow();
        }
    });

    // Crash reporting starts first; every event passes the filter before it is sent.
    ZCrashReporterOptions crash;
    crash.dsn = ZBuildSettings::crashDsn();
    crash.tracesSampleRate = 0.2;
    crash.diagnosticLevel = ZCrashDiagnosticLevel::error;
    crash.beforeSend = [](ZCrashEvent event) { return filterQuenlarSentryEvent(std::move(event)); };
    ZCrashReporter::instance().init(std::move(crash));

    ZStartupOptions options;
    options.overrides.push_back(
        appLinkSourceProvider.overrideWithValue(std::make_shared<ZLocalAppLinkSource>(initialLink, &channel)));
    fireAndForget(_runApp(std::move(options)), QStringLiteral("main: _runApp"));
    return QApplication::exec();
}
