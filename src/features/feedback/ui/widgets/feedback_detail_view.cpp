#include "features/feedback/ui/widgets/feedback_detail_view.h"

#include "features/feedback/domain/feedback_detail_notifier.h"
#include "features/feedback/domain/feedback_table_label.h"
#include "features/feedback/ui/feedback_category_localization.h"
#include "features/feedback/ui/feedback_deletion.h"
#include "features/feedback/ui/feedback_formatting.h"
#include "features/feedback/ui/locale/feedback_strings.h"
#include "features/feedback/ui/widgets/delayed_loading_indicator.h"
#include "features/feedback/ui/widgets/detail_pill.h"
#include "features/feedback/ui/widgets/star_rating.h"
#include "features/qr_codes/domain/qr_code_notifier.h"
#include "platform/async/fire_and_forget.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "platform/state/watch.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/error_state.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/spinner.h"
#include "utils/app_error.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel *detailLabel(const QString &text, const char *style, QWidget *parent, const QString &name = {})
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!name.isEmpty())
        label->setObjectName(name);
    ZStyleVariant::setProperty(label, ZStyleVariant::textStyleProperty, style);
    return label;
}

QFrame *box(QWidget *parent, const QString &name, const QColor &fill, int radius, int padding)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: %3px; }")
                             .arg(name, fill.name(QColor::HexArgb))
                             .arg(radius));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);
    return frame;
}

// A titled block: the title bold, `gap` pixels (12 by default), the content.
QFrame *section(QWidget *parent, const QString &name, const QString &title, QWidget *content, int gap = 12)
{
    QFrame *frame = box(parent, name, ZColors::cardSurface(parent), 18, 20);
    auto *column = static_cast<QVBoxLayout *>(frame->layout());
    auto *heading = detailLabel(title, "titleMedium", frame);
    heading->setStyleSheet(QStringLiteral("font-weight: 700;"));
    column->addWidget(heading);
    column->addSpacing(gap);
    content->setParent(frame);
    column->addWidget(content);
    return frame;
}

QWidget *signalTile(FeedbackCategory category, const FeedbackCategoryAnalysis &analysis, bool dark, bool pillAtEnd,
                    QWidget *parent)
{
    const QColor color = feedbackPolarityColor(analysis.polarity(), dark);
    QFrame *frame = box(parent, QStringLiteral("feedbackCategorySignal"), ZColors::withOpacity(color, 0.08), 14, 14);
    frame->setProperty("category", FeedbackCategoryX::id(category));
    auto *column = static_cast<QVBoxLayout *>(frame->layout());
    auto *top = new QHBoxLayout;
    auto *name = detailLabel(feedbackCategoryLabel(category), "bodyMedium", frame);
    name->setStyleSheet(QStringLiteral("font-weight: 700;"));
    name->setWordWrap(false);
    top->addWidget(name, pillAtEnd ? 1 : 0);
    if (!pillAtEnd)
        top->addSpacing(10);
    auto *pill = detailLabel(feedbackPolarityLabel(analysis.polarity()), "bodySmall", frame,
                             QStringLiteral("feedbackCategorySignalPolarity"));
    pill->setWordWrap(false);
    pill->setStyleSheet(QStringLiteral("font-weight: 700; color: %1; background: %2; border-radius: 12px; "
                                       "padding: 6px 10px;")
                            .arg(color.name(), ZColors::withOpacity(color, 0.14).name(QColor::HexArgb)));
    top->addWidget(pill);
    if (!pillAtEnd)
        top->addStretch(1);
    column->addLayout(top);
    column->addSpacing(8);
    auto *confidence = detailLabel(
        trArgs(ZFeedbackStrings::aiConfidence,
               {{QStringLiteral("percent"), QString::number(feedbackConfidencePercent(analysis.confidence()))}}),
        "bodySmall", frame, QStringLiteral("feedbackCategorySignalConfidence"));
    confidence->setStyleSheet(QStringLiteral("color: %1;").arg(ZColors::textSecondary(parent).name(QColor::HexArgb)));
    column->addWidget(confidence);
    if (analysis.evidence() && !analysis.evidence()->isEmpty()) {
        column->addSpacing(8);
        column->addWidget(
            detailLabel(*analysis.evidence(), "bodyMedium", frame, QStringLiteral("feedbackCategoryEvidence")));
    }
    return frame;
}

} // namespace

