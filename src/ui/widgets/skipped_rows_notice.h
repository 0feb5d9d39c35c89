#pragma once

#include "ui/widgets/wrapped_label.h"

// One line under a list that says how many of its entries could not be shown (rows that could not be read);
// hidden while there are none.
class ZSkippedRowsNotice : public ZWrappedLabel {
    Q_OBJECT
public:
    explicit ZSkippedRowsNotice(QWidget *parent = nullptr);

    void setCount(int count);
    int count() const { return _count; }

private:
    void _applyText();

    int _count = 0;
};
