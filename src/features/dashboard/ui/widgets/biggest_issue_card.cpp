/*
 * Turns the first weakest category of the statistics into a card. setData stores the category and
 * chooses the theme request, watchTheme swaps the watch, and the watch's callback ends in
 * showThemeState, which reduces each async state to _theme, _generating and _failed. showState
 * then decides from these fields and _stat which of the prebuilt slots are shown. applyLook runs
 * beside this path and redoes colours and texts, so the parts must be built before it is bound.
 */
#include "features/dashboard/ui/widgets/biggest_issue_card.h"

#include "features/dashboard/domain/issue_theme_exception.h"
#include "features/dashboard/domain/issue_theme_notifier.h"
#include "features/dashboard/ui/locale/dashboard_strings.h"
#include "features/dashboard/ui/widgets/dashboard_text_label.h"
#include "features/feedback/ui/feedback_category_localization.h"
#include "platform/router/router_engine.h"
#include "platform/state/watch.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/widgets/button.h"
#include "ui/widgets/part_slot.h"
#include "ui/widgets/spinner.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Smallest negative signal count that asks for a theme: with 2 the fallback headline stays, with 3
// a request is watched.
constexpr int kThemeThreshold = 3;
// Used both for the number of tiles built and for the cap on quotes shown, so each shown quote has
// a tile.
constexpr int kShownQuotes = 3;

// Rethrows the stored exception because an exception_ptr gives no other access to its type. The
// pointer must not be null; the caller asks only after hasError().
bool isInsufficientEvidence(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const IssueThemeException &e) {
        return e.error() == IssueThemeError::insufficientEvidence;
    } catch (...) {
        // An exception of another type counts as a real failure, so the card shows its notice.
        return false;
    }
}

} // namespace

FeedbackPeriodScope periodScopeFromStatsPeriod(DashboardPeriod period)
{
    switch (period) {
    case DashboardPeriod::daily:
        return FeedbackPeriodScope::last24h;
    case DashboardPeriod::weekly:
        return FeedbackPeriodScope::last7Days;
    case DashboardPeriod::monthly:
        return FeedbackPeriodScope::last30Days;
    case DashboardPeriod::allTime:
        return FeedbackPeriodScope::all;
    }
    // Reached only by a value outside the four enumerators; it then gets the weekly scope.
    return FeedbackPeriodScope::last7Days;
}

// The host layout holds the card and a stretch below it, so spare height goes under the card
// instead of into it.
BiggestIssueCard::BiggestIssueCard(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent)
    : QWidget(parent), _container(container), _router(router), _card(new QFrame(this)), _column(new QVBoxLayout)
{
    setObjectName(QStringLiteral("biggestIssueHost"));
    auto *host = new QVBoxLayout(this);
    host->setContentsMargins(0, 0, 0, 0);
    _card->setObjectName(QStringLiteral("biggestIssueCard"));
    ZStyleVariant::set(_card, ZStyleVariant::card);
    _card->setLayout(_column);
    _column->setContentsMargins(20, 20, 20, 20);
    _column->setSpacing(0);
    host->addWidget(_card);
    host->addStretch(1);
    // Comes before the look is bound and the state is shown, since both use part pointers that are
    // null until now.
    buildParts();
    ZLook::bind(this, [this] { applyLook(); });
    // No category is held yet, so this first call hides the card.
    showState();
}

