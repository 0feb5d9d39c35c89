#include "features/ai_insights/ui/widgets/summary_list_card.h"

#include "features/ai_insights/ui/widgets/summary_formats.h"
#include "features/ai_insights/ui/widgets/summary_long_text.h"
#include "features/ai_insights/ui/widgets/summary_pill.h"
#include "features/insights/ui/locale/insights_strings.h"
#include "ui/design/color_scheme.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/widgets/clamped_label.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/layout_clearing.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <functional>

using enum ZInsightsStrings;

namespace {

constexpr qreal kCardRadius = 16;
constexpr int kTextLines = 4;
constexpr int kTopicChips = 3;
// More than four lines of the card hold, so that the clamp decides where the text ends; the rest is never laid out.
constexpr qsizetype kTextLength = 1000;
// A chip holds one line.
constexpr qsizetype kTopicChipLength = 60;

} // namespace

SummaryListCard::SummaryListCard(const AISummaryModel &summary, bool selected, QWidget *parent)
    : QFrame(parent), _summary(summary), _period(new QLabel), _check(new QLabel),
      _text(new ZClampedLabel(QString(), kTextLines)), _chips(new QWidget), _topics(new QWidget)
{
    setObjectName(QStringLiteral("summaryListCard"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(10);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    _period->setObjectName(QStringLiteral("summaryListCardPeriod"));
    _period->setTextFormat(Qt::PlainText);
    ZStyleVariant::setProperty(_period, ZStyleVariant::textStyleProperty, "titleMedium");
    row->addWidget(_period, 1);
    _check->setObjectName(QStringLiteral("summaryListCardCheck"));
    _check->setFixedSize(18, 18);
    row->addWidget(_check);
    column->addLayout(row);

    _text->setObjectName(QStringLiteral("summaryListCardText"));
    ZStyleVariant::setProperty(_text, ZStyleVariant::textStyleProperty, "bodyMedium");
    column->addWidget(_text);
    (new ZFlowLayout(_chips, 8, 8))->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_chips);
    (new ZFlowLayout(_topics, 8, 8))->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_topics);
    showSummary();
    setSelected(selected);
    ZLook::bind(this, [this] { applyLook(); });
}

void SummaryListCard::setSummary(const AISummaryModel &summary)
{
    if (summary == _summary)
        return;
    _summary = summary;
    showSummary();
    applyLook();
}

void SummaryListCard::setSelected(bool selected)
{
    _selected = selected;
    _check->setVisible(selected);
    update();
}

void SummaryListCard::showSummary()
{
    _text->setFullText(SummaryLongText::leading(_summary.summaryText, kTextLength));
    // The chips of this summary (they only change when the summary does).
    zClearLayout(_chips->layout(), ZLayoutWidgets::remove);
    zClearLayout(_topics->layout(), ZLayoutWidgets::remove);
    const auto addChip = [this](const QString &icon, std::function<QString()> label) {
        auto *chip = new SummaryPill(std::move(label), icon, SummaryPill::primaryLook({10, 6, 10, 6}));
        chip->setObjectName(QStringLiteral("summaryPreviewChip"));
        _chips->layout()->addWidget(chip);
    };
    if (_summary.avgRating)
        addChip(QStringLiteral("star"), [rating = *_summary.avgRating] { return summaryRatingText(rating); });
    if (_summary.feedbackCount)
        addChip(QStringLiteral("chat_bubble_outline"),
                [count = *_summary.feedbackCount] { return summaryCountText(count); });
    _chips->setVisible(_summary.avgRating || _summary.feedbackCount);
    for (const AISummaryTopic &topic : _summary.topics.mid(0, kTopicChips)) {
        auto *chip = new SummaryPill(SummaryLongText::leading(topic.label, kTopicChipLength), {},
                                     SummaryPill::primaryLook({10, 4, 10, 4}));
        chip->setObjectName(QStringLiteral("summaryTopicChip"));
        _topics->layout()->addWidget(chip);
    }
    _topics->setVisible(!_summary.topics.isEmpty());
}

void SummaryListCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ZColorScheme scheme = ZColors::isDark(this) ? ZColorScheme::dark() : ZColorScheme::light();
    const qreal border = _selected ? 2.0 : 1.0;
    const QRectF bounds = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QPainterPath shape;
    shape.addRoundedRect(bounds, kCardRadius, kCardRadius);
    QColor surface = ZColors::panelSurface(this);
    if (_pressed)
        surface = ZColors::blend(surface, ZColors::primary(this), 0.08);
    painter.fillPath(shape, surface);
    painter.setPen(QPen(_selected ? ZColors::primary(this) : scheme.outlineVariant, border));
    painter.drawPath(shape);
}

void SummaryListCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        _pressed = true;
        update();
    }
    QFrame::mousePressEvent(event);
}

void SummaryListCard::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = _pressed;
    _pressed = false;
    update();
    QFrame::mouseReleaseEvent(event);
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void SummaryListCard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit clicked();
        return;
    }
    QFrame::keyPressEvent(event);
}

void SummaryListCard::applyLook()
{
    const QString text = formatSummaryPeriod(_summary.periodStart, _summary.periodEnd);
    _period->setText(text);
    setAccessibleName(text);
    _check->setPixmap(ZIcons::pixmap(QStringLiteral("check_circle"), ZColors::primary(this), 18));
}

#include "moc_summary_list_card.cpp"
