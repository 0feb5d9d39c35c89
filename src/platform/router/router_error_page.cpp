/*
 * Builds one centred column in the constructor: a title, the error text carried by the state and,
 * when an engine was passed, a button that navigates through that engine. Nothing is updated
 * afterwards, so a different error needs a new page.
 */
#include "platform/router/router_error_page.h"

#include "platform/router/router_engine.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ZRouterErrorPage::ZRouterErrorPage(const ZRouterState &state, ZRouterEngine *engine, QWidget *parent)
    : QWidget(parent), _engine(engine)
{
    setObjectName(QStringLiteral("routerErrorPage"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    auto *title = new QLabel(QStringLiteral("Page not found"), this);
    title->setObjectName(QStringLiteral("routerErrorTitle"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    // The location comes from outside (links, typed addresses): never read it as rich text.
    auto *detail = new QLabel(state.error, this);
    detail->setObjectName(QStringLiteral("routerErrorDetail"));
    detail->setTextFormat(Qt::PlainText);
    detail->setAlignment(Qt::AlignCenter);
    detail->setWordWrap(true);
    layout->addWidget(detail);
    if (engine) {
        auto *home = new QPushButton(QStringLiteral("Home"), this);
        home->setObjectName(QStringLiteral("routerErrorHomeButton"));
        home->setCursor(Qt::PointingHandCursor);
        // The engine is looked up at click time through a guarded pointer, so a click after the
        // engine has gone does nothing. go() replaces the stack, which can remove this page from
        // the view while its own button is still emitting.
        connect(home, &QPushButton::clicked, this, [this] {
            if (_engine)
                _engine->go(QString::fromLatin1(homeLocation));
        });
        layout->addSpacing(16);
        layout->addWidget(home, 0, Qt::AlignHCenter);
    }
    layout->addStretch();
}

#include "moc_router_error_page.cpp"
