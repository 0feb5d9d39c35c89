/*
 * Builds a feedback card once and then changes it in place. The constructor makes the widgets; a
 * new feedback, selection or table label goes through a setter that touches only the parts
 * concerned. Pills are derived from the feedback as plain values first and then matched to widgets
 * by category. Whatever depends on language, theme or the current time is written in one function,
 * which runs from the look binding and again after a change of feedback or selection.
 */
#include "features/feedback/ui/widgets/feedback_card.h"

#include "features/feedback/ui/feedback_category_localization.h"
#include "features/feedback/ui/feedback_formatting.h"
#include "features/feedback/ui/locale/feedback_strings.h"
#include "features/feedback/ui/widgets/detail_pill.h"
#include "features/feedback/ui/widgets/star_rating.h"
#include "platform/text/display_text.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/widgets/clamped_label.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/flow_layout.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// One limit for both kinds of pill together, not for each.
constexpr int kMaxPills = 3;

QLabel *cardLabel(const QString &text, const char *style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    ZStyleVariant::setProperty(label, ZStyleVariant::textStyleProperty, style);
    return label;
}

} // namespace

FeedbackCard::FeedbackCard(const FeedbackModel &feedback, bool selected, std::optional<QString> tableLabel,
                           QWidget *parent)
    : QFrame(parent), _feedback(feedback), _selected(selected)
{
    setObjectName(QStringLiteral("feedbackCard"));
    setProperty("feedbackId", feedback.id());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    _top = top;
    top->setSpacing(0);
    _stars = new FeedbackStarRating(feedback.rating(), 18, this);
    top->addWidget(_stars, 0, Qt::AlignTop);
    top->addSpacing(10);
    _pillBox = new QWidget(this);
    _pillBox->setObjectName(QStringLiteral("feedbackCardPills"));
    auto *pillFlow = new ZFlowLayout(_pillBox, 6, 6);
    pillFlow->setContentsMargins(0, 0, 0, 0);
    // Rows are keyed by category id, so a category whose tone changes is still the same row. The
    // second function makes a widget for a new key, and the last one updates a widget that exists.
    _pillRows.emplace(
        pillFlow, [](const Pill &pill) { return FeedbackCategoryX::id(pill.category); },
        [this](const Pill &pill) {
            auto *widget = new FeedbackDetailPill(pill.label(), {}, {}, 0.0, true, _pillBox);
            _showPill(widget, pill);
            return widget;
        },
        &FeedbackCard::_showPill);
    _showPills();
    top->addWidget(_pillBox, 1);
    // Comes after the pill box has been added, because the label and its gap are appended at the
    // row's end.
    setTableLabel(std::move(tableLabel));
    column->addLayout(top);

    // Starts without height; _showComment sets the real one, depending on whether there is a
    // comment.
    _commentGap = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addItem(_commentGap);
    _comment = new ZClampedLabel(QString(), 2, this);
    _comment->setObjectName(QStringLiteral("feedbackCardComment"));
    ZStyleVariant::setProperty(_comment, ZStyleVariant::textStyleProperty, "bodyMedium");
    _comment->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(_comment);
    _showComment();
    column->addSpacing(10);
    _age = cardLabel(QString(), "labelSmall", this);
    _age->setObjectName(QStringLiteral("feedbackCardAge"));
    ZStyleVariant::setProperty(_age, ZStyleVariant::toneProperty, "secondary");
    column->addWidget(_age);
    // Bound last, since _applyLook uses the pills, the comment and the age label, and is what
    // fills in the age and the comment text.
    ZLook::bind(this, [this] { _applyLook(); });
}

namespace {

// A missing comment and an empty one count as the same.
bool hasComment(const FeedbackModel &feedback) { return feedback.comment() && !feedback.comment()->isEmpty(); }

} // namespace

// The label exists even without a comment, merely hidden, so the answer comes from the feedback
// and not from the pointer.
QLabel *FeedbackCard::commentLabel() const { return hasComment(_feedback) ? _comment : nullptr; }

void FeedbackCard::setFeedback(const FeedbackModel &feedback)
{
    if (feedback == _feedback)
        return;
    _feedback = feedback;
    _stars->setRating(feedback.rating());
    // Compares category, tone and order. With equal pills the row is left alone, and _applyLook
    // below still renews the labels.
    if (_pillsOf(feedback) != _pills)
        _showPills();
    _showComment();
    _applyLook();
}

void FeedbackCard::setSelected(bool selected)
{
    if (selected == _selected)
        return;
    _selected = selected;
    _applyLook();
}

QString FeedbackCard::Pill::label() const
{
    if (tone)
        return FeedbackCategoryBadge{category, *tone}.label();
    return feedbackCategoryLabel(category);
}

