#include "platform/router/router_error_page.h"

#include <QLabel>
#include <QVBoxLayout>

ZRouterErrorPage::ZRouterErrorPage(const ZRouterState &state, QWidget *parent) : QWidget(parent)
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
    layout->addStretch();
}
