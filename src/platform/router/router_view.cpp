/*
 * Keeps a set of widgets in step with the engine's stack. The stack's change signal and a width
 * that enters another band both lead to sync(), which drops widgets whose entries are gone, then
 * reuses, updates, takes over or builds the top page and raises it. Page records are matched by
 * entry id and shell records by route pointer, so a widget lasts as long as its record. Pages sit
 * either directly in the outer stack or in the host inside a shell's frame, and removed widgets
 * are deleted later from the event loop.
 */
#include "platform/router/router_view.h"

#include "platform/layout/text_input.h"
#include "platform/layout/width_watcher.h"
#include "platform/router/pushed_page.h"
#include "platform/router/router_error_page.h"

#include <QApplication>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

ZRouterView::ZRouterView(ZRouterEngine *engine, QWidget *parent)
    : QWidget(parent), _engine(engine), _stack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("routerView"));
    _stack->setObjectName(QStringLiteral("routerStack"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_stack);
    // Set before the first sync(), because pages are stamped with the band they were built in.
    _band = bandFor(width());
    // The view fills its window: its own width is the window's.
    new ZWidthWatcher(
        this, [this] { followWidth(); }, ZWidthWatcher::Measure::widget);
    connect(engine, &ZRouterEngine::stackChanged, this, &ZRouterView::sync);
    // The engine may have navigated before this view existed, and that signal will not come again.
    sync();
}

ZRouterView::~ZRouterView() = default;

QWidget *ZRouterView::currentPage() const
{
    if (!_engine || _engine->stack().empty())
        return nullptr;
    const quint64 top = _engine->stack().back().id;
    const auto it = std::find_if(_pages.begin(), _pages.end(), [top](const Page &page) { return page.id == top; });
    return it == _pages.end() ? nullptr : it->widget.data();
}

QWidget *ZRouterView::currentShell() const
{
    if (!_engine || _engine->stack().empty() || !_engine->stack().back().shell)
        return nullptr;
    const ZShellRoute *route = _engine->stack().back().shell;
    const auto it =
        std::find_if(_shells.begin(), _shells.end(), [route](const Shell &shell) { return shell.route == route; });
    return it == _shells.end() ? nullptr : it->widget.data();
}

// Resizing within a band leaves the pages alone; sync() runs again only when the band differs from
// the stored one.
void ZRouterView::followWidth()
{
    const int band = bandFor(width());
    if (band == _band)
        return;
    _band = band;
    sync();
}

int ZRouterView::bandFor(int width) const
{
    if (!_engine)
        return 0;
    const auto &breakpoints = _engine->config().breakpoints;
    // The band is the number of breakpoints reached, whatever their order: with 600 and 1000,
    // width 599 gives 0, 600 gives 1 and 1200 gives 2.
    return int(std::count_if(breakpoints.begin(), breakpoints.end(), [width](int point) { return width >= point; }));
}

void ZRouterView::sync()
{
    if (!_engine)
        return;
    const std::vector<ZRouterStackEntry> &entries = _engine->stack();
    const auto inStack = [&entries](quint64 id) {
        return std::any_of(entries.begin(), entries.end(), [id](const ZRouterStackEntry &e) { return e.id == id; });
    };
    // Pages that left the stack go first, then frames that frame nothing any more. The page shown until now waits
    // until the new top has a page: a route may take it over.
    std::optional<Page> left;
    for (auto it = _pages.begin(); it != _pages.end();) {
        // A record whose widget was destroyed elsewhere is dropped too, so the page is built anew
        // if it is on top.
        if (inStack(it->id) && it->widget) {
            ++it;
        } else {
            if (it->id == _shownId && it->widget)
                left = *it;
            else
                discard(it->widget);
            it = _pages.erase(it);
        }
    }
    // Runs on every way out, the early return for an empty stack included. A takeover empties
    // `left` first, which saves the widget from being discarded.
    const auto discardLeft = qScopeGuard([&left, this] {
        if (left)
            discard(left->widget);
    });
    for (auto it = _shells.begin(); it != _shells.end();) {
        const ZShellRoute *route = it->route;
        const bool used = std::any_of(entries.begin(), entries.end(),
                                      [route](const ZRouterStackEntry &e) { return e.shell == route; });
        if (used && it->widget && it->host) {
            ++it;
        } else {
            discard(it->widget);
            it = _shells.erase(it);
        }
    }
    if (entries.empty())
        return;

    const ZRouterStackEntry &top = entries.back();
    auto page = std::find_if(_pages.begin(), _pages.end(), [&top](const Page &p) { return p.id == top.id; });
    // Only the top page is checked. A page built in band 0 and covered while the view grows to
    // band 1 is rebuilt when it reaches the top again.
    if (page != _pages.end() && top.route && top.route->widthDependent && page->band != _band) {
        discard(page->widget);
        _pages.erase(page);
        page = _pages.end();
    }
    // The entry kept its id but its location changed, for example in the query. If the route's
    // update declines with false, the page is discarded and built again below; a route without an
    // update keeps the page as it is.
    if (page != _pages.end() && page->location != top.state.fullLocation && top.route && top.route->update) {
        ZRouterState state = top.state;
        state.hostWidth = width();
        if (top.route->update(page->widget, state)) {
            page->location = top.state.fullLocation;
        } else {
            discard(page->widget);
            _pages.erase(page);
            page = _pages.end();
        }
    }
    // Resolved before the takeover test, which compares the old page's parent with this shell's
    // host.
    Shell *shell = top.shell ? &shellFor(top) : nullptr;
    // A takeover reuses the outgoing widget under the new entry's id. It must already sit in the
    // right container, since it is not moved, and come from the same band, since it is not rebuilt
    // for the width.
    if (page == _pages.end() && left && left->widget && top.route && top.route->update && top.route->takesOverShownPage
        && left->band == _band
        && left->widget->parentWidget() == (shell ? static_cast<QWidget *>(shell->host) : _stack)) {
        ZRouterState state = top.state;
        state.hostWidth = width();
        if (top.route->update(left->widget, state)) {
            _pages.push_back(Page{top.id, left->widget, _band, top.state.fullLocation});
            page = _pages.end() - 1;
            left.reset();
        }
    }
    if (page == _pages.end()) {
        QWidget *widget = build(top);
        if (shell)
            shell->host->addWidget(widget);
        else
            _stack->addWidget(widget);
        _pages.push_back(Page{top.id, widget, _band, top.state.fullLocation});
        page = _pages.end() - 1;
    }
    if (shell) {
        shell->host->setCurrentWidget(page->widget);
        _stack->setCurrentWidget(shell->widget);
    } else {
        _stack->setCurrentWidget(page->widget);
    }
    // A page rebuilt for a new width keeps its id, so the focus is not moved again; a page taken
    // over has a new id and counts as newly shown.
    const bool newlyShown = page->id != _shownId;
    _shownId = page->id;
    if (newlyShown)
        focusFirstField(page->widget);
}

