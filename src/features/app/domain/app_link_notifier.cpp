#include "features/app/domain/app_link_notifier.h"

#include "data/supabase/supabase_data_source.h"
#include "features/app/domain/app_link_routes.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/next_turn.h"
#include "platform/backend/auth_client.h"
#include "platform/errors/z_exception.h"
#include "platform/links/app_link_source.h"
#include "platform/links/local_app_link_source.h"
#include "providers/data_providers.h"
#include "utils/quenlar_logger.h"

#include <QCoreApplication>

const ZProvider<std::shared_ptr<ZAppLinkSource>> appLinkSourceProvider{
    QStringLiteral("appLinkSourceProvider"), [](ZRef &) -> std::shared_ptr<ZAppLinkSource> {
        return std::make_shared<ZLocalAppLinkSource>(ZAppLinkSource::linkFromArguments(QCoreApplication::arguments()),
                                                     nullptr);
    }};

const ZProvider<std::function<void(const QString &)>> appLinkNavigatorProvider =
    ZProvider<std::function<void(const QString &)>>::mustBeOverridden(QStringLiteral("appLinkNavigatorProvider"));

const ZNotifierProvider<AppLinkNotifier> appLinkProvider{QStringLiteral("appLinkProvider")};

namespace {

// Where a followed route goes: a route that carries the code of an authentication callback first waits on the page
// where the owner chooses whether to sign in with it.
QString locationOfRoute(const QString &route) { return authCallbackCode(route) ? linkSignInLocation(route) : route; }

} // namespace

AppLinkNotifier::~AppLinkNotifier() { _cancel(); }

std::monostate AppLinkNotifier::build()
{
    // The build's disposers run while the container still holds this instance.
    ref().onDispose([this] { _cancel(); });
    _initialize();
    return {};
}

void AppLinkNotifier::_cancel()
{
    QObject::disconnect(_subscription);
    _duplicateTimer.cancel();
}

void AppLinkNotifier::_initialize()
{
    try {
        _source = ref().read(appLinkSourceProvider);
        if (!_source)
            throw ZStateError(QStringLiteral("No app-link source"));
        fireAndForget(_handleInitialLink(), QStringLiteral("AppLinkNotifier initial link"));
        // Closed by _cancel(), at the latest in the destructor.
        _subscription =
            QObject::connect(_source.get(), &ZAppLinkSource::linkReceived, _source.get(), [this](const QUrl &link) {
                if (const ZOwnerGuard alive = keepAlive())
                    handleIncomingLink(link);
            });
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        try {
            const auto logger = ref().read(loggerProvider);
            logger->d(QStringLiteral("App links are not available: ") + errorText(error));
            logger->e(QStringLiteral("Failed to initialize app link source (") + errorTypeName(error)
                          + QStringLiteral(")"),
                      error);
        } catch (...) {
            // Without a logger there is nobody to tell; the program runs on without app links.
        }
    }
}

QCoro::Task<void> AppLinkNotifier::_handleInitialLink()
{
    const ZOwnerGuard alive = keepAlive();
    const std::shared_ptr<ZAppLinkSource> source = _source;
    std::optional<QUrl> link;
    std::exception_ptr failure;
    try {
        link = co_await source->initialLink();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    if (failure) {
        try {
            ref()
                .read(loggerProvider)
                ->e(QStringLiteral("Failed to handle initial app link (") + errorTypeName(failure)
                        + QStringLiteral(")"),
                    failure);
        } catch (...) {}
        co_return;
    }
    if (!link)
        co_return;
    try {
        _startLocation = locationOfRoute(routeFromIncomingLink(*link));
    } catch (...) {
        // Followed below, where a failure is logged.
    }
    // After the frame that is being drawn now.
    runOnNextTurn(source.get(), [alive, this, url = *link] {
        if (alive)
            handleIncomingLink(url);
    });
}

void AppLinkNotifier::handleIncomingLink(const QUrl &link)
{
    std::shared_ptr<QuenlarLogger> logger;
    try {
        logger = ref().read(loggerProvider);
        const QString route = routeFromIncomingLink(link);
        const QString logPath = appLinkPathForLogging(route);
        if (_lastRoute && *_lastRoute == route) {
            logger->d(QStringLiteral("Skipping duplicate app link: ") + logPath);
            return;
        }
        _lastRoute = route;
        _duplicateTimer.cancel();
        // Cancelled by _cancel(), at the latest in the destructor.
        _duplicateTimer = ref().container().scheduler().schedule(kDuplicateWindow, [this] { _lastRoute.reset(); });
        const auto navigate = ref().read(appLinkNavigatorProvider);
        const QString location = locationOfRoute(route);
        if (location != route) {
            // A confirmation or sign-in link of the code flow may belong to another account than the signed-in
            // one: the owner sees whose it is before it signs in, then goes on to its route.
            logger->d(QStringLiteral("Navigating from app link to the sign-in confirmation for ") + logPath);
            navigate(location);
            return;
        }
        logger->d(QStringLiteral("Navigating from app link to ") + logPath);
        navigate(route);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (logger)
            logger->e(QStringLiteral("Failed to handle app link (") + errorTypeName(error) + QStringLiteral(")"),
                      error);
    }
}
