#pragma once

#include "platform/router/router_engine.h"

#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <any>
#include <functional>
#include <optional>
#include <utility>

// A pushed page's hold on its own place in the router: it closes the page with a result of type T or without one,
// and may take back requests while it is on top. Copies refer to the same page; a default handle refers to none.
template <typename T>
class ZPageHandle {
public:
    ZPageHandle() = default;
    ZPageHandle(ZRouterEngine *router, quint64 id) : _router(router), _id(id) {}

    // Whether the page is still on the stack.
    bool isOpen() const { return _router && _router->hasPage(_id); }
    // Closes the page (and any page above it) with `result`; false when it was closed already.
    bool close(T result) const { return _router && _router->closePage(_id, std::any(std::move(result))); }
    // Closes the page without a result.
    bool dismiss() const { return _router && _router->closePage(_id); }
    // A back request on the router: the page's back handler decides first.
    bool back() const { return isOpen() && _router->back(); }
    void setBackHandler(std::function<bool()> handler) const
    {
        if (_router)
            _router->setBackHandler(_id, std::move(handler));
    }
    quint64 id() const { return _id; }

private:
    QPointer<ZRouterEngine> _router;
    quint64 _id = 0;
};

// Pushes the page that `builder` makes (given the page's handle) and awaits its result: the value it closed with,
// or none when it left the stack any other way. The caller is resumed once the stack has changed; no event loop
// runs inside. Only the result is touched after the wait, so the router may be gone by then.
template <typename T, typename Builder>
QCoro::Task<std::optional<T>> pushPageForResult(ZRouterEngine &router, QString name, Builder builder)
{
    ZRouterEngine *engine = &router;
    const quint64 id =
        engine->pushPage(name, [engine, builder = std::move(builder)](quint64 pageId) mutable -> QWidget * {
            return builder(ZPageHandle<T>(engine, pageId));
        });
    QCoro::Task<std::any> result = engine->pageResult(id);
    std::any value = co_await std::move(result);
    if (!value.has_value())
        co_return std::nullopt;
    std::optional<T> typed(std::any_cast<T>(std::move(value)));
    co_return typed;
}
