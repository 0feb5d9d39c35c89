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
#include "platform/text/display_text.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/error_state.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/state_views.h"
#include "ui/widgets/wrap_anywhere_label.h"
#include "utils/app_error.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// A text made from a catalogue: made when the widget is built and again after a language switch.
using Text = std::function<QString()>;

ZWrapAnywhereLabel *detailLabel(const QString &text, const char *style, QWidget *parent, const QString &name = {})
{
    auto *label = new ZWrapAnywhereLabel(text, parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!name.isEmpty())
        label->setObjectName(name);
    ZStyleVariant::setProperty(label, ZStyleVariant::textStyleProperty, style);
    return label;
}

// A label whose text comes from `text`, in `tone` ("secondary", ...) when one is given.
ZWrapAnywhereLabel *detailLabel(Text text, const char *style, QWidget *parent, const QString &name = {},
                                const char *tone = "")
{
    ZWrapAnywhereLabel *label = detailLabel(QString(), style, parent, name);
    ZLocaleState::bindTexts(label, [label, text = std::move(text)] { label->setFullText(text()); });
    ZStyleVariant::setProperty(label, ZStyleVariant::toneProperty, tone);
    return label;
}

ZWrapAnywhereLabel *boldLabel(Text text, const char *style, QWidget *parent)
{
    ZWrapAnywhereLabel *label = detailLabel(std::move(text), style, parent);
    ZStyleVariant::setProperty(label, ZStyleVariant::emphasisProperty, "bold");
    return label;
}

// A box of the `surface` variant ("tile", "plainPanel") with `corners` and `padding` around its content.
QFrame *box(QWidget *parent, const QString &name, const char *surface, const char *corners, int padding)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    ZStyleVariant::set(frame, surface);
    ZStyleVariant::setProperty(frame, ZStyleVariant::cornersProperty, corners);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);
    return frame;
}

// A titled block: the title bold, `gap` pixels (12 by default), the content.
QFrame *section(QWidget *parent, const QString &name, Text title, QWidget *content, int gap = 12)
{
    QFrame *frame = box(parent, name, ZStyleVariant::tile, "medium", 20);
    auto *column = static_cast<QVBoxLayout *>(frame->layout());
    column->addWidget(boldLabel(std::move(title), "titleMedium", frame));
    column->addSpacing(gap);
    content->setParent(frame);
    column->addWidget(content);
    return frame;
}

QWidget *signalTile(FeedbackCategory category, const FeedbackCategoryAnalysis &analysis, bool pillAtEnd,
                    QWidget *parent)
{
    const FeedbackPolarity polarity = analysis.polarity();
    const auto color = [polarity](const QWidget *context) {
        return feedbackPolarityColor(polarity, ZColors::isDark(context));
    };
    QFrame *frame = box(parent, QStringLiteral("feedbackCategorySignal"), ZStyleVariant::tile, "small", 14);
    ZLook::bind(frame,
                [frame, color] { ZStyleVariant::setAccent(frame, {}, ZColors::withOpacity(color(frame), 0.08)); });
    frame->setProperty("category", FeedbackCategoryX::id(category));
    auto *column = static_cast<QVBoxLayout *>(frame->layout());
    auto *top = new QHBoxLayout;
    auto *name = boldLabel([category] { return feedbackCategoryLabel(category); }, "bodyMedium", frame);
    name->setWordWrap(false);
    top->addWidget(name, pillAtEnd ? 1 : 0);
    if (!pillAtEnd)
        top->addSpacing(10);
    auto *pill = detailLabel([polarity] { return feedbackPolarityLabel(polarity); }, "bodySmall", frame,
                             QStringLiteral("feedbackCategorySignalPolarity"));
    pill->setWordWrap(false);
    ZStyleVariant::set(pill, ZStyleVariant::tonePill);
    ZLook::bind(pill, [pill, color] {
        const QColor tone = color(pill);
        ZStyleVariant::setAccent(pill, tone, ZColors::withOpacity(tone, 0.14));
    });
    top->addWidget(pill);
    if (!pillAtEnd)
        top->addStretch(1);
    column->addLayout(top);
    column->addSpacing(8);
    const QString percent = QString::number(feedbackConfidencePercent(analysis.confidence()));
    column->addWidget(detailLabel(
        [percent] {
            return trArgs(ZFeedbackStrings::aiConfidence, {{QStringLiteral("percent"), percent}});
        },
        "bodySmall", frame, QStringLiteral("feedbackCategorySignalConfidence"), "secondary"));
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
    zWatch(this, container, qrCodeNotifierProvider, [this](const ZAsyncValue<ZRowList<TableModel>> &tables) {
        // Tables being read again keep their labels until the answer.
        const QList<TableModel> known = tables.hasValue() ? tables.valueOrNull()->rows : QList<TableModel>();
        if (known == _tables)
            return;
        _tables = known;
        if (_shown)
            _render();
    });
    _buildViews();
    _watchFeedback();
}

