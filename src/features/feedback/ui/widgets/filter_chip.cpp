#include "features/feedback/ui/widgets/filter_chip.h"

#include "ui/design/colors.h"

#include <QEvent>

FeedbackFilterChip::FeedbackFilterChip(const QString &label, bool selected, QWidget *parent)
    : QPushButton(label, parent), _selected(selected)
{
    setObjectName(QStringLiteral("feedbackFilterChip"));
    setCheckable(false);
    setCursor(Qt::PointingHandCursor);
    setProperty("selected", selected);
    _applyStyle();
}

void FeedbackFilterChip::_applyStyle()
{
    const QColor primary = ZColors::primary(this);
    if (_selected) {
        setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid transparent; border-radius: 8px; "
                                     "padding: 10px 12px; font-weight: 700; color: %2; }")
                          .arg(ZColors::withOpacity(primary, 0.12).name(QColor::HexArgb), primary.name()));
    } else {
        setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: 1px solid %1; border-radius: 8px; "
                                     "padding: 10px 12px; font-weight: 500; color: %2; }")
                          .arg(ZColors::border(this).name(QColor::HexArgb), ZColors::textSecondary(this).name()));
    }
}

void FeedbackFilterChip::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        _applyStyle();
}
