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
#include "ui/design/style_sheet.h"
#include "ui/design/style_variant.h"
#include "ui/widgets/button.h"
#include "ui/widgets/layout_clearing.h"
#include "ui/widgets/spinner.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

ZWrapAnywhereLabel *textLabel(const QString &text, const char *objectName, const char *textStyle, QWidget *parent)
{
    ZWrapAnywhereLabel *label = dashboardTextLabel(objectName, textStyle, parent);
    label->setText(text);
    return label;
}

constexpr int kThemeThreshold = 3;
constexpr int kShownQuotes = 3;
const QColor kIssueRed(0xEF, 0x44, 0x44);
const QColor kIssueAmber(0xEA, 0xB3, 0x08);

QString tinted(const QColor &color, double opacity, int radius, int padding)
{
    return QStringLiteral("background-color: %1; border-radius: %2px; padding: %3px;")
        .arg(ZStyleSheet::colorText(ZColors::withOpacity(color, opacity)))
        .arg(radius)
        .arg(padding);
}

bool isInsufficientEvidence(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const IssueThemeException &e) {
        return e.error() == IssueThemeError::insufficientEvidence;
    } catch (...) {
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
    return FeedbackPeriodScope::last7Days;
}

BiggestIssueCard::BiggestIssueCard(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent)
    : QWidget(parent), _container(container), _router(router), _card(new QFrame(this)), _column(new QVBoxLayout),
      _looks(this)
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
    _card->hide();
}

bool BiggestIssueCard::isShowingIssue() const { return _stat.has_value(); }

void BiggestIssueCard::setData(const QString &restaurantId, const DashboardStats &stats)
{
    _period = stats.period;
    if (stats.weakestCategories.isEmpty()) {
        clear();
        return;
    }
    _stat = stats.weakestCategories.first();
    if (_stat->negativeSignalCount < kThemeThreshold) {
        watchTheme(std::nullopt);
    } else {
        watchTheme(IssueThemeRequest::forCategory(restaurantId, stats.period, *_stat));
    }
    rebuild();
}

void BiggestIssueCard::clear()
{
    _stat.reset();
    watchTheme(std::nullopt);
    rebuild();
}

void BiggestIssueCard::watchTheme(const std::optional<IssueThemeRequest> &request)
{
    if (request == _request && (_watch || !request))
        return;
    // Closing the old watch lets its entry go, which cancels a request still running.
    delete _watch;
    _request = request;
    _theme.reset();
    _generating = false;
    _failed = false;
    if (!request)
        return;
    _generating = true;
    _watch = zWatch(this, _container, issueThemeNotifierProvider(*request),
                    [this](const ZAsyncValue<IssueTheme> &state) { showThemeState(state); });
}

void BiggestIssueCard::showThemeState(const ZAsyncValue<IssueTheme> &state)
{
    // Loading covers the waits of the automatic retries as well.
    _generating = state.isLoading();
    _theme.reset();
    _failed = false;
    if (!state.isLoading()) {
        if (state.hasError())
            _failed = !isInsufficientEvidence(state.error());
        else if (const IssueTheme *theme = state.valueOrNull())
            _theme = *theme;
    }
    rebuild();
}