FeedbackDetailView::FeedbackDetailView(ZProviderContainer &container, ZRouterEngine &router, QString feedbackId,
                                       Mode mode, QWidget *parent)
    : QWidget(parent), _container(container), _router(&router), _feedbackId(std::move(feedbackId)), _mode(mode),
      _layout(new QVBoxLayout(this))
{
    setObjectName(mode == Mode::pane ? QStringLiteral("feedbackDetailPane") : QStringLiteral("feedbackDetailBody"));
    _layout->setContentsMargins(0, 0, 0, 0);
    zWatch(this, container, qrCodeNotifierProvider, [this](const ZAsyncValue<QList<TableModel>> &tables) {
        _tables = tables.isData() ? *tables.valueOrNull() : QList<TableModel>();
        if (_content)
            _render();
    });
    zWatch(this, container, feedbackDetailNotifierProvider(_feedbackId),
           [this](const ZAsyncValue<std::optional<FeedbackModel>> &state) {
               _state = state;
               _render();
           });
    // Its colours and texts are made as it renders: a theme or language switch renders it again.
    ZLook::bind(this, [this] {
        if (_content)
            _render();
    });
}

void FeedbackDetailView::requestDelete()
{
    if (!_feedback || !_router)
        return;
    fireAndForget(showFeedbackDeleteConfirmation(this, _container, *_router, _feedbackId),
                  QStringLiteral("FeedbackDetailView.delete"));
}

void FeedbackDetailView::_render()
{
    if (_content) {
        _layout->removeWidget(_content);
        _content->hide();
        _content->deleteLater();
    }
    const bool pane = _mode == Mode::pane;
    _feedback.reset();
    if (_state.hasValue() && !_state.isLoading())
        _feedback = *_state.valueOrNull();
    else if (_state.hasValue() && _state.isRefreshing())
        _feedback = *_state.valueOrNull();
    const auto retry = [this] { _container.retry(feedbackDetailNotifierProvider(_feedbackId)); };

    if (_state.hasError() && !_state.isLoading()) {
        _content = new ZErrorState(pane ? ::tr(ZFeedbackStrings::couldNotLoadFeedback)
                                        : ::tr(ZFeedbackStrings::couldNotLoadThisFeedback),
                                   ZAppError::loadMessage(_state.error(), ::tr(ZGeneralStrings::tryAgainInMoment)),
                                   QStringLiteral("Try Again"), retry, this);
    } else if (!_state.hasValue()) {
        if (pane) {
            QFrame *card = box(this, QStringLiteral("feedbackDetailLoadingCard"), ZColors::cardSurface(this), 18, 24);
            card->layout()->addWidget(
                new FeedbackDelayedLoadingIndicator(QStringLiteral("feedbackDetailSpinner"), card));
            _content = card;
        } else {
            auto *holder = new QWidget(this);
            auto *column = new QVBoxLayout(holder);
            auto *spinner = new ZSpinner(36, 3.0, holder);
            spinner->setObjectName(QStringLiteral("feedbackDetailPageSpinner"));
            column->addWidget(spinner, 0, Qt::AlignCenter);
            _content = holder;
        }
    } else if (!_feedback || !*_state.valueOrNull()) {
        _feedback.reset();
        QFrame *card = box(this, QStringLiteral("feedbackDetailMissing"), ZColors::cardSurface(this), 18, 24);
        card->layout()->addWidget(detailLabel(
            pane ? ::tr(ZFeedbackStrings::selectFeedbackPlaceholder) : ::tr(ZFeedbackStrings::feedbackNotFound),
            pane ? "bodyMedium" : "bodyLarge", card, QStringLiteral("feedbackDetailMissingText")));
        auto *holder = new QWidget(this);
        auto *column = new QVBoxLayout(holder);
        column->setContentsMargins(0, pane ? 0 : 24, 0, 0);
        column->addWidget(card);
        column->addStretch(1);
        _content = holder;
    } else {
        _feedback = **_state.valueOrNull();
        _content = _buildFeedback(*_feedback);
    }
    _layout->addWidget(_content);
    emit feedbackChanged();
}