// Builds the parts for all states at once; later updates only show, hide and fill them. The order
// of the addSlot calls is the order on the card from top to bottom.
void BiggestIssueCard::buildParts()
{
    // The warning symbol in its red box, then the category badge.
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    _symbol = new QLabel(_card);
    _symbol->setObjectName(QStringLiteral("biggestIssueSymbol"));
    ZStyleVariant::set(_symbol, ZStyleVariant::symbolTile);
    ZStyleVariant::setAccent(_symbol, {}, ZColors::withOpacity(ZColors::poorTone(), 0.12));
    header->addWidget(_symbol, 0, Qt::AlignVCenter);
    _badge = dashboardTextLabel("biggestIssueBadge", "labelLarge", _card);
    ZStyleVariant::setProperty(_badge, ZStyleVariant::toneProperty, "secondary");
    ZStyleVariant::setProperty(_badge, ZStyleVariant::emphasisProperty, "semibold");
    header->addWidget(_badge, 1);
    _column->addLayout(header);
    _column->addSpacing(14);

    // While the theme is generated: the spinner beside the headline, the helper below.
    auto *generating = new QWidget;
    auto *generatingColumn = new QVBoxLayout(generating);
    generatingColumn->setContentsMargins(0, 0, 0, 0);
    generatingColumn->setSpacing(6);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    _spinner = new ZSpinner(16, 2.0, generating);
    _spinner->setObjectName(QStringLiteral("biggestIssueSpinner"));
    row->addWidget(_spinner, 0, Qt::AlignVCenter);
    _generatingLabel = dashboardTextLabel("biggestIssueGenerating", "titleMedium", generating);
    ZStyleVariant::setProperty(_generatingLabel, ZStyleVariant::emphasisProperty, "bold");
    row->addWidget(_generatingLabel, 1);
    generatingColumn->addLayout(row);
    _generatingHelper = dashboardTextLabel("biggestIssueGeneratingHelper", "bodySmall", generating);
    ZStyleVariant::setProperty(_generatingHelper, ZStyleVariant::toneProperty, "secondary");
    generatingColumn->addWidget(_generatingHelper);
    // One slot holds spinner, headline and helper, so the three appear and disappear together.
    _generatingSlot = addSlot(generating, {});

    _headline = dashboardTextLabel("biggestIssueHeadline", "titleLarge", nullptr);
    ZStyleVariant::setProperty(_headline, ZStyleVariant::emphasisProperty, "bold");
    _headlineSlot = addSlot(_headline, {});
    _description = dashboardTextLabel("biggestIssueDescription", "bodyMedium", nullptr);
    ZStyleVariant::setProperty(_description, ZStyleVariant::toneProperty, "secondary");
    // The margins run left, top, right, bottom. The column itself has no spacing, so the gap of 6
    // above the description comes from its slot.
    _descriptionSlot = addSlot(_description, {0, 6, 0, 0});
    _notice = dashboardTextLabel("biggestIssueNotice", "bodySmall", nullptr);
    ZStyleVariant::set(_notice, ZStyleVariant::notice);
    ZStyleVariant::setAccent(_notice, {}, ZColors::withOpacity(ZColors::middlingTone(), 0.10));
    _noticeSlot = addSlot(_notice, {0, 10, 0, 0});

    _quotesLabel = dashboardTextLabel("biggestIssueQuotesLabel", "titleSmall", nullptr);
    ZStyleVariant::setProperty(_quotesLabel, ZStyleVariant::emphasisProperty, "bold");
    _quotesLabelSlot = addSlot(_quotesLabel, {0, 20, 0, 10});
    // Each tile gets a slot of its own, so with two quotes the third tile can be hidden alone.
    for (int i = 0; i < kShownQuotes; ++i) {
        Quote quote;
        quote.tile = new QFrame;
        quote.tile->setObjectName(QStringLiteral("biggestIssueQuote"));
        ZStyleVariant::set(quote.tile, ZStyleVariant::quoteTile);
        auto *tileColumn = new QVBoxLayout(quote.tile);
        tileColumn->setContentsMargins(12, 12, 12, 12);
        tileColumn->setSpacing(0);
        quote.text = dashboardTextLabel("biggestIssueQuoteText", "bodyMedium", quote.tile);
        ZStyleVariant::setProperty(quote.text, ZStyleVariant::emphasisProperty, "italic");
        tileColumn->addWidget(quote.text);
        tileColumn->addSpacing(6);
        auto *ratingRow = new QHBoxLayout;
        ratingRow->setSpacing(4);
        quote.star = new QLabel(quote.tile);
        ratingRow->addWidget(quote.star);
        quote.rating = dashboardTextLabel("biggestIssueQuoteRating", "labelSmall", quote.tile);
        ZStyleVariant::setProperty(quote.rating, ZStyleVariant::toneProperty, "secondary");
        ZStyleVariant::setProperty(quote.rating, ZStyleVariant::emphasisProperty, "semibold");
        // The rating is a short text such as "4/5" beside the star and is not meant to wrap.
        quote.rating->setWordWrap(false);
        ratingRow->addWidget(quote.rating);
        ratingRow->addStretch(1);
        tileColumn->addLayout(ratingRow);
        quote.slot = addSlot(quote.tile, {0, 0, 0, 10});
        _quotes.append(quote);
    }

    _cta = new ZButton({}, ZButton::Variant::filled);
    _cta->setObjectName(QStringLiteral("biggestIssueCta"));
    _cta->setIcon(ZIcons::icon(QStringLiteral("arrow_forward"), Qt::white));
    _cta->setIconSize(QSize(18, 18));
    // openFeed reads the category and period at the moment of the click, so the connection stays
    // right when the data changes.
    connect(_cta, &QPushButton::clicked, this, [this] { openFeed(); });
    _ctaSlot = addSlot(_cta, {0, 20, 0, 0}, Qt::AlignLeft);
}

