#pragma once

#include "features/qr_codes/domain/table_model.h"
#include "features/qr_codes/ui/widgets/qr_table_actions.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QScrollArea;
class QrTableCard;
class ZTableQrImageCache;

// The table cards in a grid of one to three columns, 16 pixels apart, every card QR size + 132 pixels high, in the
// order of the list. Only the cards in and next to the visible part of the scroll area exist (none while the grid is
// not shown); the others are made when they scroll into view, and the QR images come from the page's cache. The cards
// are kept by table id: a new list moves the cards of the tables it keeps to their new places, gives a card whose table
// changed its new texts, and removes only the cards of tables it no longer holds. Object name: "qrTableGrid".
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
    const QList<TableModel> &tables() const { return _tables; }
    void setTables(QList<TableModel> tables);
    // The cards that exist now, in the order of the list.
    QList<QrTableCard *> cards() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _followHeight();
    void _placeCards();
    QRect _cardRect(int index) const;
    QrTableCard *_makeCard(const TableModel &table, double qrSize);
    void _removeCard(QrTableCard *card);

    QList<TableModel> _tables;
    // Where each table is in the list.
    QHash<QString, int> _indexes;
    QPointer<QScrollArea> _scrollArea;
    ZTableQrImageCache &_cache;
    ActionHandler _onAction;
    DeleteHandler _onDelete;
    QHash<QString, QrTableCard *> _cards;
};