QWidget *FeedbackDetailView::_buildFeedback(const FeedbackModel &feedback)
{
    const bool pane = _mode == Mode::pane;
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("feedbackDetailScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("feedbackDetailContent"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(pane ? 24 : 0, pane ? 24 : 16, pane ? 24 : 0, 24);
    column->setSpacing(0);
    const QString date = feedbackDateTimeText(feedback.createdAt());
    const std::optional<QString> table = resolveFeedbackTableLabel(feedback.tableId(), _tables);

    if (pane) {
        auto *top = new QHBoxLayout;
        auto *titles = new QVBoxLayout;
        auto *title = detailLabel(::tr(ZFeedbackStrings::feedbackDetailsTitle), "headlineSmall", body);
        title->setStyleSheet(QStringLiteral("font-weight: 700;"));
        titles->addWidget(title);
        titles->addSpacing(8);
        auto *when = detailLabel(date, "bodySmall", body, QStringLiteral("feedbackDetailDate"));
        when->setStyleSheet(QStringLiteral("color: %1;").arg(ZColors::textSecondary(this).name(QColor::HexArgb)));
        titles->addWidget(when);
        top->addLayout(titles, 1);
        auto *remove = new QToolButton(body);
        remove->setObjectName(QStringLiteral("feedbackDeleteButton"));
        remove->setIcon(ZIcons::icon(QStringLiteral("delete_outline"), feedbackErrorColor(this)));
        remove->setIconSize(QSize(24, 24));
        remove->setAutoRaise(true);
        remove->setToolTip(::tr(ZFeedbackStrings::deleteFeedbackTooltip));
        connect(remove, &QToolButton::clicked, this, &FeedbackDetailView::requestDelete);
        top->addWidget(remove, 0, Qt::AlignTop);
        column->addLayout(top);
        column->addSpacing(20);
        QFrame *rating = box(body, QStringLiteral("feedbackDetailRating"), ZColors::cardSurface(this), 18, 20);
        auto *row = new QHBoxLayout;
        row->addWidget(new FeedbackStarRating(feedback.rating(), 24, rating));
        row->addSpacing(16);
        auto *outOf = detailLabel(
            trArgs(ZFeedbackStrings::ratingOutOfFive, {{QStringLiteral("rating"), QString::number(feedback.rating())}}),
            "titleLarge", rating, QStringLiteral("feedbackDetailRatingText"));
        outOf->setStyleSheet(QStringLiteral("font-weight: 700;"));
        row->addWidget(outOf);
        row->addStretch(1);
        static_cast<QVBoxLayout *>(rating->layout())->addLayout(row);
        column->addWidget(rating);
    } else {
        auto *heading = detailLabel(::tr(ZFeedbackStrings::guestFeedbackHeading), "headlineSmall", body);
        heading->setStyleSheet(QStringLiteral("font-weight: 700;"));
        column->addWidget(heading);
        column->addSpacing(8);
        auto *received = detailLabel(trArgs(ZFeedbackStrings::receivedOnDateTime, {{QStringLiteral("datetime"), date}}),
                                     "bodyMedium", body, QStringLiteral("feedbackDetailDate"));
        received->setStyleSheet(QStringLiteral("color: %1;").arg(ZColors::textSecondary(this).name(QColor::HexArgb)));
        column->addWidget(received);
        column->addSpacing(20);
        auto *stars = new QWidget;
        auto *row = new QHBoxLayout(stars);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new FeedbackStarRating(feedback.rating(), 30, stars));
        row->addSpacing(16);
        auto *outOf = detailLabel(
            trArgs(ZFeedbackStrings::ratingOutOfFive, {{QStringLiteral("rating"), QString::number(feedback.rating())}}),
            "titleLarge", stars, QStringLiteral("feedbackDetailRatingText"));
        outOf->setStyleSheet(QStringLiteral("font-weight: 700;"));
        row->addWidget(outOf);
        row->addStretch(1);
        column->addWidget(
            section(body, QStringLiteral("feedbackDetailRating"), ::tr(ZFeedbackStrings::ratingLabel), stars, 14));
        column->addSpacing(24);
    }

    // The pane puts 20 pixels before each section; the page a fixed space after each card (24 after the analysis).
    const auto addSection = [&](const QString &name, const QString &title, QWidget *content, int after = 16) {
        if (pane)
            column->addSpacing(20);
        column->addWidget(section(body, name, title, content));
        if (!pane)
            column->addSpacing(after);
    };
    if (feedback.comment() && !feedback.comment()->isEmpty())
        addSection(QStringLiteral("feedbackDetailComment"), ::tr(ZFeedbackStrings::commentColumnTitle),
                   detailLabel(*feedback.comment(), "bodyLarge", nullptr, QStringLiteral("feedbackDetailCommentText")));
    if (pane || table) {
        QLabel *pill = nullptr;
        if (pane) {
            pill = new FeedbackDetailPill(table.value_or(::tr(ZFeedbackStrings::tableUnavailable)), {}, {}, 0.0, false);
        } else {
            // The page's own pill: the label large and semibold on the card surface.
            pill = detailLabel(*table, "bodyLarge", nullptr);
            pill->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 20px; padding: 8px 12px; "
                                               "font-weight: 600; }")
                                    .arg(ZColors::cardSurface(this).name(QColor::HexArgb)));
        }
        pill->setObjectName(QStringLiteral("feedbackDetailTable"));
        auto *holder = new QWidget;
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        pill->setParent(holder);
        row->addWidget(pill);
        row->addStretch(1);
        addSection(QStringLiteral("feedbackDetailTableSection"), ::tr(ZFeedbackStrings::table), holder);
    }
    const QList<FeedbackCategoryBadge> badges = buildCategoryBadges(feedback);
    if (!badges.isEmpty()) {
        auto *holder = new QWidget;
        auto *flow = new ZFlowLayout(holder, pane ? 10 : 8, pane ? 10 : 8);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const FeedbackCategoryBadge &badge : badges) {
            auto *pill = new FeedbackDetailPill(badge.label(), badge.color(), badge.color(), 0.08, false, holder);
            // The page's tag pills: medium body text, semibold.
            if (!pane)
                pill->setTextStyle("bodyMedium", 600);
            flow->addWidget(pill);
        }
        addSection(QStringLiteral("feedbackDetailSelected"), ::tr(ZFeedbackStrings::guestSelectedCategories), holder);
    }
    const std::optional<FeedbackAIAnalysis> &analysis = feedback.aiAnalysis();
    const bool analysisHasContent =
        analysis && (!analysis->summary().isEmpty() || !analysis->mentionedCategories().isEmpty());
    if (pane || analysisHasContent)
        addSection(QStringLiteral("feedbackDetailAnalysis"),
                   pane ? ::tr(ZFeedbackStrings::aiAnalysis) : ::tr(ZFeedbackStrings::aiAnalysisSectionTitle),
                   _buildAnalysis(feedback, nullptr), 24);
    column->addStretch(1);
    scroll->setWidget(body);
    if (!pane)
        return scroll;
    QFrame *card = box(this, QStringLiteral("feedbackDetailCard"), ZColors::panelSurface(this), 18, 0);
    card->layout()->addWidget(scroll);
    return card;
}