// Fills the list from the guest's badges first and gives what room is left to the analysis. Two
// badges and three analysis-only categories give both badges and the first of the three; three
// badges leave no room for the analysis.
QList<FeedbackCard::Pill> FeedbackCard::_pillsOf(const FeedbackModel &feedback)
{
    QList<Pill> pills;
    for (const FeedbackCategoryBadge &badge : buildCategoryBadges(feedback)) {
        if (pills.size() == kMaxPills)
            return pills;
        pills.append({badge.category, badge.tone});
    }
    for (FeedbackCategory category : analysisOnlyCategories(feedback)) {
        if (pills.size() == kMaxPills)
            return pills;
        pills.append({category, std::nullopt});
    }
    return pills;
}

void FeedbackCard::_showPill(FeedbackDetailPill *widget, const Pill &pill)
{
    // An analysis-only pill passes an invalid colour, which makes the pill fall back to the
    // theme's border and panel colours and set no text colour of its own.
    const QColor tone = pill.tone ? FeedbackCategoryBadge{pill.category, *pill.tone}.color() : QColor();
    widget->setTone(tone, tone, pill.tone ? 0.08 : 0.0);
    widget->setFullText(pill.label());
}

void FeedbackCard::_showPills()
{
    // The pills that stay keep their widgets; only a changed tone or label is shown on them.
    _pills = _pillsOf(_feedback);
    _pillRows->show(_pills);
}

void FeedbackCard::_showComment()
{
    // Without a comment the card has no line and no space for it.
    const bool shown = hasComment(_feedback);
    // Resizing a spacer that is already in a layout does not make the layout measure again, hence
    // the invalidate below.
    _commentGap->changeSize(0, shown ? 12 : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    _comment->setVisible(shown);
    if (layout())
        layout()->invalidate();
}

QLabel *FeedbackCard::tableLabel() const { return _table; }

// The gap and the label exist together or not at all, so testing _table is enough for both.
void FeedbackCard::setTableLabel(std::optional<QString> label)
{
    if (!label) {
        // No label: no text and no space for it.
        if (_table) {
            // removeItem hands the spacer back to the caller, so it has to be deleted here. The
            // label needs no such step: a deleted widget leaves its layout by itself.
            _top->removeItem(_tableGap);
            delete _tableGap;
            _tableGap = nullptr;
            delete _table;
            _table = nullptr;
        }
        return;
    }
    if (_table) {
        _table->setFullText(displayText(*label));
        return;
    }
    _tableGap = new QSpacerItem(12, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    _top->addItem(_tableGap);
    // A long table name is cut with an ellipsis: it gives up its width before the pills do.
    _table = new ZElidedLabel(displayText(*label), this);
    _table->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    ZStyleVariant::setProperty(_table, ZStyleVariant::textStyleProperty, "labelMedium");
    ZStyleVariant::setProperty(_table, ZStyleVariant::toneProperty, "secondary");
    ZStyleVariant::setProperty(_table, ZStyleVariant::emphasisProperty, "semibold");
    _table->setObjectName(QStringLiteral("feedbackCardTable"));
    _top->addWidget(_table, 0, Qt::AlignTop);
}

QStringList FeedbackCard::pillLabels() const
{
    QStringList labels;
    for (const FeedbackDetailPill *pill : _pillRows->widgets())
        labels << pill->fullText();
    return labels;
}

// Relies on _pills and the pill widgets having the same length and order, so after a change of
// feedback _showPills must have run first.
void FeedbackCard::_applyLook()
{
    const QList<FeedbackDetailPill *> &pills = _pillRows->widgets();
    for (qsizetype i = 0; i < pills.size(); ++i)
        pills[i]->setFullText(_pills[i].label());
    // Without a comment the hidden label keeps its former text, which commentLabel does not hand
    // out.
    if (hasComment(_feedback))
        _comment->setFullText(
            feedbackCommentPreview(displayText(*_feedback.comment(), ::tr(ZFeedbackStrings::noCommentYet))));
    // The age is measured against the moment of this call and stays as written until the next one.
    _age->setText(feedbackAgeText(_feedback.createdAt(), ZInstant::nowUtc()));
    ZStyleVariant::set(this, ZStyleVariant::feedbackCard);
    ZStyleVariant::setProperty(this, ZStyleVariant::selectedProperty, _selected);
}

void FeedbackCard::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // The release reaches the card that took the press even when the pointer has left it; dragging
    // off the card before letting go therefore does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void FeedbackCard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit clicked();
        return;
    }
    // Other keys go to the base class, which ignores them, so they travel on to the parent
    // widgets; that is how F5 can reach the page.
    QFrame::keyPressEvent(event);
}

#include "moc_feedback_card.cpp"