void ZRouterView::focusFirstField(QWidget *page)
{
    // Once the page is laid out and shown; a page that put the focus into a field of its own keeps it.
    QTimer::singleShot(0, page, [this, page] {
        // Another navigation may have run before the timer fired. The page is also the timer's
        // context, so the call is dropped if the page is destroyed first.
        if (page != currentPage() || !page->isVisible())
            return;
        const QWidget *focused = QApplication::focusWidget();
        if (focused && page->isAncestorOf(focused) && ZTextInput::is(focused))
            return;
        QWidget *next = page;
        // The focus chain is a ring through the whole window, so the walk ends back at the page,
        // and fields outside it are skipped.
        while ((next = next->nextInFocusChain()) != page) {
            if (page->isAncestorOf(next) && ZTextInput::is(next) && next->isVisible() && next->isEnabled()
                && (next->focusPolicy() & Qt::TabFocus)) {
                next->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    });
}

ZRouterView::Shell &ZRouterView::shellFor(const ZRouterStackEntry &entry)
{
    const auto it = std::find_if(_shells.begin(), _shells.end(),
                                 [&entry](const Shell &shell) { return shell.route == entry.shell; });
    if (it != _shells.end())
        return *it;
    // The frame is built with the state of whichever page needs it first; later pages of the same
    // shell route reuse it and do not pass their state to the builder.
    ZRouterState state = entry.state;
    state.hostWidth = width();
    auto *host = new QStackedWidget;
    host->setObjectName(QStringLiteral("routerShellHost"));
    QWidget *frame = entry.shell->builder(state, host);
    // Without a frame from the builder the host stands in for it. A host the builder did not place
    // gets the frame as parent, so both are deleted together.
    if (!frame)
        frame = host;
    else if (!host->parentWidget())
        host->setParent(frame);
    _stack->addWidget(frame);
    _shells.push_back(Shell{entry.shell, frame, host});
    return _shells.back();
}

QWidget *ZRouterView::build(const ZRouterStackEntry &entry)
{
    ZRouterState state = entry.state;
    state.hostWidth = width();
    QWidget *widget = nullptr;
    if (entry.pushed)
        widget = entry.pushed->builder(entry.id);
    else if (entry.route)
        widget = entry.route->builder(state);
    else if (_engine->config().errorBuilder)
        widget = _engine->config().errorBuilder(state);
    // Also catches a page or route builder that returned null. An error text already in the state
    // is kept; otherwise the message names the location, such as "No page was built for
    // /feedback".
    if (!widget) {
        if (state.error.isEmpty())
            state.error = QStringLiteral("No page was built for ") + state.fullLocation;
        widget = new ZRouterErrorPage(state, _engine);
    }
    return widget;
}

void ZRouterView::discard(QWidget *widget)
{
    if (!widget)
        return;
    // The page may be the sender of the navigation that removes it: delete it once control is back in the loop.
    widget->hide();
    // Taking the widget out of the stack leaves its parent in place, so it is still owned until
    // the deferred deletion runs.
    if (auto *stack = qobject_cast<QStackedWidget *>(widget->parentWidget()))
        stack->removeWidget(widget);
    widget->deleteLater();
}

#include "moc_router_view.cpp"