// Wraps the part in a slot and appends it to the column, so a call's position decides the part's
// place. The returned slot is what showState switches.
ZPartSlot *BiggestIssueCard::addSlot(QWidget *part, QMargins margins, Qt::Alignment alignment)
{
    auto *slot = new ZPartSlot(part, margins, alignment, _card);
    _column->addWidget(slot);
    return slot;
}

// Depends on the category alone: it is also true while the theme is generated and after a failure.
bool BiggestIssueCard::isShowingIssue() const { return _stat.has_value(); }

void BiggestIssueCard::setData(const QString &restaurantId, const DashboardStats &stats)
{
    // Kept for openFeed, which needs the same period as the statistics shown.
    _period = stats.period;
    if (stats.weakestCategories.isEmpty()) {
        clear();
        return;
    }
    // The list's own order decides which category is shown. The category is copied before
    // watchTheme runs, so a theme state reported from there on meets the new category and not the
    // old one.
    _stat = stats.weakestCategories.first();
    if (_stat->negativeSignalCount < kThemeThreshold) {
        watchTheme(std::nullopt);
    } else {
        watchTheme(IssueThemeRequest::forCategory(restaurantId, stats.period, *_stat));
    }
    // Needed even when watchTheme kept its watch: the request can be equal while quotes or counts
    // have changed.
    showState();
}

void BiggestIssueCard::clear()
{
    // Emptied before the watch is closed, so whatever is shown from here on finds no category.
    _stat.reset();
    watchTheme(std::nullopt);
    showState();
}

// Makes the watch match the request, where nullopt means no watch. It does not redraw by itself;
// its callers call showState afterwards.
void BiggestIssueCard::watchTheme(const std::optional<IssueThemeRequest> &request)
{
    // An equal request with a live watch keeps theme and flags, so a refresh with the same request
    // does not fall back to the spinner. If the watch is gone, an equal request opens a new one.
    if (request == _request && (_watch || !request))
        return;
    // Closing the old watch lets its entry go, which cancels a request still running.
    delete _watch;
    // The results of the old request are dropped with it, so the headline of one category cannot
    // appear under another. This happens before the new watch opens, so a state reported during
    // zWatch would not be overwritten.
    _request = request;
    _theme.reset();
    _generating = false;
    _failed = false;
    if (!request)
        return;
    // Shows the spinner from the start, without waiting for the watch's first report.
    _generating = true;
    // The QPointer turns null if the watch is destroyed elsewhere, and the test at the top of this
    // method relies on that.
    _watch = zWatch(this, _container, issueThemeNotifierProvider(*request),
                    [this](const ZAsyncValue<IssueTheme> &state) { showThemeState(state); });
}

void BiggestIssueCard::showThemeState(const ZAsyncValue<IssueTheme> &state)
{
    // Loading covers the waits of the automatic retries as well.
    _generating = state.isLoading();
    // Each report starts from a clean slate: an earlier theme or failure does not survive into a
    // new loading phase.
    _theme.reset();
    _failed = false;
    if (!state.isLoading()) {
        // The error is tested first, so a value carried beside an error is ignored. Too little
        // evidence leaves both _failed and _theme unset, which gives the fallback headline without
        // a notice.
        if (state.hasError())
            _failed = !isInsufficientEvidence(state.error());
        else if (const IssueTheme *theme = state.valueOrNull())
            _theme = *theme;
    }
    showState();
}

