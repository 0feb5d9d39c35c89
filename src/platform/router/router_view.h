#pragma once

#include "platform/router/router_engine.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QStackedWidget;

// Shows the top page of a router engine's stack, framed by its shell when it has one. Pages are built when they
// first reach the top and kept until they leave the stack or their page key changes; width-dependent pages are
// also rebuilt when the view's width crosses one of the engine's breakpoints (the view fills its window). A page
// that comes to the top with a form gets the focus in its first text field (in Tab order), unless it has put the
// focus into a field of its own.
class ZRouterView : public QWidget {
    Q_OBJECT
public:
    explicit ZRouterView(ZRouterEngine *engine, QWidget *parent = nullptr);
    ~ZRouterView() override;

    // The page and the shell shown now (none before the first navigation, or without a shell).
    QWidget *currentPage() const;
    QWidget *currentShell() const;

private:
    void focusFirstField(QWidget *page);

    struct Page {
        quint64 id = 0;
        QPointer<QWidget> widget;
        int band = 0;
        // The location the page shows (a route that updates its page in place follows the query).
        QString location;
    };
    struct Shell {
        const ZShellRoute *route = nullptr;
        QPointer<QWidget> widget;
        QPointer<QStackedWidget> host;
    };

    void sync();
    void followWidth();
    int bandFor(int width) const;
    Shell &shellFor(const ZRouterStackEntry &entry);
    QWidget *build(const ZRouterStackEntry &entry);
    static void discard(QWidget *widget);

    QPointer<ZRouterEngine> _engine;
    QStackedWidget *_stack;
    std::vector<Page> _pages;
    // The page shown since the last change of the stack.
    quint64 _shownId = 0;
    std::vector<Shell> _shells;
    int _band = 0;
};
