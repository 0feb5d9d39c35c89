/*
 * Drives a card that is in one State at a time and shows the spinner, the chart or a message
 * accordingly. load picks the request and watches its provider; the watch's callback runs
 * showTrend, which hands the outcome to showFailure or showPoints. These two and showWaiting set
 * _state, _points and _error together and then call applyState, which decides what is visible.
 * Texts and colours have bindings of their own that work from the kept state, so they never start
 * a read.
 */
#include "features/dashboard/ui/widgets/rating_trend_section.h"

#include "features/dashboard/domain/rating_trend_provider.h"
#include "features/dashboard/ui/locale/dashboard_strings.h"
#include "features/dashboard/ui/widgets/dashboard_text_label.h"
#include "platform/state/provider_container.h"
#include "platform/state/watch.h"
#include "ui/design/colors.h"
#include "ui/design/fonts.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/design/typography.h"
#include "ui/locale/locale_state.h"
#include "ui/widgets/line_chart.h"
#include "ui/widgets/spinner.h"
#include "utils/app_error.h"
#include "utils/number_format.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr double kAreaOpacity = 0.08;

} // namespace

RatingTrendSection::RatingTrendSection(ZProviderContainer &container, QWidget *parent)
    : QFrame(parent), _container(container), _column(new QVBoxLayout(this)),
      _title(dashboardTextLabel("ratingTrendTitle", "titleMedium", this)),
      _subtitle(dashboardTextLabel("ratingTrendSubtitle", "bodySmall", this)), _spinnerBox(new QWidget(this)),
      _spinner(new ZSpinner(28, 3.0, _spinnerBox)), _chart(new ZLineChart(this)),
      _message(dashboardTextLabel("ratingTrendMessage", "bodyMedium", this))
{
    setObjectName(QStringLiteral("ratingTrendSection"));
    ZStyleVariant::set(this, ZStyleVariant::card);
    _column->setSpacing(0);
    ZStyleVariant::setProperty(_title, ZStyleVariant::emphasisProperty, "bold");
    _column->addWidget(_title);
    // applyState addresses the column by index: title 0, this gap 1, subtitle 2, the next gap 3.
    // An item added or moved up here shifts these numbers, and spacerItem() is null for an item
    // that is not a spacer.
    _column->addSpacing(6);
    ZStyleVariant::setProperty(_subtitle, ZStyleVariant::toneProperty, "secondary");
    _column->addWidget(_subtitle);
    _column->addSpacing(20);

    _spinnerBox->setObjectName(QStringLiteral("ratingTrendSpinnerBox"));
    // The same height as the chart, so the card's content does not jump when the points replace
    // the spinner.
    _spinnerBox->setFixedHeight(kChartHeight);
    auto *spinnerLayout = new QVBoxLayout(_spinnerBox);
    spinnerLayout->setContentsMargins(0, 0, 0, 0);
    _spinner->setObjectName(QStringLiteral("ratingTrendSpinner"));
    spinnerLayout->addWidget(_spinner, 0, Qt::AlignCenter);
    _column->addWidget(_spinnerBox);

    _chart->setObjectName(QStringLiteral("ratingTrendChart"));
    _chart->setFixedHeight(kChartHeight);
    _chart->setRange(0.0, 5.0, 1.0);
    _chart->setLineWidth(3.0);
    _chart->setLabelBandWidth(28);
    _column->addWidget(_chart);
    _column->addWidget(_message);
    _column->addStretch(1);

    ZLook::bind(this, [this] { applyColors(); });
    ZLocaleState::bindTexts(this, [this] { applyTexts(); });
    // Takes _state from idle to waiting, so a card that was never loaded looks like one whose read
    // is running.
    showWaiting();
}

void RatingTrendSection::load(const QString &restaurantId, DashboardPeriod period)
{
    const RatingTrendRequest request{restaurantId, period};
    const auto &provider = ratingTrendProvider(request);
    // _watch is a QPointer and turns null when its watch is destroyed. Without a live watch
    // nothing would deliver the answer, so an equal request then takes the full path below.
    if (_request == request && _watch) {
        // The same trend read anew: what is shown stays until it answers.
        _container.invalidate(provider);
        return;
    }
    // Another trend: the previous one's watch goes (and with it its entry), and the card waits for the new one.
    delete _watch;
    _request = request;
    // Runs before the new watch is made: a state delivered during zWatch would otherwise be wiped
    // by the waiting card.
    showWaiting();
    // An entry still held from before reads anew as well.
    if (_container.exists(provider))
        _container.invalidate(provider);
    _watch = zWatch(this, _container, provider,
                    [this](const ZAsyncValue<QList<RatingTrendPoint>> &state) { showTrend(state); });
}

