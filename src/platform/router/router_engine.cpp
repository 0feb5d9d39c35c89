/*
 * Keeps the stack of pages behind navigation and signals its changes. Locations pass through
 * navigate(), which runs the redirect hook, matches the route tree and puts the resulting entries
 * on the stack; pushPage() adds a page without a route. Methods that change the stack note the old
 * location first and end in publish(), which emits the signals and then completes the pushed pages
 * that are gone. Pushed pages are held by both their stack entry and _pushedPages, so they outlive
 * the entry until completed.
 */
#include "platform/router/router_engine.h"

#include "platform/errors/z_exception.h"
#include "platform/router/pushed_page.h"

#include <QStringList>

#include <algorithm>

ZRouterEngine::ZRouterEngine(ZRouterConfig config, QObject *parent)
    : QObject(parent), _config(std::move(config)), _matcher(_config.routes)
{
    if (_config.redirectLimit < 0)
        throw ZArgumentError(QStringLiteral("redirectLimit"), QStringLiteral("Must not be negative."),
                             QString::number(_config.redirectLimit));
}

ZRouterEngine::~ZRouterEngine()
{
    // With an empty stack every page still registered counts as gone, so the call below completes
    // them all.
    _stack.clear();
    settleClosedPages();
}

ZRouterState ZRouterEngine::currentState() const { return _stack.empty() ? ZRouterState{} : _stack.back().state; }

QString ZRouterEngine::currentLocation() const { return _stack.empty() ? QString() : _stack.back().state.fullLocation; }

void ZRouterEngine::start() { navigate(_config.initialLocation, Mode::Go); }

void ZRouterEngine::go(const QString &location) { navigate(location, Mode::Go); }

void ZRouterEngine::push(const QString &location) { navigate(location, Mode::Push); }

bool ZRouterEngine::pop()
{
    if (!canPop())
        return false;
    const QString previous = currentLocation();
    _stack.pop_back();
    publish(previous);
    return true;
}

bool ZRouterEngine::back()
{
    if (!_stack.empty() && _stack.back().pushed && _stack.back().pushed->backHandler) {
        // A copy: the handler may close the page, which releases the page's own copy.
        const std::function<bool()> handler = _stack.back().pushed->backHandler;
        if (handler())
            return false;
    }
    return pop();
}

quint64 ZRouterEngine::pushPage(const QString &name, std::function<QWidget *(quint64 id)> builder)
{
    auto page = std::make_shared<ZPushedPage>();
    page->name = name;
    page->builder = std::move(builder);
    ZRouterStackEntry entry;
    entry.id = _nextId++;
    entry.pushed = page;
    if (!_stack.empty()) {
        // The page belongs where it was pushed from: same location, same shell.
        entry.state = _stack.back().state;
        entry.shell = _stack.back().shell;
    }
    entry.state.pageKey = QStringLiteral("page:%1:%2").arg(name).arg(entry.id);
    // The state copied from below may be that of an error page; its error must not mark the new
    // page as one.
    entry.state.error.clear();
    const quint64 id = entry.id;
    // Registered before publish(), so that a stackChanged listener can already reach the page by
    // id, for instance to set its back handler.
    _pushedPages.emplace(id, std::move(page));
    const QString previous = currentLocation();
    _stack.push_back(std::move(entry));
    publish(previous);
    return id;
}

bool ZRouterEngine::hasPage(quint64 id) const
{
    return std::any_of(_stack.begin(), _stack.end(),
                       [id](const ZRouterStackEntry &entry) { return entry.pushed && entry.id == id; });
}

// Pages above the closed one leave the stack with it and complete with an empty result, as only
// this page is given one.
bool ZRouterEngine::closePage(quint64 id, std::any result)
{
    const auto it = std::find_if(_stack.begin(), _stack.end(),
                                 [id](const ZRouterStackEntry &entry) { return entry.pushed && entry.id == id; });
    if (it == _stack.end())
        return false;
    it->pushed->result = std::move(result);
    const QString previous = currentLocation();
    _stack.erase(it, _stack.end());
    publish(previous);
    return true;
}

