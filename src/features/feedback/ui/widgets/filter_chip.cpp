#include "features/feedback/ui/widgets/filter_chip.h"

#include "ui/design/colors.h"
#include "ui/design/look.h"
#include "ui/design/style_sheet.h"

FeedbackFilterChip::FeedbackFilterChip(const QString &label, bool selected, QWidget *parent)
    : ZElidedButton(label, parent), _label(label), _selected(selected)
{
    setObjectName(QStringLiteral("feedbackFilterChip"));
    setCheckable(false);
    setCursor(Qt::PointingHandCursor);
    setProperty("selected", selected);
    ZLook::bind(this, [this] { _applyStyle(); });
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
    setProperty("selected", selected);
    _applyStyle();
}

void FeedbackFilterChip::_applyStyle()
{
    const QColor primary = ZColors::primary(this);
    QString style;
    if (_selected) {
        style =
            (QStringLiteral("QPushButton { background: %1; border: 1px solid transparent; border-radius: 8px; "
                            "padding: 10px 12px; font-weight: 700; color: %2; }")
                 .arg(ZStyleSheet::colorText(ZColors::withOpacity(primary, 0.12)), ZStyleSheet::colorText(primary)));
    } else {
        style = (QStringLiteral("QPushButton { background: transparent; border: 1px solid %1; border-radius: 8px; "
                                "padding: 10px 12px; font-weight: 500; color: %2; }")
                     .arg(ZStyleSheet::colorText(ZColors::border(this)),
                          ZStyleSheet::colorText(ZColors::textSecondary(this))));
    }
    // A style sheet changes the palette: set it only when it differs, or the change would come back here.
    if (styleSheet() != style)
        setStyleSheet(style);
}

#include "moc_filter_chip.cpp"
