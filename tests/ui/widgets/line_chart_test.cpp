#include "ui/widgets/line_chart.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

namespace {

const QColor kLine(0x11, 0x52, 0xD4);
const QColor kArea(0xE8, 0xF0, 0xFF);
const QColor kGrid(0xE6, 0xEA, 0xF2);
const QColor kEdge(0xFF, 0xFF, 0xFF);

ZLineChart::Colors testColors() { return {kLine, kArea, kGrid, kLine, kEdge, QColor(0x6B, 0x72, 0x80)}; }

// A chart as the rating trend draws it, rendered without animation.
QImage render(const QList<double> &values, bool smooth, bool marks, bool area, QSize size = QSize(400, 260))
{
    ZLineChart chart;
    chart.setColors(testColors());
    chart.setRange(0.0, 5.0, 1.0);
    chart.setLabelBandWidth(28);
    chart.setSmooth(smooth);
    chart.setShowMarks(marks);
    chart.setFillArea(area);
    chart.resize(size);
    chart.setValues(values);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    chart.render(&image);
    return image;
}

bool isLineColour(QRgb pixel)
{
    const QColor c(pixel);
    // Antialiased edges blend towards white; the core of the 3 px line keeps the hue.
    return c.blue() > 150 && c.red() < 90 && c.green() < 130;
}

int lineColouredPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += isLineColour(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

TEST(LineChart, PlacesPointsByPositionOnAFixedRange)
{
    ZLineChart chart;
    chart.resize(400, 260);
    chart.setRange(0.0, 5.0, 1.0);
    chart.setLabelBandWidth(28);
    // Days 1, 2 and 9 of a month: three evenly spaced points, not a time scale.
    chart.setValues({4.0, 2.0, 4.5});
    const QRectF plot = chart.plotRect();
    EXPECT_GE(plot.left(), 28.0);
    EXPECT_NEAR(chart.pointPosition(0).x(), plot.left(), 0.01);
    EXPECT_NEAR(chart.pointPosition(1).x() - chart.pointPosition(0).x(),
                chart.pointPosition(2).x() - chart.pointPosition(1).x(), 0.01);
    EXPECT_NEAR(chart.pointPosition(2).x(), plot.right(), 0.01);
    // 4.5 lies halfway between the grid lines of 4 and 5.
    const QList<qreal> grid = chart.gridLineHeights();
    ASSERT_EQ(grid.size(), 6);
    EXPECT_NEAR(chart.pointPosition(2).y(), (grid[4] + grid[5]) / 2.0, 0.01);
    EXPECT_NEAR(grid[0], plot.bottom(), 0.01);
    EXPECT_NEAR(grid[5], plot.top(), 0.01);
    // A single point sits in the middle.
    chart.setValues({3.0});
    EXPECT_NEAR(chart.pointPosition(0).x(), plot.center().x(), 0.01);
}

TEST(LineChart, SmoothCurveStaysInsideTheRange)
{
    ZLineChart chart;
    chart.resize(400, 260);
    chart.setRange(0.0, 5.0, 1.0);
    chart.setSmooth(true);
    // Sharp turns at the edges of the range would make an ordinary spline overshoot.
    for (const QList<double> &values :
         {QList<double>{5.0, 1.0, 5.0}, QList<double>{0.0, 5.0, 0.0, 5.0}, QList<double>{1.0, 5.0, 5.0, 4.9, 0.0}}) {
        chart.setValues(values);
        const QRectF bounds = chart.linePath().boundingRect();
        const QRectF plot = chart.plotRect();
        EXPECT_GE(bounds.top(), plot.top() - 0.01);
        EXPECT_LE(bounds.bottom(), plot.bottom() + 0.01);
    }
    // Values outside the range are drawn at its edge.
    chart.setValues({7.0, -2.0, 5.0});
    EXPECT_NEAR(chart.pointPosition(0).y(), chart.plotRect().top(), 0.01);
    EXPECT_NEAR(chart.pointPosition(1).y(), chart.plotRect().bottom(), 0.01);

    const QImage image = render({5.0, 1.0, 5.0}, true, false, true);
    ZLineChart probe;
    probe.resize(400, 260);
    const int topLine = int(std::round(probe.plotRect().top()));
    // No line pixels above the grid line of 5 (the line's own width aside).
    EXPECT_EQ(lineColouredPixels(image, QRect(28, 0, 372, topLine - 2)), 0);
    EXPECT_GT(lineColouredPixels(image, QRect(28, topLine - 2, 372, 260 - topLine)), 100);
}

TEST(LineChart, OnePointIsAMarkedDotAndTwoAStraightLine)
{
    const QImage one = render({3.5}, false, true, false);
    ZLineChart probe;
    probe.resize(400, 260);
    probe.setRange(0.0, 5.0, 1.0);
    probe.setValues({3.5});
    const QPoint centre = probe.pointPosition(0).toPoint();
    EXPECT_TRUE(isLineColour(one.pixel(centre))) << "the dot is filled";
    EXPECT_FALSE(isLineColour(one.pixel(centre + QPoint(5, 0)))) << "its 2 px edge is in the edge colour";
    // Nothing else is drawn in the colour of the line.
    EXPECT_LT(lineColouredPixels(one, one.rect()), 120);

    const QImage two = render({1.0, 4.0}, false, false, true);
    probe.setValues({1.0, 4.0});
    const QPointF a = probe.pointPosition(0);
    const QPointF b = probe.pointPosition(1);
    const QPointF middle = (a + b) / 2.0;
    EXPECT_TRUE(isLineColour(two.pixel(middle.toPoint())));
    // The area below the line is filled, the space above it is not.
    EXPECT_EQ(two.pixel(QPoint(int(middle.x()), int(middle.y()) + 30)), kArea.rgb());
    EXPECT_NE(two.pixel(QPoint(int(middle.x()), int(middle.y()) - 30)), kArea.rgb());
}

TEST(LineChart, NewValuesAnimateFromTheOldOnes)
{
    ZLineChart chart;
    chart.setColors(testColors());
    chart.resize(400, 260);
    chart.show();
    const auto lineAt = [&](const QPointF &point) {
        return isLineColour(chart.grab().toImage().pixel(point.toPoint()));
    };
    chart.setValues({1.0, 1.0});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return lineAt((chart.pointPosition(0) + chart.pointPosition(1)) / 2.0); }, 60000));
    const QPointF oldMiddle = (chart.pointPosition(0) + chart.pointPosition(1)) / 2.0;
    chart.setValues({5.0, 5.0});
    const QPointF newMiddle = (chart.pointPosition(0) + chart.pointPosition(1)) / 2.0;
    // The first frame still shows the old line; the new one follows within the animation.
    EXPECT_TRUE(lineAt(oldMiddle));
    EXPECT_FALSE(lineAt(newMiddle));
    EXPECT_TRUE(QTest::qWaitFor([&] { return lineAt(newMiddle) && !lineAt(oldMiddle); }, 60000));
}

} // namespace
