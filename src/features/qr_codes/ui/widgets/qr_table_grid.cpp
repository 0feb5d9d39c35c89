/*
 * Lays out table cards by width and creates only those near the visible part of the scroll area.
 * Scrolling, resizing, showing and a new list all lead to _placeCards, which drops cards out of
 * reach, updates the ones it keeps and makes the missing ones. _indexes maps a table id to its
 * place in _tables, _cards maps the same id to its live card, so a card survives a reordering. The
 * static width functions are the single source for columns, code size and height, which keeps the
 * grid's height and the card positions consistent.
 */
#include "features/qr_codes/ui/widgets/qr_table_grid.h"

#include "features/qr_codes/ui/widgets/qr_table_card.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

// `scrollArea` may be null: the whole grid then counts as visible. The cache is kept by reference
// and must outlive the grid.
QrTableGrid::QrTableGrid(QList<TableModel> tables, QScrollArea *scrollArea, ZTableQrImageCache &cache,
                         ActionHandler onAction, DeleteHandler onDelete, QWidget *parent)
    : QWidget(parent), _scrollArea(scrollArea), _cache(cache), _onAction(std::move(onAction)),
      _onDelete(std::move(onDelete))
{
    setObjectName(QStringLiteral("qrTableGrid"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (_scrollArea) {
        connect(_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, &QrTableGrid::_placeCards);
        _scrollArea->viewport()->installEventFilter(this);
    }
    setTables(std::move(tables));
}

// _indexes must be rebuilt before _placeCards, which uses it to decide which cards stay. Ids have
// to be unique, as both hashes are keyed by them.
void QrTableGrid::setTables(QList<TableModel> tables)
{
    _tables = std::move(tables);
    _indexes.clear();
    _indexes.reserve(_tables.size());
    for (int index = 0; index < _tables.size(); ++index)
        _indexes.insert(_tables[index].id(), index);
    _followHeight();
    _placeCards();
}

int QrTableGrid::columnsForWidth(double width)
{
    if (width >= 1120)
        return 3;
    if (width >= 560)
        return 2;
    return 1;
}

double QrTableGrid::qrSizeForWidth(double width)
{
    const int columns = columnsForWidth(width);
    // 68 equals the card's two insets of 16 plus the preview's two paddings of 18. At 560 pixels:
    // (560 - 16) / 2 - 68 = 204. At 1120 the result of about 294.7 is held at 220.
    const double size = (width - gap * (columns - 1)) / columns - 68;
    return std::clamp(size, 120.0, 220.0);
}

double QrTableGrid::cardHeightForWidth(double width)
{
    return std::ceil(qrSizeForWidth(width)) + QrTableCard::extraHeight;
}

int QrTableGrid::heightForWidth(int width) const
{
    if (_tables.isEmpty())
        return 0;
    const int columns = columnsForWidth(width);
    // Rounds up: 5 tables in 2 columns need (5 + 1) / 2 = 3 rows. At 560 pixels that is 3 * 336 +
    // 2 * 16 = 1040.
    const int rows = int((_tables.size() + columns - 1) / columns);
    return rows * int(cardHeightForWidth(width)) + (rows - 1) * gap;
}

QSize QrTableGrid::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : 960;
    return {width, heightForWidth(width)};
}

// A hash has no useful order, so the cards are sorted by their tables' places in the list.
QList<QrTableCard *> QrTableGrid::cards() const
{
    QList<QrTableCard *> ordered = _cards.values();
    std::sort(ordered.begin(), ordered.end(), [this](QrTableCard *a, QrTableCard *b) {
        return _indexes.value(a->table().id()) < _indexes.value(b->table().id());
    });
    return ordered;
}

QRect QrTableGrid::_cardRect(int index) const
{
    const int columns = this->columns();
    const double cardWidth = (width() - gap * (columns - 1)) / double(columns);
    const int cardHeight = int(cardHeightForWidth(width()));
    const int row = index / columns;
    const int column = index % columns;
    // Both edges are rounded, not the width, so errors do not add up across a row. At 1120 pixels
    // the columns span 0-363, 379-741 and 757-1120: the gaps stay 16 and the last card ends at the
    // edge.
    const int left = int(std::round(column * (cardWidth + gap)));
    const int right = int(std::round(column * (cardWidth + gap) + cardWidth));
    return {left, row * (cardHeight + gap), right - left, cardHeight};
}

void QrTableGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _followHeight();
    _placeCards();
}

