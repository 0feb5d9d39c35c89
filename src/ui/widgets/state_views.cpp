#include "ui/widgets/state_views.h"

#include <QVBoxLayout>

ZStateViews::ZStateViews(QWidget *parent) : QWidget(parent), _layout(new QVBoxLayout(this))
{
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
}

void ZStateViews::_add(QWidget *view, int stretch)
{
    view->hide();
    _layout->addWidget(view, stretch);
    _views.append(view);
}

void ZStateViews::setCurrent(QWidget *view)
{
    if (view == _current || !_views.contains(view))
        return;
    // The new view first: the focus stays in the page rather than leaving it while no view is shown.
    view->show();
    for (QWidget *other : std::as_const(_views)) {
        if (other != view)
            other->hide();
    }
    _current = view;
}

#include "moc_state_views.cpp"