void FeedbackDetailView::showFeedback(const QString &feedbackId)
{
    if (feedbackId == _feedbackId)
        return;
    _feedbackId = feedbackId;
    _watchFeedback();
}

void FeedbackDetailView::_watchFeedback()
{
    delete _watch;
    _watch = zWatch(this, _container, feedbackDetailNotifierProvider(_feedbackId),
                    [this](const ZAsyncValue<std::optional<FeedbackModel>> &state) {
                        _state = state;
                        _render();
                    });
}

void FeedbackDetailView::_buildViews()
{
    const bool pane = _mode == Mode::pane;
    if (pane) {
        QFrame *card = box(this, QStringLiteral("feedbackDetailLoadingCard"), ZStyleVariant::tile, "medium", 24);
        _loadingIndicator = new FeedbackDelayedLoadingIndicator(QStringLiteral("feedbackDetailSpinner"), card);
        card->layout()->addWidget(_loadingIndicator);
        _loadingView = card;
    } else {
        auto *holder = new QWidget(this);
        auto *column = new QVBoxLayout(holder);
        auto *spinner = new ZSpinner(36, 3.0, holder);
        spinner->setObjectName(QStringLiteral("feedbackDetailPageSpinner"));
        column->addWidget(spinner, 0, Qt::AlignCenter);
        _loadingView = holder;
    }
    _errorView = new ZErrorState(
        [pane] {
            return pane ? ::tr(ZFeedbackStrings::couldNotLoadFeedback)
                        : ::tr(ZFeedbackStrings::couldNotLoadThisFeedback);
        },
        [] { return QString(); }, [] { return QStringLiteral("Try Again"); },
        [this] { _container.retry(feedbackDetailNotifierProvider(_feedbackId)); }, this);
    QFrame *card = box(this, QStringLiteral("feedbackDetailMissing"), ZStyleVariant::tile, "medium", 24);
    card->layout()->addWidget(detailLabel(
        [pane] {
            return pane ? ::tr(ZFeedbackStrings::selectFeedbackPlaceholder) : ::tr(ZFeedbackStrings::feedbackNotFound);
        },
        pane ? "bodyMedium" : "bodyLarge", card, QStringLiteral("feedbackDetailMissingText")));
    _missingView = new QWidget(this);
    auto *column = new QVBoxLayout(_missingView);
    column->setContentsMargins(0, pane ? 0 : 24, 0, 0);
    column->addWidget(card);
    _feedbackView = new QWidget(this);
    auto *holder = new QVBoxLayout(_feedbackView);
    holder->setContentsMargins(0, 0, 0, 0);
    _views = new ZStateViews(this);
    _views->add(_loadingView);
    _views->add(_errorView);
    _views->add(_missingView, ZStateViews::Placement::top);
    _views->add(_feedbackView);
    _layout->addWidget(_views);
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
    // What the view shows: a view that would show the same (a reload of the same feedback, tables that give it the
    // same label) stays in place, so that a click under way (the delete button) lands where it began.
    Shown shown;
    if (_state.hasError() && !_state.isLoading()) {
        shown.error = _state.error();
    } else if (_state.hasValue()) {
        shown.loaded = true;
        shown.feedback = *_state.valueOrNull();
        if (shown.feedback)
            shown.tableLabel = resolveFeedbackTableLabel(shown.feedback->tableId(), _tables);
    }
    if (_shown == shown)
        return;
    if (_shown && _shown->loaded && shown.loaded && _shown->feedback == shown.feedback && _showTableLabel
        && (_mode == Mode::pane || (_shown->tableLabel.has_value() && shown.tableLabel.has_value()))) {
        // Only the table's label changed: its pill says the new one.
        _shown = shown;
        _showTableLabel();
        return;
    }
    const bool wasLoading = !_shown || (!_shown->loaded && !_shown->error);
    _shown = shown;
    _feedback.reset();
    if (_state.hasValue() && !_state.isLoading())
        _feedback = *_state.valueOrNull();
    else if (_state.hasValue() && _state.isRefreshing())
        _feedback = *_state.valueOrNull();

    QWidget *view = _feedbackView;
    if (_state.hasError() && !_state.isLoading()) {
        _errorView->setMessage(ZErrorState::loadMessage(_state.error()));
        view = _errorView;
    } else if (!_state.hasValue()) {
        if (!wasLoading && _loadingIndicator)
            _loadingIndicator->restart();
        view = _loadingView;
    } else if (!_feedback || !*_state.valueOrNull()) {
        _feedback.reset();
        view = _missingView;
    } else {
        _feedback = **_state.valueOrNull();
        // Another feedback (or the same one changed): the feedback view shows it; the same stays as it is.
        if (!_content || _contentFeedback != _feedback || _contentHasTable != shown.tableLabel.has_value()) {
            _showTableLabel = nullptr;
            if (_content) {
                _feedbackView->layout()->removeWidget(_content);
                _content->hide();
                _content->deleteLater();
            }
            _content = _buildFeedback(*_feedback);
            _contentFeedback = _feedback;
            _contentHasTable = shown.tableLabel.has_value();
            _content->setParent(_feedbackView);
            _feedbackView->layout()->addWidget(_content);
        } else if (_showTableLabel) {
            _showTableLabel();
        }
    }
    _views->setCurrent(view);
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
    const ZInstant createdAt = feedback.createdAt();
    const auto date = [createdAt] { return feedbackDateTimeText(createdAt); };
    const std::optional<QString> table = _shown->tableLabel;
    const QString rating = QString::number(feedback.rating());
    const auto outOfFive = [rating] {
        return trArgs(ZFeedbackStrings::ratingOutOfFive, {{QStringLiteral("rating"), rating}});
    };

    if (pane) {
        auto *top = new QHBoxLayout;
        auto *titles = new QVBoxLayout;
        titles->addWidget(
            boldLabel([] { return ::tr(ZFeedbackStrings::feedbackDetailsTitle); }, "headlineSmall", body));
        titles->addSpacing(8);
        titles->addWidget(detailLabel(date, "bodySmall", body, QStringLiteral("feedbackDetailDate"), "secondary"));
        top->addLayout(titles, 1);
        auto *remove = new QToolButton(body);
        remove->setObjectName(QStringLiteral("feedbackDeleteButton"));
        ZLook::bind(remove, [remove] {
            remove->setIcon(ZIcons::icon(QStringLiteral("delete_outline"), ZColors::error(remove)));
            remove->setToolTip(::tr(ZFeedbackStrings::deleteFeedbackTooltip));
        });
        remove->setIconSize(QSize(24, 24));
        remove->setAutoRaise(true);
        connect(remove, &QToolButton::clicked, this, &FeedbackDetailView::requestDelete);
        top->addWidget(remove, 0, Qt::AlignTop);
        column->addLayout(top);
        column->addSpacing(20);
        QFrame *ratingBox = box(body, QStringLiteral("feedbackDetailRating"), ZStyleVariant::tile, "medium", 20);
        auto *row = new QHBoxLayout;
        row->addWidget(new FeedbackStarRating(feedback.rating(), 24, ratingBox));
        row->addSpacing(16);
        auto *outOf = detailLabel(outOfFive, "titleLarge", ratingBox, QStringLiteral("feedbackDetailRatingText"));
        ZStyleVariant::setProperty(outOf, ZStyleVariant::emphasisProperty, "bold");
        row->addWidget(outOf);
        row->addStretch(1);
        static_cast<QVBoxLayout *>(ratingBox->layout())->addLayout(row);
        column->addWidget(ratingBox);
    } else {
        column->addWidget(
            boldLabel([] { return ::tr(ZFeedbackStrings::guestFeedbackHeading); }, "headlineSmall", body));
        column->addSpacing(8);
        column->addWidget(detailLabel(
            [date] {
                return trArgs(ZFeedbackStrings::receivedOnDateTime, {{QStringLiteral("datetime"), date()}});
            },
            "bodyMedium", body, QStringLiteral("feedbackDetailDate"), "secondary"));
        column->addSpacing(20);
        auto *stars = new QWidget(body);
        auto *row = new QHBoxLayout(stars);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new FeedbackStarRating(feedback.rating(), 30, stars));
        row->addSpacing(16);
        auto *outOf = detailLabel(outOfFive, "titleLarge", stars, QStringLiteral("feedbackDetailRatingText"));
        ZStyleVariant::setProperty(outOf, ZStyleVariant::emphasisProperty, "bold");
        row->addWidget(outOf);
        row->addStretch(1);
        column->addWidget(section(
            body, QStringLiteral("feedbackDetailRating"), [] { return ::tr(ZFeedbackStrings::ratingLabel); }, stars,
            14));
        column->addSpacing(24);
    }

    // The pane puts 20 pixels before each section; the page a fixed space after each card (24 after the analysis).
    const auto addSection = [&](const QString &name, Text title, QWidget *content, int after = 16) {
        if (pane)
            column->addSpacing(20);
        column->addWidget(section(body, name, std::move(title), content));
        if (!pane)
            column->addSpacing(after);
    };
    if (feedback.comment() && !feedback.comment()->isEmpty())
        addSection(
            QStringLiteral("feedbackDetailComment"), [] { return ::tr(ZFeedbackStrings::commentColumnTitle); },
            detailLabel(
                [comment = *feedback.comment()] { return displayText(comment, ::tr(ZFeedbackStrings::noCommentYet)); },
                "bodyLarge", body, QStringLiteral("feedbackDetailCommentText")));
    if (pane || table) {
        // Made in place, so that their colours are those of the theme around them.
        auto *holder = new QWidget(body);
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        QLabel *pill = nullptr;
        if (pane) {
            auto *tablePill = new FeedbackDetailPill(QString(), {}, {}, 0.0, false, holder);
            _showTableLabel = [this, tablePill] {
                tablePill->setFullText(
                    displayText(_shown->tableLabel.value_or(QString()), ::tr(ZFeedbackStrings::tableUnavailable)));
            };
            ZLocaleState::bindTexts(tablePill, _showTableLabel);
            pill = tablePill;
        } else {
            // The page's own pill: the label large and semibold on the card surface.
            ZWrapAnywhereLabel *label = detailLabel(QString(), "bodyLarge", holder);
            _showTableLabel = [this, label] {
                label->setFullText(displayText(_shown->tableLabel.value_or(QString())));
            };
            _showTableLabel();
            pill = label;
            ZStyleVariant::set(pill, ZStyleVariant::tablePill);
        }
        pill->setObjectName(QStringLiteral("feedbackDetailTable"));
        row->addWidget(pill);
        row->addStretch(1);
        addSection(
            QStringLiteral("feedbackDetailTableSection"), [] { return ::tr(ZFeedbackStrings::table); }, holder);
    }
    const QList<FeedbackCategoryBadge> badges = buildCategoryBadges(feedback);
    if (!badges.isEmpty()) {
        auto *holder = new QWidget(body);
        auto *flow = new ZFlowLayout(holder, pane ? 10 : 8, pane ? 10 : 8);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const FeedbackCategoryBadge &badge : badges) {
            auto *pill = new FeedbackDetailPill(badge.label(), badge.color(), badge.color(), 0.08, false, holder);
            ZLocaleState::bindTexts(pill, [pill, badge] { pill->setFullText(badge.label()); });
            // The page's tag pills: medium body text, semibold.
            if (!pane)
                pill->setTextStyle("bodyMedium", 600);
            flow->addWidget(pill);
        }
        addSection(
            QStringLiteral("feedbackDetailSelected"), [] { return ::tr(ZFeedbackStrings::guestSelectedCategories); },
            holder);
    }
    const std::optional<FeedbackAIAnalysis> &analysis = feedback.aiAnalysis();
    const bool analysisHasContent =
        analysis && (!analysis->summary().isEmpty() || !analysis->mentionedCategories().isEmpty());
    if (pane || analysisHasContent)
        addSection(
            QStringLiteral("feedbackDetailAnalysis"),
            [pane] {
                return pane ? ::tr(ZFeedbackStrings::aiAnalysis) : ::tr(ZFeedbackStrings::aiAnalysisSectionTitle);
            },
            _buildAnalysis(feedback, body), 24);
    column->addStretch(1);
    scroll->setWidget(body);
    if (!pane)
        return scroll;
    QFrame *card = box(this, QStringLiteral("feedbackDetailCard"), ZStyleVariant::plainPanel, "medium", 0);
    card->layout()->addWidget(scroll);
    return card;
}

