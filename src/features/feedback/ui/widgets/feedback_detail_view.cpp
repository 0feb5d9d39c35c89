/*
 * Shows one feedback, found by its id, in a view that switches between loading, error, missing and
 * content. Two watches feed it: one brings the list of tables, the other the state of the
 * feedback. Both lead to _render, which condenses them into a Shown value and stops when that
 * equals the last one. The content widgets are built when the first feedback arrives and are
 * refilled for later ones, with _contentFeedback holding what their texts are made from. The state
 * views must exist before the feedback watch starts, and _shown must be set before the content is
 * built or filled.
 */
#include "features/feedback/ui/widgets/feedback_detail_view.h"

#include "features/feedback/domain/feedback_detail_notifier.h"
#include "features/feedback/domain/feedback_table_label.h"
#include "features/feedback/ui/feedback_category_localization.h"
#include "features/feedback/ui/feedback_deletion.h"
#include "features/feedback/ui/feedback_formatting.h"
#include "features/feedback/ui/locale/feedback_strings.h"
#include "features/feedback/ui/widgets/delayed_loading_indicator.h"
#include "features/feedback/ui/widgets/detail_pill.h"
#include "features/feedback/ui/widgets/feedback_detail_parts.h"
#include "features/feedback/ui/widgets/feedback_signal_tile.h"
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
#include <QScrollBar>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

using Text = FeedbackDetailText;

// A titled block: the title bold, `gap` pixels (12 by default), the content.
QFrame *section(QWidget *parent, const QString &name, Text title, QWidget *content, int gap = 12)
{
    // The cast below relies on feedbackDetailBox giving its frame a vertical layout; another
    // layout type there would make the cast invalid.
    QFrame *frame = feedbackDetailBox(parent, name, ZStyleVariant::tile, "medium", 20);
    auto *column = static_cast<QVBoxLayout *>(frame->layout());
    column->addWidget(feedbackDetailBoldLabel(std::move(title), "titleMedium", frame));
    column->addSpacing(gap);
    // The content may come with another parent, such as the scrolled body, and moves into the
    // frame here. _addSection therefore has to look up the old parent's layout before it calls
    // this function.
    content->setParent(frame);
    column->addWidget(content);
    return frame;
}

} // namespace

// The order in the body matters. The table watch may be set up before any view exists because its
// callback renders only once _shown has a value. The feedback watch renders unconditionally, so it
// comes last, after _buildViews.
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
        // An equal list ends here, so a reload that brings the same tables costs no rendering.
        // Without any value the list is empty, and labels are then resolved against no tables.
        if (known == _tables)
            return;
        // Before the first render the tables are just stored; the first _render picks them up when
        // it resolves the label.
        _tables = known;
        if (_shown)
            _render();
    });
    _buildViews();
    _watchFeedback();
}

// The widgets stay as they are for the new id. What is on screen changes when the new watch
// delivers a state and _render finds it different from _shown.
void FeedbackDetailView::showFeedback(const QString &feedbackId)
{
    if (feedbackId == _feedbackId)
        return;
    _feedbackId = feedbackId;
    _watchFeedback();
}

void FeedbackDetailView::_watchFeedback()
{
    // The old watch goes first, so that a late answer for the previous id can't overwrite _state.
    // On the first call _watch is null, and deleting null does nothing.
    delete _watch;
    _watch = zWatch(this, _container, feedbackDetailNotifierProvider(_feedbackId),
                    [this](const ZAsyncValue<std::optional<FeedbackModel>> &state) {
                        // The state is kept as a member because the table watch renders as well,
                        // and it then needs the latest feedback state without a new delivery.
                        _state = state;
                        _render();
                    });
}