// Has to be called while the page is still registered: settling takes it out of the map, and its
// id then gives an empty result, as an unknown id does.
QCoro::Task<std::any> ZRouterEngine::pageResult(quint64 id) const
{
    const auto it = _pushedPages.find(id);
    if (it != _pushedPages.end())
        return it->second->closed.wait();
    ZCompletion<std::any> none;
    none.complete();
    return none.wait();
}

void ZRouterEngine::setBackHandler(quint64 id, std::function<bool()> handler)
{
    const auto it = _pushedPages.find(id);
    if (it != _pushedPages.end())
        it->second->backHandler = std::move(handler);
}

bool ZRouterEngine::hasRoute(const QString &location) const
{
    return _matcher.match(ZRouteMatcher::parse(location)).has_value();
}

void ZRouterEngine::refresh()
{
    if (_stack.empty())
        return;
    navigate(currentLocation(), Mode::Refresh);
}

// Works in three stages: follow the redirects to a final location, decide between a page and an
// error, then change the stack. A refresh ends after the first stage unless the hook redirected it
// or failed.
void ZRouterEngine::navigate(const QString &requested, Mode mode)
{
    ZRouteMatcher::Location location = ZRouteMatcher::parse(requested);
    std::optional<std::vector<ZRouteMatcher::Step>> chain = _matcher.match(location);
    QStringList visited{location.location};
    bool redirected = false;
    QString error;
    // The hook also decides on locations that match no route: signed out, any address leads to the sign-in page.
    while (_config.redirect) {
        const std::optional<QString> target =
            _config.redirect(chain ? leafState(location, chain->back()) : unmatchedState(location));
        if (!target)
            break;
        const ZRouteMatcher::Location next = ZRouteMatcher::parse(*target);
        // A redirect to the location under consideration lets it through, so a hook may keep
        // naming the sign-in page while that page is requested.
        if (next.location == location.location)
            break;
        visited.append(next.location);
        // The location just appended sits at the last index, so an earlier hit means a loop: "/a",
        // "/b", "/a" finds index 0, not 2.
        if (visited.indexOf(next.location) != visited.size() - 1) {
            error = QStringLiteral("Redirect loop detected: ") + visited.join(QStringLiteral(" => "));
            break;
        }
        // The first entry is the request itself. With a limit of 5, the fifth redirect gives 6 - 1
        // = 5 and passes; the sixth gives 6 and ends in the error, with `location` still at the
        // fifth target.
        if (visited.size() - 1 > _config.redirectLimit) {
            error = QStringLiteral("Too many redirects: ") + visited.join(QStringLiteral(" => "));
            break;
        }
        redirected = true;
        location = next;
        chain = _matcher.match(location);
    }
    if (mode == Mode::Refresh && !redirected && error.isEmpty())
        return;
    // A redirect replaces the stack, whatever the navigation asked for.
    const bool pushing = mode == Mode::Push && !redirected;
    if (error.isEmpty() && !chain)
        error = QStringLiteral("Page not found: ") + location.location;
    // A refresh that ends on an error page while one is shown keeps the one shown.
    if (mode == Mode::Refresh && !error.isEmpty() && _stack.back().isError())
        return;

    const QString previous = currentLocation();
    if (!error.isEmpty()) {
        ZRouterStackEntry entry = errorEntry(location, error);
        if (pushing)
            _stack.push_back(std::move(entry));
        else
            _stack = {std::move(entry)};
    } else if (pushing) {
        // Only the leaf is pushed, with a new id, so pushing the location already shown adds a
        // second page.
        for (ZRouterStackEntry &entry : entriesFor(location, *chain, true)) {
            entry.id = _nextId++;
            _stack.push_back(std::move(entry));
        }
    } else {
        replaceStack(entriesFor(location, *chain, false));
    }
    publish(previous);
}

