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

std::shared_ptr<AppLinkNotifier> AppLinkNotifier::_aliveNotifier(const std::weak_ptr<ZNotifierBase> &weakSelf)
{
    auto self = std::static_pointer_cast<AppLinkNotifier>(weakSelf.lock());
    return self && self->isAlive() ? self : nullptr;
}

AppLinkNotifier::~AppLinkNotifier() { _cancel(); }

std::monostate AppLinkNotifier::build()
{
    std::weak_ptr<ZNotifierBase> weakSelf = weak_from_this();
    ref().onDispose([weakSelf] {
        if (auto self = std::static_pointer_cast<AppLinkNotifier>(weakSelf.lock()))
            self->_cancel();
    });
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
        fireAndForget(_handleInitialLink(weak_from_this(), _source), QStringLiteral("AppLinkNotifier initial link"));
        std::weak_ptr<ZNotifierBase> weakSelf = weak_from_this();
        _subscription =
            QObject::connect(_source.get(), &ZAppLinkSource::linkReceived, _source.get(), [weakSelf](const QUrl &link) {
                if (const auto self = _aliveNotifier(weakSelf))
                    self->handleIncomingLink(link);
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

QCoro::Task<void> AppLinkNotifier::_handleInitialLink(std::weak_ptr<ZNotifierBase> weakSelf,
                                                      std::shared_ptr<ZAppLinkSource> source)
{
    std::optional<QUrl> link;
    std::exception_ptr failure;
    try {
        link = co_await source->initialLink();
    } catch (...) {
        failure = std::current_exception();
    }
    const auto self = _aliveNotifier(weakSelf);
    if (!self)
        co_return;
    if (failure) {
        try {
            self->ref()
                .read(loggerProvider)
                ->e(QStringLiteral("Failed to handle initial app link (") + errorTypeName(failure)
                        + QStringLiteral(")"),
                    failure);
        } catch (...) {}
        co_return;
    }
    if (!link)
        co_return;
    // After the frame that is being drawn now.
    runOnNextTurn(source.get(), [weakSelf, url = *link] {
        if (const auto notifier = _aliveNotifier(weakSelf))
            notifier->handleIncomingLink(url);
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
        std::weak_ptr<ZNotifierBase> weakSelf = weak_from_this();
        _duplicateTimer = ref().container().scheduler().schedule(kDuplicateWindow, [weakSelf] {
            if (auto self = std::static_pointer_cast<AppLinkNotifier>(weakSelf.lock()))
                self->_lastRoute.reset();
        });
        const auto navigate = ref().read(appLinkNavigatorProvider);
        if (authCallbackCode(route)) {
            // A confirmation or sign-in link of the code flow may belong to another account than the signed-in
            // one: the owner sees whose it is before it signs in, then goes on to its route.
            logger->d(QStringLiteral("Navigating from app link to the sign-in confirmation for ") + logPath);
            navigate(linkSignInLocation(route));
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
