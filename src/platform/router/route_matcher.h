#pragma once

#include "platform/router/router_config.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Parses locations and matches them against a route tree.
class ZRouteMatcher {
public:
    struct Location {
        // Path and query as navigated to, without the fragment; always absolute, without a trailing slash
        // (except for "/").
        QString location;
        QString path;
        // Raw (still encoded) path segments.
        QStringList segments;
        QMap<QString, QString> query;
    };

    // One route of a matched chain, parents first.
    struct Step {
        const ZRoute *route = nullptr;
        const ZShellRoute *shell = nullptr;
        QString matchedLocation;
        QString fullPath;
        QMap<QString, QString> pathParameters;
    };

    explicit ZRouteMatcher(const std::vector<ZRouteNode> &routes);

    static Location parse(const QString &location);
    // Percent-decodes one path segment as UTF-8; "+" stays.
    static QString decodePathSegment(const QString &segment);
    // Decodes one query key or value: "+" is a space, then percent-decoding as UTF-8.
    static QString decodeQueryComponent(const QString &component);

    // The chain of routes that matches every segment, or none.
    std::optional<std::vector<Step>> match(const Location &location) const;

private:
    bool matchRoutes(const std::vector<ZRoute> &routes, const ZShellRoute *shell, const QStringList &segments,
                     qsizetype position, std::vector<Step> &chain) const;
    bool matchRoute(const ZRoute &route, const ZShellRoute *shell, const QStringList &segments, qsizetype position,
                    std::vector<Step> &chain) const;

    const std::vector<ZRouteNode> &_routes;
};
