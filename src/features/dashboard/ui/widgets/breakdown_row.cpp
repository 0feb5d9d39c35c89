/*
 * Lays out one category as a text line, a detail line and a bar, and fills them from a single
 * setData call. It keeps no copy of the data: the text getters read back what the labels hold, so
 * they return empty strings before the first setData.
 */
#include "features/dashboard/ui/widgets/breakdown_row.h"

#include "ui/design/style_variant.h"
#include "ui/widgets/rounded_bar.h"
#include "utils/number_format.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

BreakdownRow::BreakdownRow(QWidget *parent)
    : QWidget(parent), _label(new QLabel(this)), _score(new QLabel(this)), _detail(new QLabel(this)),
      _bar(new ZRoundedBar(8, this))
{
    setObjectName(QStringLiteral("breakdownRow"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    _label->setObjectName(QStringLiteral("breakdownRowLabel"));
    // Plain text keeps Qt from reading markup in the label; characters such as "<" appear as they
    // are.
    _label->setTextFormat(Qt::PlainText);
    ZStyleVariant::setProperty(_label, ZStyleVariant::textStyleProperty, "bodyMedium");
    ZStyleVariant::setProperty(_label, ZStyleVariant::emphasisProperty, "semibold");
    // The name takes the spare width, which pushes the score to the right end.
    top->addWidget(_label, 1);
    _score->setObjectName(QStringLiteral("breakdownRowScore"));
    _score->setTextFormat(Qt::PlainText);
    ZStyleVariant::setProperty(_score, ZStyleVariant::textStyleProperty, "bodySmall");
    ZStyleVariant::setProperty(_score, ZStyleVariant::toneProperty, "secondary");
    top->addWidget(_score, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(top);

    column->addSpacing(4);
    _detail->setObjectName(QStringLiteral("breakdownRowDetail"));
    _detail->setTextFormat(Qt::PlainText);
    // A long detail text wraps, so the row can grow in height instead of being cut off.
    _detail->setWordWrap(true);
    ZStyleVariant::setProperty(_detail, ZStyleVariant::textStyleProperty, "bodySmall");
    ZStyleVariant::setProperty(_detail, ZStyleVariant::toneProperty, "secondary");
    column->addWidget(_detail);

    column->addSpacing(12);
    _bar->setObjectName(QStringLiteral("breakdownRowBar"));
    column->addWidget(_bar);
}

void BreakdownRow::setData(const QString &label, double score, const QColor &color, const QString &detail)
{
    _label->setText(label);
    _score->setText(formatDecimal(score, 0) + QLatin1Char('%'));
    _detail->setText(detail);
    _bar->setColor(color);
    // The bar takes a fraction, so a score of 72 becomes 0.72. A score that is not a number,
    // infinite, zero or negative gives an empty bar.
    _bar->setShare(std::isfinite(score) && score > 0.0 ? score / 100.0 : 0.0);
}

QString BreakdownRow::labelText() const { return _label->text(); }

QString BreakdownRow::scoreText() const { return _score->text(); }

QString BreakdownRow::detailText() const { return _detail->text(); }

#include "moc_breakdown_row.cpp"
