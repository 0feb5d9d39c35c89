#pragma once

#include <QWidget>

#include <memory>

class ZDesign;
class ZProviderContainer;
class ZRouter;
class ZRouterView;

// The application's root window. It applies the design system and the theme mode to the whole application,
// follows app links, starts the desktop updater and shows the router's pages (each inside the keyboard-dismiss
// scope). The container is not owned; it outlives the window.
class QuenlarApp : public QWidget {
    Q_OBJECT

public:
    explicit QuenlarApp(ZProviderContainer &container, QWidget *parent = nullptr);
    ~QuenlarApp() override;

    ZProviderContainer &container() const { return _container; }
    ZRouterView *routerView() const { return _view; }

private:
    ZProviderContainer &_container;
    std::shared_ptr<ZDesign> _design; // kept: the theme controller paints with it
    std::shared_ptr<ZRouter> _router;
    ZRouterView *_view = nullptr;
};