// Derives the visibility of each part afresh from the fields, so it can be called after any change
// and in any state. Spinner and headline exclude each other, and without a category both are
// hidden.
void BiggestIssueCard::showState()
{
    _card->setVisible(_stat.has_value());
    const bool generating = _stat && _generating;
    _generatingSlot->setShown(generating);
    _headlineSlot->setShown(_stat && !generating);
    // A theme may come without a description; the headline then stands alone.
    const bool described = _stat && !generating && _theme && !_theme->description.isEmpty();
    _descriptionSlot->setShown(described);
    if (described)
        _description->setText(_theme->description);
    _noticeSlot->setShown(_stat && !generating && _failed);
    // The quotes come from the statistics, not from the theme, so they are shown while it is still
    // generated. Five evidences give min(3, 5) = 3 tiles, two give 2, and none hides the label as
    // well.
    const qsizetype quotes = _stat ? std::min<qsizetype>(kShownQuotes, _stat->evidences.size()) : 0;
    _quotesLabelSlot->setShown(quotes > 0);
    for (qsizetype i = 0; i < _quotes.size(); ++i) {
        const Quote &quote = _quotes[i];
        quote.slot->setShown(i < quotes);
        // Evidence is read only below the limit, since the list may be shorter than the row of
        // tiles. Tiles beyond it keep their old text but are hidden.
        if (i < quotes) {
            const IssueEvidence &evidence = _stat->evidences[i];
            // U+201E is the low opening quotation mark; the closing one is the straight mark.
            quote.text->setText(QChar(0x201E) + evidence.quote + QLatin1Char('"'));
            quote.rating->setText(QString::number(evidence.rating) + QStringLiteral("/5"));
        }
    }
    // Without a negative signal there is no button, so its count is at least 1 when shown.
    _ctaSlot->setShown(_stat && _stat->negativeSignalCount > 0);
    applyStateTexts();
}

void BiggestIssueCard::applyLook()
{
    // The symbol is a pixmap drawn in a fixed colour, so it has to be drawn again when the colours
    // change.
    _symbol->setPixmap(ZIcons::pixmap(QStringLiteral("warning"), ZColors::poorTone(), 20));
    _spinner->setColor(ZColors::primary(this));
    _generatingLabel->setText(::tr(ZDashboardStrings::biggestIssueGeneratingHeadline));
    _generatingHelper->setText(::tr(ZDashboardStrings::biggestIssueGeneratingHelper));
    _notice->setText(::tr(ZDashboardStrings::biggestIssueErrorState));
    _quotesLabel->setText(::tr(ZDashboardStrings::biggestIssueQuotesLabel));
    // In the dark theme a tile has the card's own colour: its edge is the theme's border line (in the light theme a
    // line of the tile's colour, so that both themes lay the tile out alike).
    const QPixmap star = ZIcons::pixmap(QStringLiteral("star"), ZColors::primary(this), 14);
    // All tiles get the star, hidden ones too, so a tile shown later already has the current
    // colour.
    for (const Quote &quote : _quotes) {
        quote.star->setPixmap(star);
    }
    applyStateTexts();
}

// Shared by showState, after new data, and applyLook, after a switch of theme or language, so both
// paths give the same texts.
void BiggestIssueCard::applyStateTexts()
{
    // applyLook can run while no category is held, and the texts below read from it.
    if (!_stat)
        return;
    const ZTextArgs categoryArgs{{QStringLiteral("category"), feedbackCategoryLabel(_stat->category)}};
    _badge->setText(::trArgs(ZDashboardStrings::biggestIssueCategoryBadge, categoryArgs));
    // A theme's headline is shown as it was received; only the fallback is made from the catalogue
    // and the category's name.
    _headline->setText(_theme ? _theme->headline
                              : ::trArgs(ZDashboardStrings::biggestIssueFallbackHeadline, categoryArgs));
    _cta->setText(::trArgs(ZDashboardStrings::biggestIssueViewFeedbacksCta,
                           {{QStringLiteral("count"), _stat->negativeSignalCount}}));
}

void BiggestIssueCard::openFeed()
{
    // The filter is built from the category, so without one there is nowhere to go.
    if (!_stat)
        return;
    FeedbackFeedLocationArgs args;
    args.category = _stat->category;
    args.polarity = FeedbackPolarityScope::issueEvidence;
    // Keeps the feed on the card's time span: monthly statistics, for example, open the last 30
    // days.
    args.period = periodScopeFromStatsPeriod(_period);
    _router.go(feedbackFeedLocation(args));
}

#include "moc_biggest_issue_card.cpp"
