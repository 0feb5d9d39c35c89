/*
 * Moves one part between the slot's layout and a hidden holder widget. The part always has a
 * parent, so whichever holds it deletes it with the slot.
 */
#include "ui/widgets/part_slot.h"

#include <QVBoxLayout>

ZPartSlot::ZPartSlot(QWidget *part, QMargins margins, Qt::Alignment alignment, QWidget *parent)
    : QWidget(parent), _part(part), _alignment(alignment), _aside(std::make_unique<QWidget>())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    layout->addWidget(part, 0, alignment);
}

ZPartSlot::~ZPartSlot() = default;

void ZPartSlot::setShown(bool shown)
{
    if (shown == _shown || !_part)
        return;
    _shown = shown;
    if (shown) {
        static_cast<QVBoxLayout *>(layout())->addWidget(_part, 0, _alignment);
        // Changing a widget's parent hides it, so the part has to be shown again explicitly.
        _part->show();
        show();
    } else {
        hide();
        layout()->removeWidget(_part);
        _part->setParent(_aside.get());
    }
}

#include "moc_part_slot.cpp"
