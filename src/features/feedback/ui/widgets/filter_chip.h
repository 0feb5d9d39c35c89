#pragma once

#include "ui/widgets/elided_button.h"

// A compact single-choice chip of the filter panel. Selected: filled with the primary colour at 12 %, the label
// bold in the primary colour; otherwise a border and the label in the secondary text colour. Every click counts,
// also on the selected chip. The label is shown as it stands (a table's "A&B" marks no shortcut), cut with an
// ellipsis when the chip gets less than its width.
class FeedbackFilterChip : public ZElidedButton {
    Q_OBJECT
public:
    FeedbackFilterChip(const QString &label, bool selected, QWidget *parent = nullptr);

    bool isSelected() const { return _selected; }
    void setSelected(bool selected);
    // The label as shown.
    const QString &label() const { return _label; }
    // Shows another label (a language switch).
    void setLabel(const QString &label);

private:
    QString _label;
    bool _selected;
};
