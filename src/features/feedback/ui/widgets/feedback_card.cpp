#include "features/feedback/ui/widgets/feedback_card.h"

#include "features/feedback/ui/feedback_category_localization.h"
#include "features/feedback/ui/feedback_formatting.h"
#include "features/feedback/ui/locale/feedback_strings.h"
#include "features/feedback/ui/widgets/detail_pill.h"
#include "features/feedback/ui/widgets/star_rating.h"
#include "platform/text/display_text.h"
#include "ui/design/colors.h"
#include "ui/design/look.h"
#include "ui/design/style_sheet.h"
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
    top->addWidget(new FeedbackStarRating(feedback.rating(), 18, this), 0, Qt::AlignTop);
    top->addSpacing(10);
    auto *pills = new QWidget(this);
    pills->setObjectName(QStringLiteral("feedbackCardPills"));
    auto *flow = new ZFlowLayout(pills, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    int placed = 0;
    for (const FeedbackCategoryBadge &badge : buildCategoryBadges(feedback)) {
        if (placed == kMaxPills)
            break;
        auto *pill = new FeedbackDetailPill(badge.label(), badge.color(), badge.color(), 0.08, true, pills);
        _pills.append({pill, [badge] { return badge.label(); }});
        flow->addWidget(pill);
        ++placed;
    }
    for (FeedbackCategory category : analysisOnlyCategories(feedback)) {
        if (placed == kMaxPills)
            break;
        auto *pill = new FeedbackDetailPill(feedbackCategoryLabel(category), {}, {}, 0.0, true, pills);
        _pills.append({pill, [category] { return feedbackCategoryLabel(category); }});
        flow->addWidget(pill);
        ++placed;
    }
    top->addWidget(pills, 1);
    setTableLabel(std::move(tableLabel));
    column->addLayout(top);

    if (feedback.comment() && !feedback.comment()->isEmpty()) {
        column->addSpacing(12);
        _comment = new ZClampedLabel(QString(), 2, this);
        _comment->setObjectName(QStringLiteral("feedbackCardComment"));
        ZStyleVariant::setProperty(_comment, ZStyleVariant::textStyleProperty, "bodyMedium");
        _comment->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        column->addWidget(_comment);
    }
    column->addSpacing(10);
    _age = cardLabel(QString(), "labelSmall", this);
    _age->setObjectName(QStringLiteral("feedbackCardAge"));
    column->addWidget(_age);
    ZLook::bind(this, [this] { _applyLook(); });
}

QLabel *FeedbackCard::commentLabel() const { return _comment; }

QLabel *FeedbackCard::tableLabel() const { return _table; }

void FeedbackCard::setTableLabel(std::optional<QString> label)
{
    if (!label) {
        // No label: no text and no space for it.
        if (_table) {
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
    _table->setObjectName(QStringLiteral("feedbackCardTable"));
    _top->addWidget(_table, 0, Qt::AlignTop);
}

QStringList FeedbackCard::pillLabels() const
{
    QStringList labels;
    for (const FeedbackDetailPill *pill : findChildren<FeedbackDetailPill *>())
        labels << pill->fullText();
    return labels;
}

void FeedbackCard::_applyLook()
{
    for (const Pill &pill : std::as_const(_pills))
        pill.widget->setFullText(pill.label());
    if (_comment)
        _comment->setFullText(
            feedbackCommentPreview(displayText(*_feedback.comment(), ::tr(ZFeedbackStrings::noCommentYet))));
    _age->setText(feedbackAgeText(_feedback.createdAt(), ZInstant::nowUtc()));
    const QColor outline = _selected ? ZColors::withOpacity(ZColors::primary(this), 0.35) : QColor(Qt::transparent);
    const QString style =
        (QStringLiteral("QFrame#feedbackCard { background: %1; border: 2px solid %2; border-radius: 16px; }"
                        "QLabel#feedbackCardTable { font-weight: 600; color: %3; }"
                        "QLabel#feedbackCardAge { color: %3; }")
             .arg(ZStyleSheet::colorText(ZColors::cardSurface(this)), ZStyleSheet::colorText(outline),
                  ZStyleSheet::colorText(ZColors::textSecondary(this))));
    // A style sheet changes the palette: set it only when it differs, or the change would come back here.
    if (styleSheet() != style)
        setStyleSheet(style);
}

void FeedbackCard::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void FeedbackCard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit clicked();
        return;
    }
    QFrame::keyPressEvent(event);
}

#include "moc_feedback_card.cpp"
