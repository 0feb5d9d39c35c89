#include "ui/widgets/state_views.h"

#include <QApplication>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The first widget in `view` that the Tab key would reach, if any.
QWidget *firstTabStop(QWidget *view)
{
    for (QWidget *widget = view->nextInFocusChain(); widget && widget != view; widget = widget->nextInFocusChain()) {
        if (view->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled()
            && widget->isVisibleTo(view))
            return widget;
    }
    return nullptr;
}

} // namespace

ZStateViews::ZStateViews(QWidget *parent) : QWidget(parent), _layout(new QVBoxLayout(this))
{
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
    // Below a view at the top of the room: the rest of it.
    _layout->addStretch(0);
}

void ZStateViews::_add(QWidget *view, Placement placement)
{
    view->hide();
    _layout->insertWidget(_layout->count() - 1, view);
    _views.append({view, placement});
}

void ZStateViews::setCurrent(QWidget *view)
{
    const auto entry = std::find_if(_views.cbegin(), _views.cend(), [view](const Entry &e) { return e.view == view; });
    if (view == _current || entry == _views.cend())
        return;
    QWidget *focused = QApplication::focusWidget();
    const bool focusLeaves = _current && focused && (focused == _current || _current->isAncestorOf(focused));
    const bool fill = entry->placement == Placement::fill;
    _layout->setStretchFactor(view, fill ? 1 : 0);
    _layout->setStretch(_layout->count() - 1, fill ? 0 : 1);
    // The new view first: the focus stays in the page rather than leaving it while no view is shown.
    view->show();
    if (focusLeaves) {
        QWidget *stop = firstTabStop(view);
        (stop ? stop : this)->setFocus(Qt::OtherFocusReason);
    }
    for (const Entry &other : std::as_const(_views)) {
        if (other.view != view)
            other.view->hide();
    }
    _current = view;
}

#include "moc_state_views.cpp"
