#pragma once

#include <QBoxLayout>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

// The row widgets of a list, one per row id, in a layout of their own (or a run of one from `first` on): a box layout,
// or any layout with insertWidget(index, widget) such as ZFlowLayout. show() takes the rows as they are now: a row
// whose id is new gets a widget (shown at once), one whose id is gone loses its widget, the rest keep theirs and are
// only told their row (which changes what it shows in place) and moved where the order wants them; of rows with the
// same id the first counts. What stands under a row that did not go (focus, a press, the scroll position) stays.
template <typename Row, typename Widget, typename Layout = QBoxLayout>
class ZKeyedRows {
public:
    using Make = std::function<Widget *(const Row &)>;
    // Shows `row` on its existing widget.
    using Update = std::function<void(Widget *, const Row &)>;
    using Key = std::function<QString(const Row &)>;

    ZKeyedRows(Layout *layout, Key key, Make make, Update update, int first = 0)
        : _layout(layout), _key(std::move(key)), _make(std::move(make)), _update(std::move(update)), _first(first)
    {}

    void show(const QList<Row> &rows)
    {
        QHash<QString, Widget *> kept;
        QList<Widget *> order;
        order.reserve(rows.size());
        QList<Widget *> made;
        for (const Row &row : rows) {
            const QString id = _key(row);
            if (kept.contains(id))
                continue; // one widget per id
            Widget *widget = _byId.take(id);
            if (widget) {
                _update(widget, row);
            } else {
                widget = _make(row);
                made.append(widget);
            }
            kept.insert(id, widget);
            order.append(widget);
        }
        // What is left belongs to rows that are gone.
        for (Widget *gone : std::as_const(_byId))
            delete gone;
        _byId = std::move(kept);
        if (order != _order) {
            for (Widget *widget : std::as_const(order))
                _layout->removeWidget(widget);
            for (qsizetype i = 0; i < order.size(); ++i)
                _layout->insertWidget(_first + int(i), order[i]);
        }
        _order = std::move(order);
        // A row made while the list shows is shown with it now (a layout would show it a turn later), unless its
        // make hid it; one made before the list shows is shown with the list.
        for (Widget *widget : std::as_const(made)) {
            if (!widget->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget->parentWidget()
                && widget->parentWidget()->isVisible())
                widget->show();
        }
    }

    // The widgets in the rows' order.
    const QList<Widget *> &widgets() const { return _order; }
    Widget *widget(const QString &id) const { return _byId.value(id); }

private:
    Layout *_layout;
    Key _key;
    Make _make;
    Update _update;
    int _first;
    QHash<QString, Widget *> _byId;
    QList<Widget *> _order;
};
