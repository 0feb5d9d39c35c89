#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// How a link handed to the program becomes a route of the router. The link's parts are read as the URI parser
// gives them: scheme and host in lower case, path, query and fragment percent-encoded.

// A "quenlar:" link through the custom-scheme rule, every other link through the web rule.
QString routeFromIncomingLink(const QUrl &link);

// The route without its query and fragment (also when their separators are percent-encoded): the only form of a
// route that may be logged, since tokens travel in link queries.
QString appLinkPathForLogging(const QString &route);

// The one-time code of an authentication callback: the "code" query value of a route that a confirmation or
// sign-in link of the backend's code flow leads to ("/verify-email?tryApp=true&code=..."). None when the route's
// query carries no non-empty "code".
std::optional<QString> authCallbackCode(const QString &route);

// Where a route that carries such a code waits for the owner before it signs in: "/link-sign-in" with the route,
// percent-encoded, as its "next" query value.
QString linkSignInLocation(const QString &route);
