/*
 * Breaks and measures a text at a fixed reference font size, then draws it at the wanted size
 * through a scale. The constructor does all the layout: it divides the maximum width by the scale,
 * lets QTextLayout find the breaks, and stores each line's text, width and top in reference units.
 * Painting only replays these stored lines, with the same scale set on the painter. Layout and
 * metrics share one font and one device, so their widths can be compared.
 */
#include "platform/text/text_block_layout.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

// The size at which every block is laid out; large enough that rounding inside the font engine does not matter.
constexpr int referencePixels = 256;
const QString ellipsis = QStringLiteral("...");

// A 72-DPI device, so that a font's point size is its pixel size whatever the screen.
QPaintDevice *referenceDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 72 / 0.0254 is 2834.6 dots per metre, rounded to 2835, which reads back as 72 DPI.
        image.setDotsPerMeterX(qRound(72 / 0.0254));
        image.setDotsPerMeterY(qRound(72 / 0.0254));
        return image;
    }();
    return &device;
}

QFont referenceFont(const ZTextBlockLayout::Style &style)
{
    QFont font(style.family);
    font.setPointSizeF(referencePixels);
    font.setWeight(QFont::Weight(std::clamp(style.weight, 100, 900)));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setKerning(true);
    return font;
}

} // namespace

ZTextBlockLayout::ZTextBlockLayout(const QString &text, const Style &style, double maxWidth, int maxLines)
    : _font(referenceFont(style))
{
    // A size that is zero, negative or not finite becomes 1, since the width is divided by the
    // scale below. Size 16 gives a scale of 0.0625, so a maximum width of 100 becomes 1600
    // reference units.
    const double size = std::isfinite(style.size) && style.size > 0 ? style.size : 1;
    _scale = size / referencePixels;
    const double width = std::max(maxWidth, 0.0) / _scale;
    maxLines = std::max(maxLines, 1);

    QString prepared = text;
    // QTextLayout breaks lines at the separator, not at '\n'. One character replaces one, so
    // positions stay the same.
    prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(prepared, _font, referenceDevice());
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);

    struct Span {
        int start;
        int length;
        double width;
    };
    QList<Span> spans;
    bool cut = false;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // Checked only after a further line proved valid: that line is not stored, it just shows
        // that text is left over.
        if (spans.size() == maxLines) {
            cut = true;
            break;
        }
        spans.append({line.textStart(), line.textLength(), line.naturalTextWidth()});
    }
    layout.endLayout();

    const QFontMetricsF metrics(_font, referenceDevice());
    _ascent = metrics.ascent();
    const double lineHeight = metrics.ascent() + metrics.descent();
    for (qsizetype i = 0; i < spans.size(); ++i) {
        Line line;
        line.text = prepared.mid(spans[i].start, spans[i].length);
        while (!line.text.isEmpty() && (line.text.back().isSpace() || line.text.back() == QChar::LineSeparator))
            line.text.chop(1);
        line.width = spans[i].width;
        if (cut && i == spans.size() - 1) {
            // The rest of the text from this line on, cut where it still fits with the ellipsis.
            QString rest = prepared.mid(spans[i].start);
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            // Binary search for the longest prefix that fits; low is a length that fits, or 0.
            // Rounding mid up makes "low = mid" advance: with 3 and 4, mid is 4, while rounding
            // down would give 3 forever.
            qsizetype low = 0;
            qsizetype high = rest.size();
            while (low < high) {
                const qsizetype mid = (low + high + 1) / 2;
                if (metrics.horizontalAdvance(rest.left(mid).trimmed() + ellipsis) <= width)
                    low = mid;
                else
                    high = mid - 1;
            }
            // Never split a surrogate pair.
            if (low > 0 && low < rest.size() && rest.at(low).isLowSurrogate())
                --low;
            line.text = rest.left(low).trimmed() + ellipsis;
            line.width = metrics.horizontalAdvance(line.text);
        }
        line.y = double(i) * lineHeight;
        _width = std::max(_width, line.width);
        _lines.append(line);
    }
    _height = double(_lines.size()) * lineHeight;
}

QStringList ZTextBlockLayout::lineTexts() const
{
    QStringList texts;
    for (const Line &line : _lines)
        texts << line.text;
    return texts;
}

void ZTextBlockLayout::paint(QPainter &painter, QPointF topLeft, QColor color) const
{
    painter.save();
    painter.translate(topLeft);
    painter.scale(_scale, _scale);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The painter's device may have any resolution: give the font its size in that device's pixels.
    QFont font = _font;
    // At 96 DPI, 256 * 72 / 96 gives 192 points, which is 256 pixels again, matching the stored
    // positions.
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 72;
    font.setPointSizeF(referencePixels * 72.0 / std::max(dpi, 1));
    painter.setFont(font);
    painter.setPen(color);
    // drawText takes the baseline, so the ascent is added to the line's top.
    for (const Line &line : _lines)
        painter.drawText(QPointF((_width - line.width) / 2, line.y + _ascent), line.text);
    painter.restore();
}
