#include "features/qr_codes/ui/widgets/qr_table_grid.h"

#include "features/qr_codes/ui/widgets/qr_table_card.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

QrTableGrid::QrTableGrid(QList<TableModel> tables, QScrollArea *scrollArea, ZTableQrImageCache &cache,
                         ActionHandler onAction, DeleteHandler onDelete, QWidget *parent)
    : QWidget(parent), _tables(std::move(tables)), _scrollArea(scrollArea), _cache(cache),
      _onAction(std::move(onAction)), _onDelete(std::move(onDelete))
{
    setObjectName(QStringLiteral("qrTableGrid"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (_scrollArea) {
        connect(_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, &QrTableGrid::_placeCards);
        _scrollArea->viewport()->installEventFilter(this);
    }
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
    const int rows = int((_tables.size() + columns - 1) / columns);
    return rows * int(cardHeightForWidth(width)) + (rows - 1) * gap;
}

QSize QrTableGrid::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : 960;
    return {width, heightForWidth(width)};
}

QList<QrTableCard *> QrTableGrid::cards() const
{
    QList<int> indexes = _cards.keys();
    std::sort(indexes.begin(), indexes.end());
    QList<QrTableCard *> ordered;
    for (const int index : indexes)
        ordered << _cards.value(index);
    return ordered;
}

QrTableCard *QrTableGrid::cardFor(const QString &tableId) const
{
    for (QrTableCard *card : _cards) {
        if (card->table().id() == tableId)
            return card;
    }
    return nullptr;
}

QRect QrTableGrid::_cardRect(int index) const
{
    const int columns = this->columns();
    const double cardWidth = (width() - gap * (columns - 1)) / double(columns);
    const int cardHeight = int(cardHeightForWidth(width()));
    const int row = index / columns;
    const int column = index % columns;
    const int left = int(std::round(column * (cardWidth + gap)));
    const int right = int(std::round(column * (cardWidth + gap) + cardWidth));
    return {left, row * (cardHeight + gap), right - left, cardHeight};
}

void QrTableGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int wanted = heightForWidth(width());
    if (height() != wanted) {
        setFixedHeight(wanted);
    }
    _placeCards();
}

bool QrTableGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (_scrollArea && watched == _scrollArea->viewport() && event->type() == QEvent::Resize)
        _placeCards();
    return QWidget::eventFilter(watched, event);
}

void QrTableGrid::_placeCards()
{
    if (_tables.isEmpty() || width() <= 0)
        return;
    // The rows in view, and one more screen above and below.
    QRect visible = rect();
    if (_scrollArea) {
        QWidget *viewport = _scrollArea->viewport();
        visible = QRect(mapFrom(viewport, QPoint(0, 0)), viewport->size());
        visible.adjust(0, -viewport->height(), 0, viewport->height());
    }
    const int columns = this->columns();
    const int rowHeight = int(cardHeightForWidth(width())) + gap;
    const int firstRow = std::max(0, visible.top() / rowHeight);
    const int lastRow = std::max(0, visible.bottom() / rowHeight);
    const int first = firstRow * columns;
    const int last = std::min(int(_tables.size()) - 1, (lastRow + 1) * columns - 1);

    const double qrSize = this->qrSize();
    if (qrSize != _cardsQrSize) {
        // Another QR size: every card is made anew at the new size.
        for (QrTableCard *card : std::as_const(_cards))
            card->deleteLater();
        _cards.clear();
        _cardsQrSize = qrSize;
    }
    for (auto it = _cards.begin(); it != _cards.end();) {
        if (it.key() < first || it.key() > last) {
            it.value()->hide();
            it.value()->deleteLater();
            it = _cards.erase(it);
        } else {
            ++it;
        }
    }
    for (int index = first; index <= last; ++index) {
        QrTableCard *card = _cards.value(index);
        if (!card) {
            const TableModel table = _tables[index];
            card = new QrTableCard(
                table, qrSize, _cache,
                [this, table](QrTableAction action) {
                    if (_onAction)
                        _onAction(action, table);
                },
                [this, table] {
                    if (_onDelete)
                        _onDelete(table);
                },
                this);
            _cards.insert(index, card);
        }
        card->setGeometry(_cardRect(index));
        card->show();
    }
}

#include "moc_qr_table_grid.cpp"
