/*
 * Keeps a chip's label and selected state, and mirrors the state into a style property that drives
 * its look.
 */
#include "features/feedback/ui/widgets/filter_chip.h"

#include "ui/design/style_variant.h"

FeedbackFilterChip::FeedbackFilterChip(const QString &label, bool selected, QWidget *parent)
    : ZElidedButton(label, parent), _label(label), _selected(selected)
{
    setObjectName(QStringLiteral("feedbackFilterChip"));
    // A click therefore toggles nothing by itself; the selection changes only through
    // setSelected().
    setCheckable(false);
    setCursor(Qt::PointingHandCursor);
    ZStyleVariant::set(this, ZStyleVariant::filterChip);
    // Set directly because _selected already holds this value, so setSelected() would return early
    // without styling the chip.
    ZStyleVariant::setProperty(this, ZStyleVariant::selectedProperty, selected);
}

void FeedbackFilterChip::setLabel(const QString &label)
{
    _label = label;
    setFullText(label);
}

void FeedbackFilterChip::setSelected(bool selected)
{
    if (selected == _selected)
        return;
    _selected = selected;
    ZStyleVariant::setProperty(this, ZStyleVariant::selectedProperty, selected);
}

#include "moc_filter_chip.cpp"
