#pragma once

#include "platform/router/route_matcher.h"
#include "platform/router/router_config.h"
#include "platform/router/router_stack_entry.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <vector>

struct ZPushedPage;
class QWidget;

// The page stack of the application and the navigation on it. Works without widgets: ZRouterView shows it.
//
// go(location) replaces the stack with the chain of routes that matched the location (parents below, so Back
// leads to the parent page); push(location) adds the matched page on top; pop() removes the top page. Every go,
// push and start() first runs the redirect hook, also for a location that matches no route, and refresh() runs it
// for the current location, the error page's included. A location that matches no route (and is not redirected), a
// redirect loop and more redirects in a row than the limit show the error page.
//
// pushPage(name, builder) puts a page that no route builds on top (inside the shell of the page below it, at that
// page's location) and pageResult(id) awaits what it closes with: closePage(id, value) gives the value; pop, back,
// go, a redirect or the engine's end give an empty result. Results are delivered after the stack has changed and
// its signals have gone out, without an event loop of their own (see ZPageHandle for the typed form).
class ZRouterEngine : public QObject {
    Q_OBJECT
public:
    explicit ZRouterEngine(ZRouterConfig config, QObject *parent = nullptr);
    // Pages still pushed then close without a result.
    ~ZRouterEngine() override;

    const ZRouterConfig &config() const { return _config; }
    const std::vector<ZRouterStackEntry> &stack() const { return _stack; }
    // The top page's state; an empty state before the first navigation.
    ZRouterState currentState() const;
    QString currentLocation() const;
    bool canPop() const { return _stack.size() > 1; }
    // Whether `location` matches a route of the table (and so does not lead to the error page by itself).
    bool hasRoute(const QString &location) const;

    // Pushes a page built by `builder` (when it reaches the top of a view) and returns its id. `name` is only
    // for the page key ("page:<name>:<id>").
    quint64 pushPage(const QString &name, std::function<QWidget *(quint64 id)> builder);
    // Whether the pushed page `id` is still on the stack.
    bool hasPage(quint64 id) const;
    // Removes the pushed page `id` and every page above it; the page closes with `result`. False (and nothing
    // happens) when the page is no longer on the stack.
    bool closePage(quint64 id, std::any result = {});
    // The result of the pushed page `id` once it has left the stack; an empty result at once for an id that is
    // not on the stack.
    QCoro::Task<std::any> pageResult(quint64 id) const;
    // `handler` is asked on back() while the pushed page `id` is on top; true keeps the page.
    void setBackHandler(quint64 id, std::function<bool()> handler);

public Q_SLOTS:
    // Navigates to the configured initial location.
    void start();
    void go(const QString &location);
    void push(const QString &location);
    // Removes the top page; does nothing (and returns false) when there is nothing below it.
    bool pop();
    // A back request (the back arrow or key): the top pushed page may handle it itself; otherwise pop(). True
    // when the stack changed.
    bool back();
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
    // Delivers the results of pushed pages that are no longer on the stack.
    void settleClosedPages();

    ZRouterConfig _config;
    ZRouteMatcher _matcher;
    std::vector<ZRouterStackEntry> _stack;
    quint64 _nextId = 1;
    // Pushed pages whose result is not delivered yet, by id.
    std::map<quint64, std::shared_ptr<ZPushedPage>> _pushedPages;
};
