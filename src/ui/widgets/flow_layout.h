#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in rows from left to right and starts a new row when the next item does not fit the width;
// an item wider than a row is given the row's width (down to its minimum).
// The gaps between items and between rows are fixed; hidden widgets take no room. An item whose height follows
// its width is as tall as its width asks; with equal rows, every item of a row is as tall as the row's tallest.
class ZFlowLayout : public QLayout {
public:
    explicit ZFlowLayout(QWidget *parent = nullptr, int horizontalSpacing = 8, int verticalSpacing = 8);
    ~ZFlowLayout() override;

    int horizontalSpacing() const { return _horizontalSpacing; }
    int verticalSpacing() const { return _verticalSpacing; }
    void setEqualRows(bool equal) { _equalRows = equal; }

    void addItem(QLayoutItem *item) override;
    // Puts `widget` at `index` of the items (at the end when `index` is out of range).
    void insertWidget(int index, QWidget *widget);
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places the items in `rect` (or only measures when `apply` is false) and returns the height used.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> _items;
    int _horizontalSpacing;
    int _verticalSpacing;
    bool _equalRows = false;
};