// Leaves the ids to the caller. For "/shops/7?tab=2" on "/shops" with the child ":id", the full
// list is "/shops" and "/shops/7?tab=2": only the leaf carries the query. The chain must hold at
// least one step, or the leaf index would wrap around.
std::vector<ZRouterStackEntry> ZRouterEngine::entriesFor(const ZRouteMatcher::Location &location,
                                                         const std::vector<ZRouteMatcher::Step> &chain, bool leafOnly)
{
    std::vector<ZRouterStackEntry> entries;
    for (std::size_t i = leafOnly ? chain.size() - 1 : 0; i < chain.size(); ++i) {
        const ZRouteMatcher::Step &step = chain[i];
        ZRouterStackEntry entry;
        entry.route = step.route;
        entry.shell = step.shell;
        if (i + 1 == chain.size()) {
            entry.state = leafState(location, step);
        } else {
            entry.state.fullLocation = step.matchedLocation;
            entry.state.matchedLocation = step.matchedLocation;
            entry.state.fullPath = step.fullPath;
            entry.state.pathParameters = step.pathParameters;
            entry.state.pageKey = step.matchedLocation;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// For "/shops/:id" at "/shops/7?tab=2" the page key is the whole location without `update`,
// "/shops/7" with it, and "/shops/:id" when path parameters update too. replaceStack() keeps a
// page only under an equal key.
ZRouterState ZRouterEngine::leafState(const ZRouteMatcher::Location &location, const ZRouteMatcher::Step &leaf) const
{
    ZRouterState state;
    state.fullLocation = location.location;
    state.matchedLocation = leaf.matchedLocation;
    state.fullPath = leaf.fullPath;
    state.pathParameters = leaf.pathParameters;
    state.queryParameters = location.query;
    // The query is part of the page's identity, unless the route's page can show another query in place; the path
    // parameters are too, unless it can show those in place as well.
    if (leaf.route && leaf.route->update)
        state.pageKey = leaf.route->updatesPathParameters ? leaf.fullPath : leaf.matchedLocation;
    else
        state.pageKey = location.location;
    return state;
}

ZRouterState ZRouterEngine::unmatchedState(const ZRouteMatcher::Location &location)
{
    ZRouterState state;
    state.fullLocation = location.location;
    state.matchedLocation = location.path;
    state.queryParameters = location.query;
    state.pageKey = location.location;
    return state;
}

ZRouterStackEntry ZRouterEngine::errorEntry(const ZRouteMatcher::Location &location, const QString &error)
{
    ZRouterStackEntry entry;
    entry.id = _nextId++;
    entry.state = unmatchedState(location);
    entry.state.pageKey = QStringLiteral("error:") + location.location;
    entry.state.error = error;
    return entry;
}

void ZRouterEngine::replaceStack(std::vector<ZRouterStackEntry> entries)
{
    // Pages that stay at the same depth with the same route and key keep their id, and so their widget.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ZRouterStackEntry &entry = entries[i];
        // The last condition asks that the page below was kept too, so everything above the first
        // difference is new. With id 1 for "/shops" and 2 for "/shops/7", going to "/shops/8"
        // keeps 1 and gives the leaf a new id, unless its route updates path parameters in place.
        const bool kept = i < _stack.size() && _stack[i].route == entry.route && _stack[i].shell == entry.shell
                          && _stack[i].state.pageKey == entry.state.pageKey
                          && (i == 0 || entries[i - 1].id == _stack[i - 1].id);
        entry.id = kept ? _stack[i].id : _nextId++;
    }
    _stack = std::move(entries);
}

void ZRouterEngine::publish(const QString &previousLocation)
{
    // Emitted last, so that a listener that navigates finds a consistent stack.
    Q_EMIT stackChanged();
    if (currentLocation() != previousLocation)
        Q_EMIT locationChanged(currentLocation());
    // Comes after the signals, so that listeners know of the change before a waiting caller
    // resumes.
    settleClosedPages();
}

void ZRouterEngine::settleClosedPages()
{
    // Collected first: a caller resumed by its result may navigate again, which settles anew.
    std::vector<std::shared_ptr<ZPushedPage>> closed;
    for (auto it = _pushedPages.begin(); it != _pushedPages.end();) {
        if (hasPage(it->first)) {
            ++it;
        } else {
            // Out of the map before any caller resumes, so a nested call cannot complete the page
            // a second time.
            closed.push_back(std::move(it->second));
            it = _pushedPages.erase(it);
        }
    }
    for (const std::shared_ptr<ZPushedPage> &page : closed) {
        page->backHandler = nullptr;
        page->closed.complete(page->result);
    }
}

#include "moc_router_engine.cpp"