// Builds the four views between which _render chooses. The feedback view starts as an empty
// holder, which _buildContent fills when there is a feedback to show.
void FeedbackDetailView::_buildViews()
{
    const bool pane = _mode == Mode::pane;
    if (pane) {
        QFrame *card =
            feedbackDetailBox(this, QStringLiteral("feedbackDetailLoadingCard"), ZStyleVariant::tile, "medium", 24);
        // Only the pane sets _loadingIndicator. On the page it stays null, which is why _render
        // tests it before restarting the delay.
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
    // The retry callback reads _feedbackId when it is clicked, not when it is built, so after
    // showFeedback it loads the feedback now selected.
    _errorView = new ZErrorState(
        [pane] {
            return pane ? ::tr(ZFeedbackStrings::couldNotLoadFeedback)
                        : ::tr(ZFeedbackStrings::couldNotLoadThisFeedback);
        },
        [] { return QString(); }, [] { return QStringLiteral("Try Again"); },
        [this] { _container.retry(feedbackDetailNotifierProvider(_feedbackId)); }, this);
    // This view stands for an answer that arrived without a feedback. The pane uses it as an
    // invitation to select one, the page as a "not found" message.
    QFrame *card = feedbackDetailBox(this, QStringLiteral("feedbackDetailMissing"), ZStyleVariant::tile, "medium", 24);
    card->layout()->addWidget(feedbackDetailLabel(
        [pane] {
            return pane ? ::tr(ZFeedbackStrings::selectFeedbackPlaceholder) : ::tr(ZFeedbackStrings::feedbackNotFound);
        },
        pane ? "bodyMedium" : "bodyLarge", card, QStringLiteral("feedbackDetailMissingText")));
    // The card sits in a holder so that the page can keep 24 pixels free above it (0 in the pane)
    // while the holder as a whole is the switched view.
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

// Does nothing unless a feedback is on screen, so a call during loading, after an error or for a
// missing feedback opens no dialog. _router is a QPointer and turns null when the router is
// destroyed first, which the same test covers.
void FeedbackDetailView::requestDelete()
{
    if (!_feedback || !_router)
        return;
    // The confirmation runs on its own and nothing here waits for it. A deletion therefore reaches
    // this view through the feedback watch, not through a result of this call.
    fireAndForget(showFeedbackDeleteConfirmation(this, _container, *_router, _feedbackId),
                  QStringLiteral("FeedbackDetailView.delete"));
}

// Turns _state and _tables into one of four outcomes, tested in this order: error, no value yet,
// value without a feedback, feedback. Both watches call it, so it has to cope with being called
// when nothing visible has changed.
void FeedbackDetailView::_render()
{
    // What the view shows: a view that would show the same (a reload of the same feedback, tables that give it the
    // same label) is left as it is.
    Shown shown;
    // An error counts only while no new load is running. After "Try Again" the state may still
    // carry the old error, but while it is loading this branch is skipped, and without a value the
    // loading view shows. A settled error wins over a value kept from before.
    if (_state.hasError() && !_state.isLoading()) {
        shown.error = _state.error();
    } else if (_state.hasValue()) {
        shown.loaded = true;
        // There are two levels of absence here: no value means not loaded yet, while a value
        // holding an empty optional means loaded and not found. The `loaded` flag keeps them
        // apart.
        shown.feedback = *_state.valueOrNull();
        if (shown.feedback)
            shown.tableLabel = resolveFeedbackTableLabel(shown.feedback->tableId(), _tables);
    }
    // Errors compare as exception pointers, so a new failure with the same message is still a
    // different state and renders again.
    if (_shown == shown)
        return;
    // Taken before _shown is overwritten. An empty _shown counts as loading, since the indicator
    // has just been built and needs no restart.
    const bool wasLoading = !_shown || (!_shown->loaded && !_shown->error);
    // This comes before the content is built or filled: _fillContent and the table pill's text
    // function dereference _shown to read the label.
    _shown = shown;
    // Cleared for every outcome and set again only in the last branch, so hasFeedback and
    // requestDelete go by what is on screen, even while _contentFeedback still holds the earlier
    // feedback.
    _feedback.reset();

    QWidget *view = _feedbackView;
    if (shown.error) {
        _errorView->setMessage(ZErrorState::loadMessage(shown.error));
        view = _errorView;
    } else if (!shown.loaded) {
        // The delay starts over only when loading follows another state. Going from feedback A to
        // B through loading restarts it once; further renders that are still loading don't reach
        // this point.
        if (!wasLoading && _loadingIndicator)
            _loadingIndicator->restart();
        view = _loadingView;
    } else if (!shown.feedback) {
        view = _missingView;
    } else {
        _feedback = shown.feedback;
        // The content is built with the texts of the first feedback it shows.
        if (!_content) {
            // Set before building, because the text bindings skip their label while
            // _contentFeedback is empty. It also makes the first fill see the same id on both
            // sides, so that fill doesn't touch the scroll bar.
            _contentFeedback = _feedback;
            _buildContent();
        }
        _fillContent(*_feedback);
    }
    _views->setCurrent(view);
    // Emitted last, so that a listener asking hasFeedback gets the new answer with the matching
    // view already chosen. It fires on changes to loading, error and missing too, not just on a
    // new feedback.
    emit feedbackChanged();
}

// The gap is a spacer item that stays in the layout and shrinks to zero height with its hidden
// frame. A pane section thus takes its 20 pixels of space along when it goes, instead of leaving a
// hole.
void FeedbackDetailView::Section::setShown(bool shown) const
{
    feedbackDetailSetShown(frame, shown);
    gap->changeSize(0, shown ? gapSize : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

// `content` must already be a child of a widget with a vertical layout, because that layout
// receives the new section. Sections appear in the order of the calls. `after` matters only on the
// page: 16 by default, so the comment card is followed by 16 pixels and the analysis by 24.
FeedbackDetailView::Section FeedbackDetailView::_addSection(const QString &name, Text title, QWidget *content,
                                                            int after)
{
    // The pane puts 20 pixels before each section; the page a fixed space after each card (24 after the analysis).
    auto *column = static_cast<QVBoxLayout *>(content->parentWidget()->layout());
    const bool pane = _mode == Mode::pane;
    // The spacer is created with no height; the setShown call at the end gives it its real size,
    // so that number is applied in one place.
    Section made{nullptr, new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), pane ? 20 : after};
    if (pane)
        column->addItem(made.gap);
    made.frame = section(content->parentWidget(), name, std::move(title), content);
    column->addWidget(made.frame);
    if (!pane)
        column->addItem(made.gap);
    made.setShown(true);
    return made;
}

// Builds the widgets once, for both modes, and leaves their values to _fillContent. Texts that
// depend on the feedback go through _bindFeedbackText; fixed titles are passed as functions so
// that they follow the language.
void FeedbackDetailView::_buildContent()
{
    const bool pane = _mode == Mode::pane;
    auto *scroll = new QScrollArea(this);
    _scroll = scroll;
    scroll->setObjectName(QStringLiteral("feedbackDetailScroll"));
    // The body takes the width of the viewport, so labels wrap to the space available instead of
    // stretching the body sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("feedbackDetailContent"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(pane ? 24 : 0, pane ? 24 : 16, pane ? 24 : 0, 24);
    // Automatic spacing is off because each distance is added by hand. Otherwise it would come on
    // top of the gaps, and a hidden section's collapsed gap could still leave room.
    column->setSpacing(0);
    const auto dateText = [pane](const FeedbackModel &feedback) {
        const QString date = feedbackDateTimeText(feedback.createdAt());
        return pane ? date : trArgs(ZFeedbackStrings::receivedOnDateTime, {{QStringLiteral("datetime"), date}});
    };
    const auto ratingText = [](const FeedbackModel &feedback) {
        return trArgs(ZFeedbackStrings::ratingOutOfFive,
                      {{QStringLiteral("rating"), QString::number(feedback.rating())}});
    };

    if (pane) {
        auto *top = new QHBoxLayout;
        auto *titles = new QVBoxLayout;
        titles->addWidget(feedbackDetailBoldLabel([] { return ::tr(ZFeedbackStrings::feedbackDetailsTitle); },
                                                  "headlineSmall", body));
        titles->addSpacing(8);
        _date = feedbackDetailLabel(QString(), "bodySmall", body, QStringLiteral("feedbackDetailDate"));
        _bindFeedbackText(_date, dateText);
        titles->addWidget(_date);
        top->addLayout(titles, 1);
        auto *remove = new QToolButton(body);
        remove->setObjectName(QStringLiteral("feedbackDeleteButton"));
        // Icon and tooltip are set in one bound function since both go stale: the icon's colour
        // with the theme, the tooltip with the language.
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
        QFrame *ratingBox =
            feedbackDetailBox(body, QStringLiteral("feedbackDetailRating"), ZStyleVariant::tile, "medium", 20);
        auto *row = new QHBoxLayout;
        // The zero is a placeholder; _fillContent sets the real rating before _render switches to
        // this view.
        _stars = new FeedbackStarRating(0, 24, ratingBox);
        row->addWidget(_stars);
        row->addSpacing(16);
        _ratingText =
            feedbackDetailLabel(QString(), "titleLarge", ratingBox, QStringLiteral("feedbackDetailRatingText"));
        _bindFeedbackText(_ratingText, ratingText);
        ZStyleVariant::setProperty(_ratingText, ZStyleVariant::emphasisProperty, "bold");
        row->addWidget(_ratingText);
        row->addStretch(1);
        static_cast<QVBoxLayout *>(ratingBox->layout())->addLayout(row);
        column->addWidget(ratingBox);
    } else {
        column->addWidget(feedbackDetailBoldLabel([] { return ::tr(ZFeedbackStrings::guestFeedbackHeading); },
                                                  "headlineSmall", body));
        column->addSpacing(8);
        _date = feedbackDetailLabel(QString(), "bodyMedium", body, QStringLiteral("feedbackDetailDate"));
        _bindFeedbackText(_date, dateText);
        column->addWidget(_date);
        column->addSpacing(20);
        auto *stars = new QWidget(body);
        auto *row = new QHBoxLayout(stars);
        row->setContentsMargins(0, 0, 0, 0);
        _stars = new FeedbackStarRating(0, 30, stars);
        row->addWidget(_stars);
        row->addSpacing(16);
        _ratingText = feedbackDetailLabel(QString(), "titleLarge", stars, QStringLiteral("feedbackDetailRatingText"));
        _bindFeedbackText(_ratingText, ratingText);
        ZStyleVariant::setProperty(_ratingText, ZStyleVariant::emphasisProperty, "bold");
        row->addWidget(_ratingText);
        row->addStretch(1);
        // The page's rating goes through section directly and not through _addSection, because it
        // is never hidden and so needs no collapsible gap. Its distance to the content is 14
        // instead of the default 12.
        column->addWidget(section(
            body, QStringLiteral("feedbackDetailRating"), [] { return ::tr(ZFeedbackStrings::ratingLabel); }, stars,
            14));
        column->addSpacing(24);
    }
    // Has to follow the bindings above: _bindFeedbackText gives a label without a tone an empty
    // one, which this call replaces.
    ZStyleVariant::setProperty(_date, ZStyleVariant::toneProperty, "secondary");

    _commentText = feedbackDetailLabel(QString(), "bodyLarge", body, QStringLiteral("feedbackDetailCommentText"));
    // A missing comment is treated as an empty string. _fillContent hides the section in that
    // case, but the text is still made.
    _bindFeedbackText(_commentText, [](const FeedbackModel &feedback) {
        return displayText(feedback.comment().value_or(QString()), ::tr(ZFeedbackStrings::noCommentYet));
    });
    _commentSection = _addSection(
        QStringLiteral("feedbackDetailComment"), [] { return ::tr(ZFeedbackStrings::commentColumnTitle); },
        _commentText);

    // Made in place, so that their colours are those of the theme around them.
    auto *tableHolder = new QWidget(body);
    auto *tableRow = new QHBoxLayout(tableHolder);
    tableRow->setContentsMargins(0, 0, 0, 0);
    QLabel *tablePill = nullptr;
    if (pane) {
        auto *pill = new FeedbackDetailPill(QString(), {}, {}, 0.0, false, tableHolder);
        // The function is stored so that _fillContent and _showFeedbackTexts can update the pill
        // without knowing its type, which differs between pane and page.
        _showTableLabel = [this, pill] {
            pill->setFullText(
                displayText(_shown->tableLabel.value_or(QString()), ::tr(ZFeedbackStrings::tableUnavailable)));
        };
        // Bound to the language as well, because the pane's fallback text comes from the
        // catalogue. The page's pill has no fallback, and its section is hidden when there is no
        // label.
        ZLocaleState::bindTexts(pill, _showTableLabel);
        tablePill = pill;
    } else {
        // The page's own pill: the label large and semibold on the card surface.
        ZWrapAnywhereLabel *label = feedbackDetailLabel(QString(), "bodyLarge", tableHolder);
        _showTableLabel = [this, label] { label->setFullText(displayText(_shown->tableLabel.value_or(QString()))); };
        tablePill = label;
        ZStyleVariant::set(tablePill, ZStyleVariant::tablePill);
    }
    tablePill->setObjectName(QStringLiteral("feedbackDetailTable"));
    tableRow->addWidget(tablePill);
    tableRow->addStretch(1);
    _tableSection = _addSection(
        QStringLiteral("feedbackDetailTableSection"), [] { return ::tr(ZFeedbackStrings::table); }, tableHolder);

    auto *badgeHolder = new QWidget(body);
    auto *flow = new ZFlowLayout(badgeHolder, pane ? 10 : 8, pane ? 10 : 8);
    flow->setContentsMargins(0, 0, 0, 0);
    // Pills are keyed by the id of their category. The functions that follow give the key of a
    // badge, make a pill for a new key and bring an existing pill up to date.
    _badges.emplace(
        flow, [](const FeedbackCategoryBadge &badge) { return FeedbackCategoryX::id(badge.category); },
        [this, badgeHolder, pane](const FeedbackCategoryBadge &badge) {
            auto *pill = new FeedbackDetailPill(badge.label(), badge.color(), badge.color(), 0.08, false, badgeHolder);
            // The binding keeps the category and not the badge, then looks the badge up in
            // _shownBadges. After a refill a language switch thus uses the current badge; if the
            // category is no longer shown, the loop finds nothing and the text stays.
            ZLocaleState::bindTexts(pill, [this, pill, category = badge.category] {
                for (const FeedbackCategoryBadge &shown : std::as_const(_shownBadges)) {
                    if (shown.category == category)
                        pill->setFullText(shown.label());
                }
            });
            // The page's tag pills: medium body text, semibold.
            if (!pane)
                pill->setTextStyle("bodyMedium", 600);
            return pill;
        },
        [](FeedbackDetailPill *pill, const FeedbackCategoryBadge &badge) {
            pill->setTone(badge.color(), badge.color(), 0.08);
            pill->setFullText(badge.label());
        });
    _badgeSection = _addSection(
        QStringLiteral("feedbackDetailSelected"), [] { return ::tr(ZFeedbackStrings::guestSelectedCategories); },
        badgeHolder);

    _analysisSection = _addSection(
        QStringLiteral("feedbackDetailAnalysis"),
        [pane] { return pane ? ::tr(ZFeedbackStrings::aiAnalysis) : ::tr(ZFeedbackStrings::aiAnalysisSectionTitle); },
        _buildAnalysis(body), 24);
    // The stretch takes up spare height, so a short feedback stays at the top instead of spreading
    // its cards over the view.
    column->addStretch(1);
    scroll->setWidget(body);
    if (pane) {
        // In the pane the scroll area sits inside a panel with no padding, because the body
        // already brings its own 24 pixel margins. On the page the scroll area is the content
        // itself.
        QFrame *card =
            feedbackDetailBox(this, QStringLiteral("feedbackDetailCard"), ZStyleVariant::plainPanel, "medium", 0);
        card->layout()->addWidget(scroll);
        _content = card;
    } else {
        _content = scroll;
    }
    _content->setParent(_feedbackView);
    _feedbackView->layout()->addWidget(_content);
}

// Builds the alternatives for the analysis side by side; _fillContent decides which are visible.
// Without an analysis that is just the first note. With one, it is the summary if there is any,
// then either the "no signals" note or the tiles.
QWidget *FeedbackDetailView::_buildAnalysis(QWidget *parent)
{
    const bool pane = _mode == Mode::pane;
    auto *holder = new QWidget(parent);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _noAnalysis = feedbackDetailLabel([] { return ::tr(ZFeedbackStrings::noAiInsightsAvailableYet); }, "bodyMedium",
                                      holder, QStringLiteral("feedbackDetailNoAnalysis"), "secondary");
    column->addWidget(_noAnalysis);

    _summaryGroup = new QWidget(holder);
    auto *summary = new QVBoxLayout(_summaryGroup);
    summary->setContentsMargins(0, 0, 0, 0);
    summary->setSpacing(0);
    summary->addWidget(
        feedbackDetailBoldLabel([] { return ::tr(ZFeedbackStrings::aiSummary); }, "titleSmall", _summaryGroup));
    summary->addSpacing(8);
    _summary = feedbackDetailLabel(QString(), "bodyMedium", _summaryGroup, QStringLiteral("feedbackDetailSummary"));
    summary->addWidget(_summary);
    summary->addSpacing(16);
    column->addWidget(_summaryGroup);

    _noSignals = feedbackDetailLabel([] { return ::tr(ZFeedbackStrings::noCategorySignalsYet); }, "bodyMedium", holder,
                                     QStringLiteral("feedbackDetailNoSignals"), "secondary");
    column->addWidget(_noSignals);

    _signalsGroup = new QWidget(holder);
    auto *signalColumn = new QVBoxLayout(_signalsGroup);
    signalColumn->setContentsMargins(0, 0, 0, 0);
    signalColumn->setSpacing(0);
    signalColumn->addWidget(feedbackDetailBoldLabel([] { return ::tr(ZFeedbackStrings::aiDetectedCategories); },
                                                    "titleSmall", _signalsGroup));
    signalColumn->addSpacing(pane ? 10 : 8);
    // Twelve pixels after each tile.
    auto *tiles = new QVBoxLayout;
    // The spacing covers the space between tiles and the bottom margin the space after the last
    // one: three tiles have 2 x 12 pixels between them and 12 below, 36 in all.
    tiles->setContentsMargins(0, 0, 0, 12);
    tiles->setSpacing(12);
    signalColumn->addLayout(tiles);
    column->addWidget(_signalsGroup);
    QWidget *group = _signalsGroup;
    _signals.emplace(
        tiles, [](const Signal &signal) { return FeedbackCategoryX::id(signal.category); },
        [group, pane](const Signal &signal) {
            return new FeedbackSignalTile(signal.category, signal.analysis, !pane, group);
        },
        [](FeedbackSignalTile *tile, const Signal &signal) { tile->setSignal(signal.category, signal.analysis); });
    return holder;
}

// Brings the existing widgets to `feedback`. It expects _render to have set _shown for this same
// feedback, since the table label is read from there and not from the argument.
void FeedbackDetailView::_fillContent(const FeedbackModel &feedback)
{
    const bool pane = _mode == Mode::pane;
    // Another feedback is read from its top; the same one read again stays where the owner scrolled it.
    const bool another = _contentFeedback && _contentFeedback->id() != feedback.id();
    // Overwritten only after the comparison above, and before the texts are shown again, because
    // the bound functions read this member.
    _contentFeedback = feedback;
    _stars->setRating(feedback.rating());
    const bool comment = feedback.comment() && !feedback.comment()->isEmpty();
    _commentSection.setShown(comment);
    // The pane keeps the section and shows the "unavailable" text; the page drops the section when
    // no label was resolved.
    _tableSection.setShown(pane || _shown->tableLabel.has_value());
    _showTableLabel();
    // Has to be assigned before _badges shows it: a new pill binds its text by searching
    // _shownBadges.
    _shownBadges = buildCategoryBadges(feedback);
    _badges->show(_shownBadges);
    _badgeSection.setShown(!_shownBadges.isEmpty());

    const std::optional<FeedbackAIAnalysis> &analysis = feedback.aiAnalysis();
    const QList<FeedbackCategory> mentioned = analysis ? analysis->mentionedCategories() : QList<FeedbackCategory>();
    const bool hasSummary = analysis && !analysis->summary().isEmpty();
    // On the page the section needs a summary or a mentioned category. The "no analysis" note is
    // therefore seen only in the pane, and the "no signals" note appears on the page only below a
    // summary.
    _analysisSection.setShown(pane || hasSummary || !mentioned.isEmpty());
    feedbackDetailSetShown(_noAnalysis, !analysis);
    feedbackDetailSetShown(_summaryGroup, hasSummary);
    // The label is emptied when there is no summary, so the hidden group doesn't keep the text of
    // the previous feedback.
    _summary->setFullText(hasSummary ? analysis->summary() : QString());
    feedbackDetailSetShown(_noSignals, analysis && mentioned.isEmpty());
    feedbackDetailSetShown(_signalsGroup, !mentioned.isEmpty());
    QList<Signal> signalRows;
    // `mentioned` is empty without an analysis, so the dereference inside the loop is reached only
    // when there is one.
    for (FeedbackCategory category : mentioned)
        signalRows.append({category, analysis->analysisFor(category)});
    _signals->show(signalRows);
    _showFeedbackTexts();
    // Done after the refill, and judged against the feedback last filled in. Going from A through
    // a loading or error state back to A keeps the position; going from A to B resets it.
    if (another)
        _scroll->verticalScrollBar()->setValue(0);
}

void FeedbackDetailView::_bindFeedbackText(ZWrapAnywhereLabel *label,
                                           std::function<QString(const FeedbackModel &)> text)
{
    // While no feedback has been filled in, the function leaves the label as it is, so it can be
    // bound at any time.
    auto show = [this, label, text = std::move(text)] {
        if (_contentFeedback)
            label->setFullText(text(*_contentFeedback));
    };
    // One function serves two triggers: this list is run for each refill, and the binding below
    // for a language switch. The list holds plain label pointers, which works because the content
    // is built once and not taken down before the view.
    _feedbackTexts.append(show);
    ZLocaleState::bindTexts(label, std::move(show));
    // Polished again with its text, as a label made with it is (its height for a width is measured in its style).
    if (!label->property(ZStyleVariant::toneProperty).isValid())
        ZStyleVariant::setProperty(label, ZStyleVariant::toneProperty, "");
}

// Makes every text that depends on the feedback again, including those whose widgets were kept by
// the keyed rows.
void FeedbackDetailView::_showFeedbackTexts()
{
    for (const std::function<void()> &show : std::as_const(_feedbackTexts))
        show();
    const QList<FeedbackDetailPill *> &pills = _badges->widgets();
    // Pills and badges are matched by position, so _badges must already have been shown the
    // current _shownBadges. Assigning a new list without that call would put labels on the wrong
    // pills or read past the end.
    for (qsizetype i = 0; i < pills.size(); ++i)
        pills[i]->setFullText(_shownBadges[i].label());
    _showTableLabel();
}

#include "moc_feedback_detail_view.cpp"