void QrTableGrid::_followHeight()
{
    // Before its first layout the grid has no width: the layout asks heightForWidth then.
    if (width() <= 0)
        return;
    const int wanted = heightForWidth(width());
    // Setting the height brings another resizeEvent. The wanted height depends on the width alone,
    // so the second pass finds it already set and stops.
    if (height() != wanted || minimumHeight() != wanted)
        setFixedHeight(wanted);
}

// A taller viewport can reveal rows without a scroll or a change of the grid's own size.
bool QrTableGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (_scrollArea && watched == _scrollArea->viewport() && event->type() == QEvent::Resize)
        _placeCards();
    return QWidget::eventFilter(watched, event);
}

QrTableCard *QrTableGrid::_makeCard(const TableModel &table, double qrSize)
{
    // The handlers hand over the table the card shows when it is used, which a later list may have renamed.
    const QString id = table.id();
    auto *card = new QrTableCard(
        table, qrSize, _cache,
        [this, id](QrTableAction action) {
            if (QrTableCard *shown = _cards.value(id); shown && _onAction)
                _onAction(action, shown->table());
        },
        [this, id] {
            if (QrTableCard *shown = _cards.value(id); shown && _onDelete)
                _onDelete(shown->table());
        },
        this);
    _cards.insert(id, card);
    return card;
}

void QrTableGrid::_removeCard(QrTableCard *card)
{
    // Taken out at once, so that _placeCards makes a fresh card for this id instead of reusing one
    // about to be deleted.
    _cards.remove(card->table().id());
    // Later: the card's own button may be what led here.
    card->hide();
    card->deleteLater();
}

void QrTableGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    _placeCards();
}

void QrTableGrid::_placeCards()
{
    // Not yet placed in its scroll area: nothing is in view.
    if (width() <= 0 || (_scrollArea && !_scrollArea->viewport()->isAncestorOf(this)))
        return;
    // Not shown (while the list loads, or under another page): nothing is in view either; the cards are made again
    // once it shows.
    if (!isVisible()) {
        // A copy of the values, because _removeCard changes _cards during the loop.
        const QList<QrTableCard *> hidden = _cards.values();
        for (QrTableCard *card : hidden)
            _removeCard(card);
        return;
    }
    // The rows in view, and one more screen above and below.
    QRect visible = rect();
    if (_scrollArea) {
        QWidget *viewport = _scrollArea->viewport();
        visible = QRect(mapFrom(viewport, QPoint(0, 0)), viewport->size());
        // With rows of 352 pixels, a viewport 700 high and a scroll position of 1000, the range is
        // 300 to 2399: rows 0 to 6.
        visible.adjust(0, -viewport->height(), 0, viewport->height());
    }
    const int columns = this->columns();
    const int rowHeight = int(cardHeightForWidth(width())) + gap;
    const int firstRow = std::max(0, visible.top() / rowHeight);
    const int lastRow = std::max(0, visible.bottom() / rowHeight);
    const int first = firstRow * columns;
    // An empty list gives -1, so every card goes and none is made.
    const int last = std::min(int(_tables.size()) - 1, (lastRow + 1) * columns - 1);

    // The cards of tables gone from the list or out of reach go; the others stay where they are in the list.
    const QList<QrTableCard *> existing = _cards.values();
    for (QrTableCard *card : existing) {
        // A table no longer listed gets -1, which is below any `first`, and so loses its card.
        const int index = _indexes.value(card->table().id(), -1);
        if (index < first || index > last)
            _removeCard(card);
    }
    const double qrSize = this->qrSize();
    for (int index = first; index <= last; ++index) {
        const TableModel &table = _tables[index];
        QrTableCard *card = _cards.value(table.id());
        if (!card) {
            card = _makeCard(table, qrSize);
        } else {
            card->setTable(table);
            card->setQrSize(qrSize);
        }
        card->setGeometry(_cardRect(index));
        // A child added to a parent already on screen stays hidden until it is shown.
        card->show();
    }
}

#include "moc_qr_table_grid.cpp"
