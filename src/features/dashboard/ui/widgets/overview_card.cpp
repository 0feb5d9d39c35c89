/*
 * Lays out one metric as a card: label and icon on top, the value below, the caption last. The
 * constructor builds the parts once, setMetric fills them, and setCompact switches between two
 * sets of sizes through applyLook. applyLook finds the gap above the value by its position in the
 * column, so it depends on the order in which the constructor adds the items.
 */
#include "features/dashboard/ui/widgets/overview_card.h"

#include "ui/design/icons.h"
#include "ui/design/style_variant.h"
#include "ui/widgets/clamped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

OverviewCard::OverviewCard(QWidget *parent)
    : QFrame(parent), _label(new ZClampedLabel(QString(), 2, this)), _icon(new QLabel(this)),
      _value(new ZClampedLabel(QString(), 2, this)), _caption(new ZClampedLabel(QString(), 5, this))
{
    setObjectName(QStringLiteral("overviewCard"));
    ZStyleVariant::set(this, ZStyleVariant::card);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    _label->setObjectName(QStringLiteral("overviewCardLabel"));
    ZStyleVariant::setProperty(_label, ZStyleVariant::textStyleProperty, "bodySmall");
    ZStyleVariant::setProperty(_label, ZStyleVariant::toneProperty, "secondary");
    top->addWidget(_label, 1);
    top->addWidget(_icon, 0, Qt::AlignTop);
    column->addLayout(top);
    // This gap is item 1 of the column, after the top row at 0. applyLook resizes it by that
    // index, so nothing may be inserted before it.
    column->addSpacing(14);
    _value->setObjectName(QStringLiteral("overviewCardValue"));
    column->addWidget(_value);
    column->addSpacing(8);
    _caption->setObjectName(QStringLiteral("overviewCardCaption"));
    ZStyleVariant::setProperty(_caption, ZStyleVariant::textStyleProperty, "bodySmall");
    column->addWidget(_caption);
    applyLook();
}

void OverviewCard::setMetric(const Metric &metric)
{
    _metric = metric;
    _label->setFullText(metric.label);
    _value->setFullText(metric.value);
    _caption->setFullText(metric.caption);
    _icon->setPixmap(ZIcons::pixmap(metric.icon, metric.accent, 18));
    ZStyleVariant::setAccent(_caption, metric.accent);
}

void OverviewCard::setCompact(bool compact)
{
    if (compact == _compact)
        return;
    _compact = compact;
    applyLook();
}

QString OverviewCard::valueText() const { return _value->fullText(); }

void OverviewCard::applyLook()
{
    const int padding = _compact ? 16 : 18;
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->setContentsMargins(padding, padding, padding, padding);
    // A spacer that is already in a layout does not announce its new size, so the invalidate()
    // below is needed for the change to take effect.
    column->itemAt(1)->spacerItem()->changeSize(0, _compact ? 14 : 18, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->invalidate();
    ZStyleVariant::setProperty(_value, ZStyleVariant::textStyleProperty, _compact ? "titleLarge" : "headlineSmall");
    ZStyleVariant::setProperty(_value, ZStyleVariant::emphasisProperty, "bold");
    _caption->setMaximumLines(_compact ? 5 : 4);
}

#include "moc_overview_card.cpp"
