#pragma once

#include "platform/async/scheduled_task.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider.h"

#include <QMetaObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class ZAppLinkSource;

// Follows the links the operating system hands to the program: the link it was started with (after the next
// frame) and every link that arrives while it runs, each turned into a route and handed to the router. The same
// route arriving again within kDuplicateWindow is followed once. A route that carries the code of an
// authentication callback (a link that signs in) goes to the page where the owner sees whose account it opens and
// chooses whether to sign in with it; nothing is signed in here. Has no state value.
class AppLinkNotifier : public ZNotifier<std::monostate> {
public:
    static constexpr std::chrono::milliseconds kDuplicateWindow{2000};

    ~AppLinkNotifier() override;
    std::monostate build() override;

    // Follows one link (also called by the source's stream). Failures are logged, never thrown.
    void handleIncomingLink(const QUrl &link);
    // Where the link the program was started with leads, once the source has handed it over (the desktop source
    // does so while this holder is built); none without such a link. The router starts there, so that no page is
    // built for a location that the link would replace at once; the link is still followed after the next frame.
    std::optional<QString> startLocation() const { return _startLocation; }

private:
    void _initialize();
    QCoro::Task<void> _handleInitialLink();
    void _cancel();

    std::shared_ptr<ZAppLinkSource> _source;
    QMetaObject::Connection _subscription;
    std::optional<QString> _lastRoute;
    std::optional<QString> _startLocation;
    ZScheduledTask _duplicateTimer;
};

// The platform's app-link source. Start-up overrides it with the source over the command line and the
// single-instance channel; the default knows the command line only.
extern const ZProvider<std::shared_ptr<ZAppLinkSource>> appLinkSourceProvider;
// Where a followed link's route goes: the router's go.
extern const ZProvider<std::function<void(const QString &)>> appLinkNavigatorProvider;
extern const ZNotifierProvider<AppLinkNotifier> appLinkProvider;
