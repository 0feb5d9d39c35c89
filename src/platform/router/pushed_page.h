#pragma once

#include "platform/async/completion.h"

#include <QString>

#include <any>
#include <functional>

class QWidget;

// A page that no route builds: pushed above the current page with a builder of its own, it leaves the stack with
// a result (closePage) or without one (pop, go, a redirect, the engine going away).
struct ZPushedPage {
    QString name;
    // Gets the page's id.
    std::function<QWidget *(quint64 id)> builder;
    // Asked when back is requested while the page is on top: true keeps the page (it handled the request itself).
    std::function<bool()> backHandler;
    // What closePage gave; empty until then.
    std::any result;
    // Completed with `result` once the page has left the stack.
    ZCompletion<std::any> closed;
};