void RatingTrendSection::showTrend(const ZAsyncValue<QList<RatingTrendPoint>> &state)
{
    // While a read runs, what is shown stays.
    if (state.isLoading())
        return;
    // The error is tested first, so value() is read only for a state that is neither loading nor
    // failed.
    if (state.hasError())
        showFailure(state.error());
    else
        showPoints(state.value());
}

void RatingTrendSection::showWaiting()
{
    _state = State::waiting;
    _points.clear();
    _error = nullptr;
    _chart->setValues({});
    applyState();
}

void RatingTrendSection::showFailure(std::exception_ptr error)
{
    _state = State::failed;
    _points.clear();
    // The exception itself is kept, not its text, so that applyTexts can word the message again
    // after a change of language.
    _error = std::move(error);
    applyState();
}

void RatingTrendSection::showPoints(QList<RatingTrendPoint> points)
{
    // Must come before the move on the next line, after which `points` no longer holds the list.
    _state = points.isEmpty() ? State::empty : State::points;
    _points = std::move(points);
    _error = nullptr;
    const int count = int(_points.size());
    QList<double> values;
    QStringList hoverTexts;
    // Both lists are filled in the same pass, so an index means the same day in each. For an
    // average of 4.5 and a count of 12 the hover text is the date key, a colon, the average to one
    // decimal and "(12)".
    for (const RatingTrendPoint &point : _points) {
        values.append(point.averageRating);
        hoverTexts.append(point.dateKey + QStringLiteral(": ") + formatDecimal(point.averageRating, 1)
                          + QStringLiteral(" (") + QString::number(point.count) + QLatin1Char(')'));
    }
    // One point is a marked dot; two a straight line; more a smooth curve. The area shows from two points on.
    _chart->setSmooth(count > 2);
    _chart->setShowMarks(count == 1);
    _chart->setFillArea(count > 1);
    _chart->setValues(values, hoverTexts);
    applyState();
}

void RatingTrendSection::applyState()
{
    // A failed or empty card shows its message alone, without title and subtitle.
    const bool titled = _state == State::waiting || _state == State::points || _state == State::idle;
    _title->setVisible(titled);
    _subtitle->setVisible(titled);
    // The spacing items between the title lines follow them.
    _column->itemAt(1)->spacerItem()->changeSize(0, titled ? 6 : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // With the titles hidden both gaps shrink to 0; otherwise the message would start 6 + 20 = 26
    // pixels below the top margin.
    _column->itemAt(3)->spacerItem()->changeSize(0, titled ? 20 : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    _column->invalidate();
    _spinnerBox->setVisible(_state == State::waiting || _state == State::idle);
    _chart->setVisible(_state == State::points);
    _message->setVisible(_state == State::failed || _state == State::empty);
    const int margin = _state == State::failed ? 16 : 20;
    _column->setContentsMargins(margin, margin, margin, margin);
    // The message depends on the state as well as on the language, so the texts are set again
    // after every change of state.
    applyTexts();
}

void RatingTrendSection::applyTexts()
{
    _title->setText(::tr(ZDashboardStrings::feedbackVolumeTitle));
    _subtitle->setText(::tr(ZDashboardStrings::feedbackVolumeSubtitle));
    // _error is set only in the failed state. In the other states the placeholder is written even
    // while the message is hidden.
    if (_state == State::failed)
        _message->setText(ZAppError::loadMessage(_error, ::tr(ZDashboardStrings::ratingTrendUnavailable)));
    else
        _message->setText(::tr(ZDashboardStrings::ratingTrendEmptyPlaceholder));
}

void RatingTrendSection::applyColors()
{
    const QColor primary = ZColors::primary(this);
    ZLineChart::Colors colors;
    colors.line = primary;
    colors.area = ZColors::withOpacity(primary, kAreaOpacity);
    colors.grid = ZColors::border(this);
    colors.mark = primary;
    colors.markEdge = ZColors::panelSurface(this);
    colors.label = ZColors::textSecondary(this);
    _chart->setColors(colors);
    // Only the font of this style is used; the chart's label colour is already set through
    // `colors` above.
    const ZTextStyle labelStyle = ZTypography::textTheme(primary, colors.label).bodySmall;
    _chart->setLabelFont(labelStyle.font(ZFonts::interFamily()));
    _spinner->setColor(primary);
}

#include "moc_rating_trend_section.cpp"
