/*
 * Paints a rounded rectangle behind its children, asking the stored function for the fill colour
 * at each paint.
 */
#include "features/ai_insights/ui/widgets/summary_tinted_box.h"

#include "ui/design/colors.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kBoxRadius = 16;

} // namespace

SummaryTintedBox::SummaryTintedBox(Color color, QWidget *parent) : QFrame(parent), _color(std::move(color)) {}

SummaryTintedBox::Color SummaryTintedBox::primarySoft()
{
    return [](const QWidget *context) { return ZColors::primarySoft(context); };
}

SummaryTintedBox::Color SummaryTintedBox::tint(QColor color, double opacity)
{
    // Captured by value, as the function outlives this call; the widget is ignored, so this tint
    // does not depend on where it is painted.
    return [color, opacity](const QWidget *) { return ZColors::withOpacity(color, opacity); };
}

void SummaryTintedBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kBoxRadius, kBoxRadius);
    painter.fillPath(shape, _color(this));
}

#include "moc_summary_tinted_box.cpp"
