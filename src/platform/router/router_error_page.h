#pragma once

#include "platform/router/router_state.h"

#include <QWidget>

// The router's own page for locations that match no route and for failed redirects.
class ZRouterErrorPage : public QWidget {
    Q_OBJECT
public:
    explicit ZRouterErrorPage(const ZRouterState &state, QWidget *parent = nullptr);
};
