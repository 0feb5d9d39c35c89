#pragma once

#include "features/qr_codes/domain/table_model.h"
#include "features/qr_codes/ui/widgets/qr_table_actions.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QScrollArea;
class QrTableCard;
class ZTableQrImageCache;

// The table cards in a grid of one to three columns, 16 pixels apart, every card QR size + 132 pixels high, in the
// order of the list. Only the cards in and next to the visible part of the scroll area exist; the others are made
// when they scroll into view, and the QR images come from the page's cache. Object name: "qrTableGrid".
class QrTableGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int gap = 16;

    using ActionHandler = std::function<void(QrTableAction action, const TableModel &table)>;
    using DeleteHandler = std::function<void(const TableModel &table)>;

    QrTableGrid(QList<TableModel> tables, QScrollArea *scrollArea, ZTableQrImageCache &cache, ActionHandler onAction,
                DeleteHandler onDelete, QWidget *parent = nullptr);

    // 3 from 1120 pixels, 2 from 560, else 1.
    static int columnsForWidth(double width);
    // (width - 16 (c - 1)) / c - 68, clamped to 120..220.
    static double qrSizeForWidth(double width);
    static double cardHeightForWidth(double width);

    int columns() const { return columnsForWidth(width()); }
    double qrSize() const { return qrSizeForWidth(width()); }
    // The cards that exist now, by their index in the list.
    QList<QrTableCard *> cards() const;
    QrTableCard *cardFor(const QString &tableId) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _placeCards();
    QRect _cardRect(int index) const;

    QList<TableModel> _tables;
    QPointer<QScrollArea> _scrollArea;
    ZTableQrImageCache &_cache;
    ActionHandler _onAction;
    DeleteHandler _onDelete;
    QHash<int, QrTableCard *> _cards;
    double _cardsQrSize = -1;
};
