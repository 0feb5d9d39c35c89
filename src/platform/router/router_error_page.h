#pragma once

#include "platform/router/router_state.h"

#include <QPointer>
#include <QWidget>

class ZRouterEngine;

// The router's own page for locations that match no route and for failed redirects. Its Home button goes to "/",
// where the redirect hook settles what the user may see; without an engine the button is not offered.
class ZRouterErrorPage : public QWidget {
    Q_OBJECT
public:
    static constexpr const char *homeLocation = "/";

    explicit ZRouterErrorPage(const ZRouterState &state, ZRouterEngine *engine = nullptr, QWidget *parent = nullptr);

private:
    QPointer<ZRouterEngine> _engine;
};