QWidget *FeedbackDetailView::_buildAnalysis(const FeedbackModel &feedback, QWidget *parent)
{
    const bool pane = _mode == Mode::pane;
    const bool dark = ZColors::isDark(this);
    auto *holder = new QWidget(parent);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QString secondary = QStringLiteral("color: %1;").arg(ZColors::textSecondary(this).name(QColor::HexArgb));
    const std::optional<FeedbackAIAnalysis> &analysis = feedback.aiAnalysis();
    if (!analysis) {
        auto *none = detailLabel(::tr(ZFeedbackStrings::noAiInsightsAvailableYet), "bodyMedium", holder,
                                 QStringLiteral("feedbackDetailNoAnalysis"));
        none->setStyleSheet(secondary);
        column->addWidget(none);
        return holder;
    }
    if (!analysis->summary().isEmpty()) {
        auto *title = detailLabel(::tr(ZFeedbackStrings::aiSummary), "titleSmall", holder);
        title->setStyleSheet(QStringLiteral("font-weight: 700;"));
        column->addWidget(title);
        column->addSpacing(8);
        column->addWidget(
            detailLabel(analysis->summary(), "bodyMedium", holder, QStringLiteral("feedbackDetailSummary")));
        column->addSpacing(16);
    }
    const QList<FeedbackCategory> mentioned = analysis->mentionedCategories();
    if (mentioned.isEmpty()) {
        auto *none = detailLabel(::tr(ZFeedbackStrings::noCategorySignalsYet), "bodyMedium", holder,
                                 QStringLiteral("feedbackDetailNoSignals"));
        none->setStyleSheet(secondary);
        column->addWidget(none);
        return holder;
    }
    auto *title = detailLabel(::tr(ZFeedbackStrings::aiDetectedCategories), "titleSmall", holder);
    title->setStyleSheet(QStringLiteral("font-weight: 700;"));
    column->addWidget(title);
    column->addSpacing(pane ? 10 : 8);
    for (FeedbackCategory category : mentioned) {
        column->addWidget(signalTile(category, analysis->analysisFor(category), dark, !pane, holder));
        column->addSpacing(12);
    }
    return holder;
}

#include "moc_feedback_detail_view.cpp"