void BiggestIssueCard::rebuild()
{
    _looks.clear();
    zClearLayout(_column, ZLayoutWidgets::remove);
    _card->setVisible(_stat.has_value());
    if (!_stat)
        return;
    const FeedbackCategory category = _stat->category;
    const auto categoryArgs = [category] {
        return ZTextArgs{{QStringLiteral("category"), feedbackCategoryLabel(category)}};
    };

    // The warning symbol in its red box, then the category badge.
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *symbol = new QLabel(_card);
    symbol->setObjectName(QStringLiteral("biggestIssueSymbol"));
    symbol->setPixmap(ZIcons::pixmap(QStringLiteral("warning"), kIssueRed, 20));
    symbol->setStyleSheet(tinted(kIssueRed, 0.12, 10, 8));
    header->addWidget(symbol, 0, Qt::AlignVCenter);
    auto *badge = textLabel({}, "biggestIssueBadge", "labelLarge", _card);
    _looks.add([badge, categoryArgs] {
        badge->setText(::trArgs(ZDashboardStrings::biggestIssueCategoryBadge, categoryArgs()));
    });
    ZStyleVariant::setProperty(badge, ZStyleVariant::toneProperty, "secondary");
    badge->setStyleSheet(QStringLiteral("font-weight: 600;"));
    header->addWidget(badge, 1);
    _column->addLayout(header);
    _column->addSpacing(14);

    if (_generating) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        auto *spinner = new ZSpinner(16, 2.0, _card);
        spinner->setObjectName(QStringLiteral("biggestIssueSpinner"));
        row->addWidget(spinner, 0, Qt::AlignVCenter);
        auto *generating = textLabel({}, "biggestIssueGenerating", "titleMedium", _card);
        ZStyleVariant::setProperty(generating, ZStyleVariant::emphasisProperty, "bold");
        row->addWidget(generating, 1);
        _column->addLayout(row);
        _column->addSpacing(6);
        auto *helper = textLabel({}, "biggestIssueGeneratingHelper", "bodySmall", _card);
        ZStyleVariant::setProperty(helper, ZStyleVariant::toneProperty, "secondary");
        _column->addWidget(helper);
        _looks.add([this, spinner, generating, helper] {
            spinner->setColor(ZColors::primary(this));
            generating->setText(::tr(ZDashboardStrings::biggestIssueGeneratingHeadline));
            helper->setText(::tr(ZDashboardStrings::biggestIssueGeneratingHelper));
        });
    } else {
        auto *title = textLabel({}, "biggestIssueHeadline", "titleLarge", _card);
        const std::optional<QString> headline = _theme ? std::optional<QString>(_theme->headline) : std::nullopt;
        _looks.add([title, headline, categoryArgs] {
            title->setText(headline ? *headline
                                    : ::trArgs(ZDashboardStrings::biggestIssueFallbackHeadline, categoryArgs()));
        });
        ZStyleVariant::setProperty(title, ZStyleVariant::emphasisProperty, "bold");
        _column->addWidget(title);
        if (_theme && !_theme->description.isEmpty()) {
            _column->addSpacing(6);
            auto *description = textLabel(_theme->description, "biggestIssueDescription", "bodyMedium", _card);
            ZStyleVariant::setProperty(description, ZStyleVariant::toneProperty, "secondary");
            _column->addWidget(description);
        }
        if (_failed) {
            _column->addSpacing(10);
            auto *notice = textLabel({}, "biggestIssueNotice", "bodySmall", _card);
            notice->setStyleSheet(tinted(kIssueAmber, 0.10, 8, 10));
            _looks.add([notice] { notice->setText(::tr(ZDashboardStrings::biggestIssueErrorState)); });
            _column->addWidget(notice);
        }
    }

    if (!_stat->evidences.isEmpty()) {
        _column->addSpacing(20);
        auto *quotesLabel = textLabel({}, "biggestIssueQuotesLabel", "titleSmall", _card);
        _looks.add([quotesLabel] { quotesLabel->setText(::tr(ZDashboardStrings::biggestIssueQuotesLabel)); });
        ZStyleVariant::setProperty(quotesLabel, ZStyleVariant::emphasisProperty, "bold");
        _column->addWidget(quotesLabel);
        _column->addSpacing(10);
        for (qsizetype i = 0; i < std::min<qsizetype>(kShownQuotes, _stat->evidences.size()); ++i) {
            const IssueEvidence &evidence = _stat->evidences[i];
            auto *tile = new QFrame(_card);
            tile->setObjectName(QStringLiteral("biggestIssueQuote"));
            _looks.add([this, tile] {
                // In the dark theme the tile has the card's own colour: its edge is the theme's border line (in the
                // light theme a line of the tile's colour, so that both themes lay the tile out alike).
                const QColor tileColor = ZColors::cardSurface(this);
                tile->setStyleSheet(
                    QStringLiteral("QFrame#biggestIssueQuote { background-color: %1; border: 1px solid %2; "
                                   "border-radius: 10px; }")
                        .arg(ZStyleSheet::colorText(tileColor),
                             ZStyleSheet::colorText(ZColors::isDark(this) ? ZColors::border(this) : tileColor)));
            });
            auto *tileColumn = new QVBoxLayout(tile);
            tileColumn->setContentsMargins(12, 12, 12, 12);
            tileColumn->setSpacing(0);
            auto *quote = textLabel(QChar(0x201E) + evidence.quote + QLatin1Char('"'), "biggestIssueQuoteText",
                                    "bodyMedium", tile);
            quote->setStyleSheet(QStringLiteral("font-style: italic;"));
            tileColumn->addWidget(quote);
            tileColumn->addSpacing(6);
            auto *ratingRow = new QHBoxLayout;
            ratingRow->setSpacing(4);
            auto *star = new QLabel(tile);
            _looks.add(
                [this, star] { star->setPixmap(ZIcons::pixmap(QStringLiteral("star"), ZColors::primary(this), 14)); });
            ratingRow->addWidget(star);
            auto *rating = textLabel(QString::number(evidence.rating) + QStringLiteral("/5"), "biggestIssueQuoteRating",
                                     "labelSmall", tile);
            ZStyleVariant::setProperty(rating, ZStyleVariant::toneProperty, "secondary");
            rating->setStyleSheet(QStringLiteral("font-weight: 600;"));
            rating->setWordWrap(false);
            ratingRow->addWidget(rating);
            ratingRow->addStretch(1);
            tileColumn->addLayout(ratingRow);
            _column->addWidget(tile);
            _column->addSpacing(10);
        }
    }

    if (_stat->negativeSignalCount > 0) {
        _column->addSpacing(20);
        auto *cta = new ZButton({}, ZButton::Variant::filled, _card);
        const int count = _stat->negativeSignalCount;
        _looks.add([cta, count] {
            cta->setText(::trArgs(ZDashboardStrings::biggestIssueViewFeedbacksCta, {{QStringLiteral("count"), count}}));
        });
        cta->setObjectName(QStringLiteral("biggestIssueCta"));
        cta->setIcon(ZIcons::icon(QStringLiteral("arrow_forward"), Qt::white));
        cta->setIconSize(QSize(18, 18));
        connect(cta, &QPushButton::clicked, this, [this] { openFeed(); });
        _column->addWidget(cta, 0, Qt::AlignLeft);
    }
}

void BiggestIssueCard::openFeed()
{
    if (!_stat)
        return;
    FeedbackFeedLocationArgs args;
    args.category = _stat->category;
    args.polarity = FeedbackPolarityScope::issueEvidence;
    args.period = periodScopeFromStatsPeriod(_period);
    _router.go(feedbackFeedLocation(args));
}

#include "moc_biggest_issue_card.cpp"
