/*
 * Paints a small round sample of a design's colours and, when selected, a check mark over it. The
 * constructor replaces an empty list with black, so painting can rely on at least one colour.
 */
#include "features/qr_codes/ui/widgets/qr_color_swatch.h"

#include "features/qr_codes/domain/qr_code_design.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"

#include <QLinearGradient>
#include <QPainter>

ZQrColorSwatch::ZQrColorSwatch(QList<QRgb> colors, QWidget *parent)
    : QWidget(parent), _colors(colors.isEmpty() ? QList<QRgb>{0xFF000000} : std::move(colors))
{
    setFixedSize(size, size);
    // Lets clicks pass through to the widget the swatch sits on.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ZQrColorSwatch::setSelected(bool selected)
{
    if (selected == _selected)
        return;
    _selected = selected;
    update();
}

// Averages the luminance of the colours: black and white give (0 + 1) / 2 = 0.5, above 0.45, so
// the mark is blue.
QRgb ZQrColorSwatch::checkColorFor(const QList<QRgb> &colors)
{
    const QList<QRgb> used = colors.isEmpty() ? QList<QRgb>{0xFF000000} : colors;
    double sum = 0;
    for (QRgb color : used)
        sum += qrRelativeLuminance(color);
    return sum / used.size() > 0.45 ? 0xFF155EEF : 0xFFFFFFFF;
}

void ZQrColorSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half the pen's width, so the one-pixel rim is not cut off at the edges.
    const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (_colors.size() >= 2) {
        QLinearGradient gradient(circle.topLeft(), circle.topRight());
        // Spreads the stops evenly: three colours sit at 0, 0.5 and 1. The division needs the two
        // colours checked above.
        for (int i = 0; i < _colors.size(); ++i)
            gradient.setColorAt(double(i) / (_colors.size() - 1), QColor::fromRgba(_colors.at(i)));
        painter.setBrush(gradient);
    } else {
        painter.setBrush(QColor::fromRgba(_colors.first()));
    }
    painter.setPen(QPen(ZColors::border(this), 1));
    painter.drawEllipse(circle);
    if (_selected) {
        const int mark = 17;
        const QPixmap check = ZIcons::pixmap(QStringLiteral("check"), QColor::fromRgba(checkColorFor(_colors)), mark);
        painter.drawPixmap((width() - mark) / 2, (height() - mark) / 2, check);
    }
}

#include "moc_qr_color_swatch.cpp"
