#pragma once

#include "platform/router/route_matcher.h"
#include "platform/router/router_config.h"
#include "platform/router/router_stack_entry.h"

#include <QObject>
#include <QString>

#include <vector>

// The page stack of the application and the navigation on it. Works without widgets: ZRouterView shows it.
//
// go(location) replaces the stack with the chain of routes that matched the location (parents below, so Back
// leads to the parent page); push(location) adds the matched page on top; pop() removes the top page. Every go,
// push and start() first runs the redirect hook, also for a location that matches no route, and refresh() runs it
// for the current location, the error page's included. A location that matches no route (and is not redirected), a
// redirect loop and more redirects in a row than the limit show the error page.
class ZRouterEngine : public QObject {
    Q_OBJECT
public:
    explicit ZRouterEngine(ZRouterConfig config, QObject *parent = nullptr);

    const ZRouterConfig &config() const { return _config; }
    const std::vector<ZRouterStackEntry> &stack() const { return _stack; }
    // The top page's state; an empty state before the first navigation.
    ZRouterState currentState() const;
    QString currentLocation() const;
    bool canPop() const { return _stack.size() > 1; }
    // Whether `location` matches a route of the table (and so does not lead to the error page by itself).
    bool hasRoute(const QString &location) const;

public Q_SLOTS:
    // Navigates to the configured initial location.
    void start();
    void go(const QString &location);
    void push(const QString &location);
    // Removes the top page; does nothing (and returns false) when there is nothing below it.
    bool pop();
    // Runs the redirect hook again for the current location (connect the app's refresh signal here).
    void refresh();

Q_SIGNALS:
    // After every change of the stack, before locationChanged.
    void stackChanged();
    void locationChanged(const QString &location);

private:
    enum class Mode {
        Go,
        Push,
        Refresh
    };

    void navigate(const QString &location, Mode mode);
    std::vector<ZRouterStackEntry> entriesFor(const ZRouteMatcher::Location &location,
                                              const std::vector<ZRouteMatcher::Step> &chain, bool leafOnly);
    ZRouterStackEntry errorEntry(const ZRouteMatcher::Location &location, const QString &error);
    // What the redirect hook and the error page learn about a location without a route.
    static ZRouterState unmatchedState(const ZRouteMatcher::Location &location);
    ZRouterState leafState(const ZRouteMatcher::Location &location, const ZRouteMatcher::Step &leaf) const;
    void replaceStack(std::vector<ZRouterStackEntry> entries);
    void publish(const QString &previousLocation);

    ZRouterConfig _config;
    ZRouteMatcher _matcher;
    std::vector<ZRouterStackEntry> _stack;
    quint64 _nextId = 1;
};
