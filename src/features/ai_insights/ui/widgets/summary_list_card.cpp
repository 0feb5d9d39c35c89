/*
 * Shows one summary as a card and reports a click or an activating key through clicked. The
 * widgets are made once; setSummary and setSelected then change only texts, visibility and
 * painting. showSummary fills in what the summary holds, applyChipTexts the translated chip texts,
 * and applyLook the period and the check icon. The background and border are drawn in paintEvent
 * from _selected and _pressed. A click does not select the card by itself: its owner does that
 * through setSelected.
 */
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
#include "ui/locale/locale_state.h"
#include "ui/widgets/clamped_label.h"
#include "ui/widgets/flow_layout.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <utility>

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
    // Strong focus lets the card be reached with Tab as well as by clicking, which keyPressEvent
    // relies on.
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
    // The chips that a summary may show, made once; those it does not show are hidden.
    auto *chips = new ZFlowLayout(_chips, 8, 8);
    chips->setContentsMargins(0, 0, 0, 0);
    // The pairs hold the addresses of the member pointers, so the loop sets _rating and _count
    // themselves. Both are null until then, and showSummary uses them without a check.
    for (auto [chip, icon] : {std::pair{&_rating, "star"}, std::pair{&_count, "chat_bubble_outline"}}) {
        *chip = new SummaryPill(QString(), QString::fromLatin1(icon), SummaryPill::primaryLook({10, 6, 10, 6}));
        (*chip)->setObjectName(QStringLiteral("summaryPreviewChip"));
        chips->addWidget(*chip);
    }
    column->addWidget(_chips);
    auto *topics = new ZFlowLayout(_topics, 8, 8);
    topics->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kTopicChips; ++i) {
        auto *chip = new SummaryPill(QString(), {}, SummaryPill::primaryLook({10, 4, 10, 4}));
        chip->setObjectName(QStringLiteral("summaryTopicChip"));
        topics->addWidget(chip);
        _topicChips.append(chip);
    }
    column->addWidget(_topics);
    // Runs only after every widget sits in a layout of the card: making a widget without a parent
    // visible would open it as a window of its own.
    showSummary();
    ZLocaleState::bindTexts(this, [this] { applyChipTexts(); });
    setSelected(selected);
    ZLook::bind(this, [this] { applyLook(); });
}

void SummaryListCard::setSummary(const AISummaryModel &summary)
{
    if (summary == _summary)
        return;
    _summary = summary;
    showSummary();
    // showSummary leaves the period alone; its text and the accessible name are set in applyLook,
    // so a changed summary needs both calls.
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
    _rating->setVisible(_summary.avgRating.has_value());
    _count->setVisible(_summary.feedbackCount.has_value());
    // The row is hidden as a whole when it has no chip, so that the column keeps no empty line and
    // spacing for it.
    _chips->setVisible(_summary.avgRating || _summary.feedbackCount);
    applyChipTexts();
    for (qsizetype i = 0; i < _topicChips.size(); ++i) {
        SummaryPill *chip = _topicChips[i];
        // With two topics the first two chips show and the third hides; with five topics the last
        // two are left out. Hidden chips keep their old text, which does no harm because it is set
        // again before they show.
        chip->setVisible(i < _summary.topics.size());
        if (i < _summary.topics.size())
            chip->setText(SummaryLongText::leading(_summary.topics[i].label, kTopicChipLength));
    }
    _topics->setVisible(!_summary.topics.isEmpty());
}

void SummaryListCard::applyChipTexts()
{
    // A chip without a value is hidden and keeps its text; the optional must not be read when it
    // is empty.
    if (_summary.avgRating)
        _rating->setText(summaryRatingText(*_summary.avgRating));
    if (_summary.feedbackCount)
        _count->setText(summaryCountText(*_summary.feedbackCount));
}

void SummaryListCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ZColorScheme scheme = ZColors::isDark(this) ? ZColorScheme::dark() : ZColorScheme::light();
    const qreal border = _selected ? 2.0 : 1.0;
    // A pen draws centred on its path, so the outline is moved in by half the border: 1 pixel for
    // the selected width of 2, half a pixel otherwise. The whole stroke then falls inside the
    // widget instead of being cut at its edge.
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
    // The pressed state is read and cleared before anything else, so the tint goes away however
    // the press ends.
    const bool wasPressed = _pressed;
    _pressed = false;
    update();
    QFrame::mouseReleaseEvent(event);
    // A click needs a press and a release of the left button on the card; dragging off it before
    // releasing cancels. The signal comes last, so no member is used after the connected slots
    // have run.
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void SummaryListCard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit clicked();
        // Returning here keeps the key event accepted, so it does not travel on to a parent such
        // as a scroll area, which could scroll on Space.
        return;
    }
    QFrame::keyPressEvent(event);
}

void SummaryListCard::applyLook()
{
    const QString text = formatSummaryPeriod(_summary.periodStart, _summary.periodEnd);
    _period->setText(text);
    // The card shows its period in a child label, so it needs a name of its own for screen readers
    // when it has the focus.
    setAccessibleName(text);
    _check->setPixmap(ZIcons::pixmap(QStringLiteral("check_circle"), ZColors::primary(this), 18));
}

#include "moc_summary_list_card.cpp"
