/*
 * Turns a link from outside into one route string and derives further values from such a route.
 * routeFromIncomingLink picks a rule by the link's scheme, and both rules end in withLeadingSlash,
 * so the result is never empty and begins with "/". The other functions take a route as text: one
 * shortens it for the log, one reads the sign-in code from its query, and one wraps it whole into
 * another location. No state is kept between calls.
 */
#include "features/app/domain/app_link_routes.h"

#include "platform/router/route_matcher.h"

#include <algorithm>
#include <optional>

namespace {

// An empty route becomes "/", and "?x=1" becomes "/?x=1".
QString withLeadingSlash(QString route)
{
    if (route.isEmpty())
        return QStringLiteral("/");
    if (!route.startsWith(QLatin1Char('/')))
        route.prepend(QLatin1Char('/'));
    return route;
}

// quenlar://feedback/abc -> /feedback/abc; quenlar:///verify-email?email=x -> /verify-email?email=x
QString routeFromCustomScheme(const QUrl &link)
{
    QString route;
    const QString host = link.host(QUrl::FullyEncoded);
    if (!host.isEmpty())
        route += host;
    const QString path = link.path(QUrl::FullyEncoded);
    if (!path.isEmpty() && path != QLatin1String("/"))
        route += path;
    const QString query = link.query(QUrl::FullyEncoded);
    if (!query.isEmpty())
        route += QLatin1Char('?') + query;
    const QString fragment = link.fragment(QUrl::FullyEncoded);
    if (!fragment.isEmpty())
        route += QLatin1Char('#') + fragment;
    return withLeadingSlash(route);
}

std::optional<QString> routeFromHashFragment(const QString &fragment)
{
    // Without a leading slash the fragment is not a route: "#top" makes the caller fall back to
    // the link's path and query, and "top" itself is dropped.
    if (fragment.startsWith(QLatin1Char('/')))
        return fragment;
    return std::nullopt;
}

// A web link names its route either in a hash fragment (https://host/#/feedback?x=1) or in its path.
QString routeFromWebUri(const QUrl &link)
{
    if (const auto fromFragment = routeFromHashFragment(link.fragment(QUrl::FullyEncoded)))
        return withLeadingSlash(*fromFragment);
    QString route = link.path(QUrl::FullyEncoded);
    const QString query = link.query(QUrl::FullyEncoded);
    if (!query.isEmpty())
        route += QLatin1Char('?') + query;
    return withLeadingSlash(route);
}

} // namespace

QString routeFromIncomingLink(const QUrl &link)
{
    if (link.scheme() == QLatin1String("quenlar"))
        return routeFromCustomScheme(link);
    return routeFromWebUri(link);
}

QString appLinkPathForLogging(const QString &route)
{
    qsizetype cut = route.size();
    // The earliest separator wins, whatever the order of the list: "/a%3Fcode=1#x" is cut at index
    // 2 and leaves "/a".
    for (const char *marker : {"?", "#", "%3f", "%23"}) {
        const qsizetype at = route.indexOf(QLatin1String(marker), 0, Qt::CaseInsensitive);
        if (at >= 0)
            cut = std::min(cut, at);
    }
    const QString path = route.left(cut);
    return path.isEmpty() ? QStringLiteral("/") : path;
}

std::optional<QString> authCallbackCode(const QString &route)
{
    // Read the query as the router reads it, so that the code is the value the page would see.
    const QString code = ZRouteMatcher::parse(route).query.value(QStringLiteral("code")).trimmed();
    if (code.isEmpty())
        return std::nullopt;
    return code;
}

QString linkSignInLocation(const QString &route)
{
    // The encoding also covers "/", "?", "&" and "=", so a route with several query values stays
    // one value: "/a?b=1" becomes "%2Fa%3Fb%3D1".
    return QStringLiteral("/link-sign-in?next=") + QString::fromLatin1(QUrl::toPercentEncoding(route));
}
