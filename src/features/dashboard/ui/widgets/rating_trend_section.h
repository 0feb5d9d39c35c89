#pragma once

#include "features/dashboard/domain/dashboard_period.h"
#include "features/dashboard/domain/rating_trend_point.h"
#include "features/dashboard/domain/rating_trend_request.h"
#include "platform/state/async_value.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>

#include <exception>
#include <optional>

class QLabel;
class QVBoxLayout;
class ZLineChart;
class ZProviderContainer;
class ZSpinner;
class ZWatch;

// The dashboard's rating trend card: the average rating per day of the period as a line chart (0 to 5, one point
// per day with feedback, the days evenly spaced), read through ratingTrendProvider. It reads the trend when the
// page asks (load), never by itself:
// resizing, theme or locale changes send no request. A read for another restaurant or period starts from the
// waiting card; a read for the same ones keeps what is shown until it answers; only the newest read's answer is
// shown. Child object names: "ratingTrendTitle", "ratingTrendSubtitle", "ratingTrendSpinner", "ratingTrendChart",
// "ratingTrendMessage".
class RatingTrendSection : public QFrame {
    Q_OBJECT
public:
    enum class State {
        idle,
        waiting,
        failed,
        empty,
        points
    };

    static constexpr int kChartHeight = 260;

    explicit RatingTrendSection(ZProviderContainer &container, QWidget *parent = nullptr);

    // Starts a read of the trend of `restaurantId` in `period`.
    void load(const QString &restaurantId, DashboardPeriod period);

    State state() const { return _state; }
    const QList<RatingTrendPoint> &points() const { return _points; }
    ZLineChart *chart() const { return _chart; }

private:
    void showTrend(const ZAsyncValue<QList<RatingTrendPoint>> &state);
    void showWaiting();
    void showFailure(std::exception_ptr error);
    void showPoints(QList<RatingTrendPoint> points);
    void applyState();
    void applyTexts();
    void applyColors();

    ZProviderContainer &_container;
    std::optional<RatingTrendRequest> _request;
    QPointer<ZWatch> _watch;
    State _state = State::idle;
    QList<RatingTrendPoint> _points;
    std::exception_ptr _error;
    QVBoxLayout *_column;
    QLabel *_title;
    QLabel *_subtitle;
    QWidget *_spinnerBox;
    ZSpinner *_spinner;
    ZLineChart *_chart;
    QLabel *_message;
};
