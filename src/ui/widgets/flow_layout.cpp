/*
 * Measures and places items with one routine, arrange(), so the height promised for a width and
 * the height used at that width come from the same row breaks. heightForWidth() runs it without
 * touching the items, setGeometry() runs it to move them. The layout owns its item objects, while
 * the widgets belong to their parent widget.
 */
#include "ui/widgets/flow_layout.h"

#include <QWidget>

#include <algorithm>
#include <utility>

ZFlowLayout::ZFlowLayout(QWidget *parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), _horizontalSpacing(horizontalSpacing), _verticalSpacing(verticalSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

ZFlowLayout::~ZFlowLayout()
{
    // takeAt() gives null once the list is empty, which ends the loop. Deleting a widget's item
    // leaves the widget alive.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void ZFlowLayout::addItem(QLayoutItem *item) { _items.append(item); }

void ZFlowLayout::insertWidget(int index, QWidget *widget)
{
    // Gives the widget the layout's parent widget as its own parent; an item alone would not do
    // that.
    addChildWidget(widget);
    _items.insert(index >= 0 && index <= _items.size() ? index : _items.size(), new QWidgetItem(widget));
    invalidate();
}

int ZFlowLayout::count() const { return static_cast<int>(_items.size()); }

QLayoutItem *ZFlowLayout::itemAt(int index) const
{
    return index >= 0 && index < _items.size() ? _items[index] : nullptr;
}

QLayoutItem *ZFlowLayout::takeAt(int index)
{
    return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
}

Qt::Orientations ZFlowLayout::expandingDirections() const { return {}; }

bool ZFlowLayout::hasHeightForWidth() const { return true; }

int ZFlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize ZFlowLayout::minimumSize() const
{
    // The widest and the tallest minimum, not a sum, since each item can stand in a row of its
    // own.
    QSize size;
    for (const QLayoutItem *item : _items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize ZFlowLayout::sizeHint() const { return minimumSize(); }

void ZFlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int ZFlowLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    bool any = false;
    // The items of the current row with their places, set once the row is complete (its height known).
    QList<std::pair<QLayoutItem *, QRect>> row;
    const auto placeRow = [&] {
        if (apply) {
            for (auto &[placed, place] : row) {
                if (_equalRows)
                    place.setHeight(rowHeight);
                placed->setGeometry(place);
            }
        }
        row.clear();
    };
    for (QLayoutItem *item : _items) {
        if (item->isEmpty())
            continue;
        // An item is never wider than the row (a one-line label given less room cuts its text).
        QSize hint = item->sizeHint();
        // With a hint of 300 in a row of 200, an item gets 200; if its minimum is 250 it gets 250
        // and sticks out of the row.
        const int width = std::max(std::min(hint.width(), area.width()), item->minimumSize().width());
        // The height of a fixed-width box of wrapped text is the one for its width, not its preferred size's.
        if (item->hasHeightForWidth())
            hint.setHeight(item->heightForWidth(width));
        hint.setWidth(width);
        // QRect::right() is the last pixel inside, hence the one added. In an area 100 wide
        // starting at 0, an item of 60 and a gap of 8 put the next at 68: a width of 32 still
        // fits, 33 starts a new row. The first item of a row stays there however wide it is, so no
        // row is left empty.
        if (any && x + hint.width() > area.right() + 1 && x > area.x()) {
            placeRow();
            x = area.x();
            y += rowHeight + _verticalSpacing;
            rowHeight = 0;
        }
        row.append({item, QRect(QPoint(x, y), hint)});
        x += hint.width() + _horizontalSpacing;
        rowHeight = std::max(rowHeight, hint.height());
        any = true;
    }
    placeRow();
    const QMargins margins = contentsMargins();
    // The top margin is already in y, and y moves on only when another row begins, so no vertical
    // gap follows the last row.
    return any ? y + rowHeight - rect.y() + margins.bottom() : margins.top() + margins.bottom();
}