QWidget *FeedbackDetailView::_buildAnalysis(const FeedbackModel &feedback, QWidget *parent)
{
    const bool pane = _mode == Mode::pane;
    auto *holder = new QWidget(parent);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const std::optional<FeedbackAIAnalysis> &analysis = feedback.aiAnalysis();
    if (!analysis) {
        column->addWidget(detailLabel([] { return ::tr(ZFeedbackStrings::noAiInsightsAvailableYet); }, "bodyMedium",
                                      holder, QStringLiteral("feedbackDetailNoAnalysis"), "secondary"));
        return holder;
    }
    if (!analysis->summary().isEmpty()) {
        column->addWidget(boldLabel([] { return ::tr(ZFeedbackStrings::aiSummary); }, "titleSmall", holder));
        column->addSpacing(8);
        column->addWidget(
            detailLabel(analysis->summary(), "bodyMedium", holder, QStringLiteral("feedbackDetailSummary")));
        column->addSpacing(16);
    }
    const QList<FeedbackCategory> mentioned = analysis->mentionedCategories();
    if (mentioned.isEmpty()) {
        column->addWidget(detailLabel([] { return ::tr(ZFeedbackStrings::noCategorySignalsYet); }, "bodyMedium", holder,
                                      QStringLiteral("feedbackDetailNoSignals"), "secondary"));
        return holder;
    }
    column->addWidget(boldLabel([] { return ::tr(ZFeedbackStrings::aiDetectedCategories); }, "titleSmall", holder));
    column->addSpacing(pane ? 10 : 8);
    for (FeedbackCategory category : mentioned) {
        column->addWidget(signalTile(category, analysis->analysisFor(category), !pane, holder));
        column->addSpacing(12);
    }
    return holder;
}

#include "moc_feedback_detail_view.cpp"
