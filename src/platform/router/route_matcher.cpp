/*
 * Turns a location into raw path segments and decoded query values, then walks the route tree
 * depth first for a chain of routes that consumes every segment. The constructor checks the tree
 * once, so matching can rely on its path rules. Segments are split while still encoded and decoded
 * one at a time during matching, so an encoded slash does not split a segment. The matcher refers
 * to the caller's routes and its steps point into them, so the routes must outlive both and stay
 * unchanged.
 */
#include "platform/router/route_matcher.h"

#include "platform/errors/z_exception.h"

#include <QUrl>

namespace {

// Skipping empty parts gives "/" no segments, so a top-level "/" matches without consuming
// anything and leaves the whole path to its children.
QStringList patternSegments(const QString &path) { return path.split(QLatin1Char('/'), Qt::SkipEmptyParts); }

QString joinPath(const QString &parent, const QStringList &segments)
{
    // A root parent adds nothing, so "/" and "feedback" join to "/feedback" rather than
    // "//feedback".
    QString joined = parent == QLatin1String("/") ? QString() : parent;
    for (const QString &segment : segments)
        joined += QLatin1Char('/') + segment;
    return joined.isEmpty() ? QStringLiteral("/") : joined;
}

void checkRoutes(const std::vector<ZRoute> &routes, bool topLevel)
{
    for (const ZRoute &route : routes) {
        if (!route.builder)
            throw ZArgumentError(QStringLiteral("builder"), QStringLiteral("Every route needs a builder."), route.path);
        if (topLevel != route.path.startsWith(QLatin1Char('/')))
            throw ZArgumentError(QStringLiteral("path"),
                                 topLevel ? QStringLiteral("Top-level paths start with \"/\".")
                                          : QStringLiteral("Child paths are relative."),
                                 route.path);
        if (!topLevel && patternSegments(route.path).isEmpty())
            throw ZArgumentError(QStringLiteral("path"), QStringLiteral("Child paths must not be empty."), route.path);
        checkRoutes(route.children, false);
    }
}

} // namespace

ZRouteMatcher::ZRouteMatcher(const std::vector<ZRouteNode> &routes) : _routes(routes)
{
    for (const ZRouteNode &node : routes) {
        if (const auto *route = std::get_if<ZRoute>(&node)) {
            checkRoutes({*route}, true);
        } else {
            const auto &shell = std::get<ZShellRoute>(node);
            if (!shell.builder)
                throw ZArgumentError(QStringLiteral("builder"), QStringLiteral("A shell route needs a builder."));
            checkRoutes(shell.routes, true);
        }
    }
}

ZRouteMatcher::Location ZRouteMatcher::parse(const QString &input)
{
    Location result;
    QString text = input.trimmed();
    // The fragment goes first, so a "?" behind the "#" does not start a query.
    if (const qsizetype hash = text.indexOf(QLatin1Char('#')); hash >= 0)
        text.truncate(hash);
    QString rawQuery;
    if (const qsizetype question = text.indexOf(QLatin1Char('?')); question >= 0) {
        rawQuery = text.mid(question + 1);
        text.truncate(question);
    }
    if (!text.startsWith(QLatin1Char('/')))
        text.prepend(QLatin1Char('/'));
    while (text.size() > 1 && text.endsWith(QLatin1Char('/')))
        text.chop(1);

    result.path = text;
    // Empty segments ("//") are kept so that such a path matches nothing.
    result.segments = text.mid(1).split(QLatin1Char('/'));
    // The root path splits into one empty string; without this it would count as an empty segment
    // and not match "/".
    if (result.segments == QStringList{QString()})
        result.segments.clear();
    for (const QString &pair : rawQuery.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        const QString key = decodeQueryComponent(equals < 0 ? pair : pair.left(equals));
        if (key.isEmpty())
            continue;
        // A repeated key keeps its last value: "a=1&a=2" gives 2. Only the first "=" separates, so
        // "a=b=c" gives "b=c".
        result.query.insert(key, equals < 0 ? QString() : decodeQueryComponent(pair.mid(equals + 1)));
    }
    result.location = rawQuery.isEmpty() ? text : text + QLatin1Char('?') + rawQuery;
    return result;
}

QString ZRouteMatcher::decodePathSegment(const QString &segment) { return QUrl::fromPercentEncoding(segment.toUtf8()); }

QString ZRouteMatcher::decodeQueryComponent(const QString &component)
{
    QByteArray bytes = component.toUtf8();
    // Done before the percent-decoding, so that an encoded plus ("%2B") remains a plus.
    bytes.replace('+', ' ');
    return QUrl::fromPercentEncoding(bytes);
}

std::optional<std::vector<ZRouteMatcher::Step>> ZRouteMatcher::match(const Location &location) const
{
    for (const ZRouteNode &node : _routes) {
        std::vector<Step> chain;
        const auto *shell = std::get_if<ZShellRoute>(&node);
        const bool matched = shell ? matchRoutes(shell->routes, shell, location.segments, 0, chain)
                                   : matchRoute(std::get<ZRoute>(node), nullptr, location.segments, 0, chain);
        if (matched)
            return chain;
    }
    return std::nullopt;
}

bool ZRouteMatcher::matchRoutes(const std::vector<ZRoute> &routes, const ZShellRoute *shell,
                                const QStringList &segments, qsizetype position, std::vector<Step> &chain) const
{
    for (const ZRoute &route : routes) {
        if (matchRoute(route, shell, segments, position, chain))
            return true;
    }
    return false;
}

// Matches the route at `position`, then its children on what remains, and leaves the chain as it
// found it when that fails. For "/shops/a%20b" on "/shops" with the child ":id", the child's step
// has the location "/shops/a%20b", the full path "/shops/:id" and the parameter id "a b".
bool ZRouteMatcher::matchRoute(const ZRoute &route, const ZShellRoute *shell, const QStringList &segments,
                               qsizetype position, std::vector<Step> &chain) const
{
    const QStringList pattern = patternSegments(route.path);
    if (position + pattern.size() > segments.size())
        return false;
    // Points into the chain, so it must not be used after the push below, which may move the
    // steps.
    const Step *parent = chain.empty() ? nullptr : &chain.back();
    Step step{&route, shell, {}, {}, parent ? parent->pathParameters : QMap<QString, QString>{}};
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QString &raw = segments.at(position + i);
        if (raw.isEmpty())
            return false;
        if (pattern.at(i).startsWith(QLatin1Char(':')))
            step.pathParameters.insert(pattern.at(i).mid(1), decodePathSegment(raw));
        else if (decodePathSegment(raw) != pattern.at(i))
            return false;
    }
    // Top-level routes carry their full path; children add theirs to the parent's.
    step.matchedLocation =
        joinPath(parent ? parent->matchedLocation : QStringLiteral("/"), segments.mid(position, pattern.size()));
    step.fullPath = joinPath(parent ? parent->fullPath : QStringLiteral("/"), pattern);
    chain.push_back(step);
    const qsizetype next = position + pattern.size();
    // A route with children also matches on its own when the segments run out here; otherwise a
    // child has to take the rest.
    if (next == segments.size() || matchRoutes(route.children, shell, segments, next, chain))
        return true;
    // Undone so that the next sibling does not take this route for its parent.
    chain.pop_back();
    return false;
}
