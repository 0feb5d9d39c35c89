/*
 * Places the parts of a table card and paints them. designed() and minimumFrameSizeMm() share
 * their first steps: visibleBlocks() resolves and groups the texts, and measureSides() wraps them
 * into one stack per side. The stack sizes then decide the room left for the QR code, or the frame
 * needed around it. plain() works the other way round: its code has a fixed size and the card
 * grows around it and at most one caption. paint() only reads the finished layout and splits its
 * blocks at _blocksBeforeQr.
 */
#include "features/qr_codes/domain/qr_card_layout.h"

#include "features/qr_codes/domain/qr_code_export_geometry.h"
#include "utils/code_points.h"

#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double blockGapMm = 3;
const QString productName = QStringLiteral("Quenlar");

struct VisibleBlock {
    QString text;
    ZQrTextBlock block;
};
using Sides = std::array<QList<VisibleBlock>, 4>;

struct LaidOutBlock {
    std::shared_ptr<const ZTextBlockLayout> text;
    QRgb color;
};
using Stack = QList<LaidOutBlock>;

// The enum values index arrays of four, so the positions must stay within 0..3.
constexpr std::size_t sideIndex(ZQrTextPosition position) { return std::size_t(position); }

// The visible blocks of each side whose text, placeholders resolved, is not empty; in list order. Exported cards cut
// names to 200 and resolved texts to 1000 code points; previews and measurements show them whole.
Sides visibleBlocks(const ZQrCodeDesign &design, const QString &restaurantName, const QString &tableName, bool cut)
{
    const auto bounded = [cut](const QString &text, qsizetype limit) {
        return cut ? truncateToCodePoints(text, limit) : text;
    };
    QString restaurant = bounded(restaurantName, 200);
    // The fallback is set before the placeholders are resolved, so the texts receive it too. An
    // empty table name stays empty.
    if (restaurant.isEmpty())
        restaurant = productName;
    const QString table = bounded(tableName, 200);
    Sides sides;
    for (const ZQrTextBlock &block : design.textBlocks()) {
        if (!block.visible())
            continue;
        const QString text = bounded(resolveTemplateText(block.text(), restaurant, table), 1000);
        // A block dropped here takes no height and no gap, and a side left without blocks gives
        // its room to the code.
        if (!text.isEmpty())
            sides[sideIndex(block.position())].append({text, block});
    }
    return sides;
}

Stack layOut(const QList<VisibleBlock> &blocks, double unitsPerMm, double maxWidth)
{
    Stack stack;
    const QString family = ZQrCodeExportGeometry::cardFontFamily();
    for (const VisibleBlock &visible : blocks) {
        // Points become millimetres, then layout units: with 72 points to the inch, 12 pt is 50
        // pixels at 300 DPI.
        const double size = visible.block.fontSizePt() / ZQrCodeExportGeometry::pointsPerMm * unitsPerMm;
        stack.append({std::make_shared<const ZTextBlockLayout>(
                          visible.text, ZTextBlockLayout::Style{family, size, visible.block.fontWeight()}, maxWidth),
                      visible.block.color()});
    }
    return stack;
}

// The widest block sets the width. It stays fractional even for whole-pixel cards; designed()
// rounds the remaining room instead.
double stackWidth(const Stack &stack)
{
    double width = 0;
    for (const LaidOutBlock &block : stack)
        width = std::max(width, block.text->width());
    return width;
}

// Whole-pixel stacks count every block's height rounded up.
double stackHeight(const Stack &stack, double gap, bool wholePixels)
{
    if (stack.isEmpty())
        return 0;
    // Only the gaps between blocks count here; callers add the one next to the code. Heights 10.2
    // and 7.5 with gap 3 give 20.7, or 11 + 8 + 3 = 22 in whole pixels.
    double height = gap * double(stack.size() - 1);
    for (const LaidOutBlock &block : stack)
        height += wholePixels ? std::ceil(block.text->height()) : block.text->height();
    return height;
}

struct MeasuredSides {
    std::array<Stack, 4> stacks;
    double gap = 0;
};

// Steps shared by cards and the minimum frame: top and bottom blocks at the inner width, side blocks at the room
// that the QR code and the gaps leave them.
MeasuredSides measureSides(const Sides &sides, double unitsPerMm, double innerWidth, double qrEdge, double gap)
{
    MeasuredSides measured;
    measured.gap = gap;
    const double topWidth = std::max(innerWidth, 1.0);
    const int sideCount = int(!sides[sideIndex(ZQrTextPosition::left)].isEmpty())
                          + int(!sides[sideIndex(ZQrTextPosition::right)].isEmpty());
    // Inner width 80, code 40 and gap 3 leave (80 - 40 - 6) / 2 = 17 for each of two sides, or 37
    // for a single one. The minimum of 1 keeps the wrap width positive when the code fills the
    // row, and the test of sideCount avoids a division by zero.
    const double sideWidth =
        sideCount > 0 ? std::max((innerWidth - qrEdge - gap * sideCount) / sideCount, 1.0) : topWidth;
    for (ZQrTextPosition position :
         {ZQrTextPosition::top, ZQrTextPosition::bottom, ZQrTextPosition::left, ZQrTextPosition::right}) {
        const bool side = position == ZQrTextPosition::left || position == ZQrTextPosition::right;
        measured.stacks[sideIndex(position)] =
            layOut(sides[sideIndex(position)], unitsPerMm, side ? sideWidth : topWidth);
    }
    return measured;
}

} // namespace

bool ZQrCardLayout::isQrTooSmall() const
{
    // A code requested below the minimum is measured against its own request: 30 mm squeezed to 18
    // is too small, 15 mm kept at 15 is not. The tiny tolerance absorbs floating-point error.
    return _qrEdgeMm + 1e-9 < std::min(minimumScannableQrMm, _requestedQrEdgeMm);
}

ZQrCardLayout ZQrCardLayout::designed(const ZQrCodeDesign &source, const QString &restaurantName,
                                      const QString &tableName, double unitsPerMm, Units units)
{
    // All later steps must read this copy, not `source`, or sizes and texts could come from
    // different values.
    const ZQrCodeDesign design = source.normalizedForRendering();
    const bool whole = units == Units::wholePixels;
    const double dpi = unitsPerMm * 25.4;
    const auto length = [&](double mm) {
        return whole ? double(ZQrCodeExportGeometry::mmToPx(mm, dpi)) : mm * unitsPerMm;
    };

    const double W = length(design.frameWidthMm());
    const double H = length(design.frameHeightMm());
    const double Q = length(design.qrSizeMm());
    const double P = length(design.cardPaddingMm());
    const double d = length(blockGapMm);
    const double I = W - 2 * P;

    const MeasuredSides measured =
        measureSides(visibleBlocks(design, restaurantName, tableName, whole), unitsPerMm, I, Q, d);
    const Stack &top = measured.stacks[sideIndex(ZQrTextPosition::top)];
    const Stack &bottom = measured.stacks[sideIndex(ZQrTextPosition::bottom)];
    const Stack &left = measured.stacks[sideIndex(ZQrTextPosition::left)];
    const Stack &right = measured.stacks[sideIndex(ZQrTextPosition::right)];

    const double tH = stackHeight(top, d, whole);
    const double bH = stackHeight(bottom, d, whole);
    const double lW = stackWidth(left);
    const double rW = stackWidth(right);
    // A gap exists only beside a stack that has blocks, so an empty side costs the code nothing.
    const double dT = top.isEmpty() ? 0 : d;
    const double dB = bottom.isEmpty() ? 0 : d;
    const double dL = left.isEmpty() ? 0 : d;
    const double dR = right.isEmpty() ? 0 : d;

    const double roomWidth = I - lW - rW - dL - dR;
    // Text widths are fractional, so this room is rounded down. The height room is whole already,
    // because block heights were rounded up, and so the code's edge is a whole number of pixels.
    const double aW = std::max(whole ? std::floor(roomWidth) : roomWidth, 1.0);
    const double T = P + tH + dT;
    const double aH = std::max(H - P - bH - dB - T, 1.0);
    // The code shrinks to the tighter room but never grows past its requested size. With W 100, H
    // 70, P 5, Q 50 and one top block 12 high at gap 3, T is 20, the height room is 70 - 5 - 20 =
    // 45 and the width room 90, so the edge becomes 45.
    const double q = std::min({Q, aW, aH});
    // Half of the unused width goes to the left of the row, which centres stacks and code
    // together; with text on one side only, the code itself is off the card's centre.
    const double slack = std::max((I - (lW + dL + q + dR + rW)) / 2, 0.0);
    const auto place = [whole](double v) { return whole ? std::round(v) : v; };
    double qrX = place(P + slack + lW + dL);
    double qrY = place(T + (aH - q) / 2);
    // A preview scales a row of side stacks and code that is wider or taller than its room down to fit, centred in
    // it; exported cards let such a row run past the right padding.
    const double lH = stackHeight(left, d, whole);
    const double rH = stackHeight(right, d, whole);
    const double rowW = lW + dL + q + dR + rW;
    const double rowH = std::max({q, lH, rH});
    // Never above 1, so a row is not enlarged. A side stack 60 high in a room of 45 gives 0.75,
    // and the code shrinks along with the texts.
    const double fit = whole ? 1.0 : std::min({1.0, I / rowW, aH / rowH});
    const double rowX = P + (I - rowW * fit) / 2;
    const double rowY = T + (aH - rowH * fit) / 2;
    if (fit < 1) {
        // The code's place is worked out in the unscaled row, then scaled and moved to the row's
        // corner.
        qrX = rowX + (lW + dL) * fit;
        qrY = rowY + (rowH - q) / 2 * fit;
    }

    ZQrCardLayout layout;
    layout._size = QSizeF(W, H);
    layout._sizeMm = QSizeF(design.frameWidthMm(), design.frameHeightMm());
    layout._background = design.cardBackgroundColor();
    // Exported cards fill their whole raster; a preview shows the card's rounded shape.
    layout._backgroundRadius = whole ? 0 : length(design.borderRadiusMm());
    // A preview is not reported as opaque even with an opaque colour, since its corners may be
    // rounded and its edges may fall inside a pixel.
    layout._opaque = whole && qAlpha(layout._background) == 255;
    layout._qrRect = QRectF(qrX, qrY, q * fit, q * fit);
    // Converts the edge really drawn back to millimetres, including any preview scaling: 472
    // pixels at 300 DPI are about 39.96 mm. isQrTooSmall() relies on this value.
    layout._qrEdgeMm = whole ? q / dpi * 25.4 : q * fit / unitsPerMm;
    layout._requestedQrEdgeMm = design.qrSizeMm();
    if (design.showBorder()) {
        // The rectangle is inset by half the stroke, so the whole stroke stays on the card. A
        // width of 1200 pixels gives a stroke of 3; at 600 the computed 1.5 is raised to 2.
        const double b = whole ? std::max(0.0025 * W, 2.0) : 1.0;
        layout._border =
            Border{QRectF(b / 2, b / 2, W - b, H - b), b, length(design.borderRadiusMm()), design.borderColor()};
    }

    // Top: from the padding down, each block centred on the card.
    double y = P;
    for (const LaidOutBlock &block : top) {
        layout._blocks.append({block.text, QPointF((W - block.text->width()) / 2, y), block.color});
        // Advances by the true height, while the reserved height was rounded up, so the stack can
        // end slightly before its reserved room does but not after it.
        y += block.text->height() + d;
    }
    // Sides: centred on the QR code, each block centred in its column.
    const auto column = [&](const Stack &stack, double x, double width) {
        // A stack taller than the code reaches equally far above and below it.
        double at = qrY + (q - stackHeight(stack, d, whole)) / 2;
        for (const LaidOutBlock &block : stack) {
            layout._blocks.append({block.text, QPointF(x + (width - block.text->width()) / 2, at), block.color});
            at += block.text->height() + d;
        }
    };
    // A row scaled down to fit: the stacks at their place in it, at its scale.
    const auto scaledColumn = [&](const Stack &stack, double x, double width, double height) {
        // Positions and text widths stay unscaled until the final point is computed; the block
        // then carries `fit` itself, because paint() scales it about that point.
        double at = (rowH - height) / 2;
        for (const LaidOutBlock &block : stack) {
            layout._blocks.append({block.text,
                                   QPointF(rowX + (x + (width - block.text->width()) / 2) * fit, rowY + at * fit),
                                   block.color, fit});
            at += block.text->height() + d;
        }
    };
    // The left stack is drawn before the code, the right and bottom stacks after it.
    if (fit < 1)
        scaledColumn(left, 0, lW, lH);
    else
        column(left, P + slack, lW);
    // Must be taken between the two side stacks, since paint() draws the blocks below this index
    // before the code.
    layout._blocksBeforeQr = layout._blocks.size();
    if (fit < 1)
        scaledColumn(right, lW + dL + q + dR, rW, rH);
    else
        column(right, qrX + q + dR, rW);
    // Bottom: the last block's bottom edge on the padding, the earlier ones above it.
    double bottomEdge = H - P;
    // Runs backwards because the stack is anchored at its lower end. With the edge at 65, gap 3
    // and heights 8 and 5, the last block starts at 60 and the one above it at 60 - 3 - 8 = 49.
    for (qsizetype i = bottom.size() - 1; i >= 0; --i) {
        const LaidOutBlock &block = bottom.at(i);
        bottomEdge -= block.text->height();
        layout._blocks.append({block.text, QPointF((W - block.text->width()) / 2, bottomEdge), block.color});
        bottomEdge -= d;
    }
    return layout;
}

ZQrCardLayout ZQrCardLayout::plain(const ZQrCodeExportOptions &options, double dpi)
{
    using Geometry = ZQrCodeExportGeometry;
    const int q = Geometry::mmToPx(options.qrSizeMm(), dpi);
    const int m = Geometry::mmToPx(7, dpi);
    const int g = Geometry::mmToPx(4, dpi);
    const ZQrCodeExportTextPosition position = options.textPosition();
    const bool beside = position == ZQrCodeExportTextPosition::left || position == ZQrCodeExportTextPosition::right;

    std::shared_ptr<const ZTextBlockLayout> caption;
    double tw = 0;
    double th = 0;
    if (options.hasVisibleText()) {
        caption = std::make_shared<const ZTextBlockLayout>(
            options.text().trimmed(),
            ZTextBlockLayout::Style{Geometry::cardFontFamily(), std::max(0.065 * q, 36.0), 700},
            Geometry::textMaxWidthPx(position, q));
        // Rounded up so that the card's size, built from these values, is whole and the caption
        // fits inside.
        tw = std::ceil(caption->width());
        th = std::ceil(caption->height());
    }
    // A caption beside the code adds to the width, one above or below adds to the height; in the
    // other direction the larger of the two counts. With q 500, g 47, m 83 and a side caption 300
    // wide, the card is 847 + 166 = 1013 wide.
    const double contentW = !caption ? q : beside ? q + g + tw : std::max<double>(q, tw);
    const double contentH = !caption ? q : beside ? std::max<double>(q, th) : q + g + th;
    const double W = contentW + 2 * m;
    const double H = contentH + 2 * m;

    // Centres the code on both axes first; the switch then overrides only the axis the caption
    // shares with it. In the example above a left caption puts the code at 83 + 300 + 47 = 430.
    double qrX = m + std::round((contentW - q) / 2);
    double qrY = m + std::round((contentH - q) / 2);
    if (caption) {
        switch (position) {
        case ZQrCodeExportTextPosition::left:
            qrX = m + tw + g;
            break;
        case ZQrCodeExportTextPosition::right:
            qrX = m;
            break;
        case ZQrCodeExportTextPosition::top:
            qrY = m + th + g;
            break;
        case ZQrCodeExportTextPosition::bottom:
            qrY = m;
            break;
        }
    }

    ZQrCardLayout layout;
    layout._size = QSizeF(W, H);
    layout._opaque = true;
    // The scale comes from the code, not the DPI, so the code keeps exactly its requested size
    // despite pixel rounding: 638 pixels with a 472 pixel code of 40 mm are about 54.07 mm.
    layout._sizeMm = QSizeF(W * options.qrSizeMm() / q, H * options.qrSizeMm() / q);
    layout._qrRect = QRectF(qrX, qrY, q, q);
    // Equal to the requested edge, so isQrTooSmall() is false for plain cards.
    layout._qrEdgeMm = options.qrSizeMm();
    layout._requestedQrEdgeMm = options.qrSizeMm();
    if (caption) {
        // The unrounded size is used for centring, which splits the rounding remainder evenly.
        const double cw = caption->width();
        const double ch = caption->height();
        QPointF at;
        switch (position) {
        case ZQrCodeExportTextPosition::top:
            at = QPointF((W - cw) / 2, m);
            break;
        case ZQrCodeExportTextPosition::bottom:
            at = QPointF((W - cw) / 2, qrY + q + g);
            break;
        case ZQrCodeExportTextPosition::left:
            at = QPointF(m, (H - ch) / 2);
            break;
        case ZQrCodeExportTextPosition::right:
            at = QPointF(qrX + q + g, (H - ch) / 2);
            break;
        }
        layout._blocks.append({caption, at, 0xFF000000});
        // The caption is painted before the code in all four positions.
        layout._blocksBeforeQr = layout._blocks.size();
    }
    if (options.showBorder()) {
        // The stroke is 0.6 % of the code's edge, at least 2 pixels, and inset by half its width.
        // Its colour is translucent, yet the card stays opaque because it lies over the default
        // white background.
        const double s = std::max(0.006 * q, 2.0);
        layout._border = Border{QRectF(s / 2, s / 2, W - s, H - s), s, double(Geometry::mmToPx(2, dpi)), 0xDD000000};
    }
    return layout;
}

QSizeF ZQrCardLayout::minimumFrameSizeMm(const ZQrCodeDesign &design, double qrSizeMm, double frameWidthMm,
                                         const QString &restaurantName, const QString &tableName)
{
    const double p = design.cardPaddingMm();
    const double q = qrSizeMm;
    // Widens a frame that is too narrow for code and padding: frame 50, code 40 and padding 8 give
    // max(50, 56) - 16 = 40. The scale of 1 below makes all measurements millimetres.
    const double inner = std::max(frameWidthMm, q + 2 * p) - 2 * p;
    const MeasuredSides measured =
        measureSides(visibleBlocks(design, restaurantName, tableName, false), 1.0, inner, q, blockGapMm);
    const auto &stacks = measured.stacks;
    const Stack &top = stacks[sideIndex(ZQrTextPosition::top)];
    const Stack &bottom = stacks[sideIndex(ZQrTextPosition::bottom)];
    const Stack &left = stacks[sideIndex(ZQrTextPosition::left)];
    const Stack &right = stacks[sideIndex(ZQrTextPosition::right)];
    const auto gapIf = [](const Stack &stack) { return stack.isEmpty() ? 0.0 : blockGapMm; };
    // Top and bottom texts wrap to the inner width and so do not count here. With padding 5, code
    // 40 and one left stack 20 wide the sum is 20 + 10 + 3 + 40 + 2 = 75; the last 2 mm are spare
    // room, added only when a side has text.
    const double width = stackWidth(left) + 2 * p + gapIf(left) + q + gapIf(right) + stackWidth(right)
                         + ((left.isEmpty() && right.isEmpty()) ? 0.0 : 2.0);
    // The row is as tall as the code or the taller side stack. Padding 5, code 40 and a top stack
    // of 12 give 10 + 12 + 3 + 40 + 2 = 67.
    const double height = 2 * p + stackHeight(top, blockGapMm, false) + gapIf(top)
                          + std::max({q, stackHeight(left, blockGapMm, false), stackHeight(right, blockGapMm, false)})
                          + gapIf(bottom) + stackHeight(bottom, blockGapMm, false)
                          + ((top.isEmpty() && bottom.isEmpty()) ? 0.0 : 2.0);
    // A result of 160 can mean that the texts need more than that; designed() then gives the code
    // less room.
    return QSizeF(std::clamp(width, 50.0, 160.0), std::clamp(height, 50.0, 160.0));
}

void ZQrCardLayout::paint(QPainter &painter, const std::function<void(QPainter &, const QRectF &)> &paintQr) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF card(QPointF(0, 0), _size);
    if (_backgroundRadius > 0) {
        QPainterPath path;
        path.addRoundedRect(card, _backgroundRadius, _backgroundRadius);
        painter.fillPath(path, QColor::fromRgba(_background));
    } else {
        painter.fillRect(card, QColor::fromRgba(_background));
    }
    if (_border) {
        painter.setPen(QPen(QColor::fromRgba(_border->color), _border->width));
        // Without this a brush already set on the painter would fill the rectangle and cover the
        // background.
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(_border->rect, _border->radius, _border->radius);
    }
    const auto paintBlock = [&painter](const Block &block) {
        // The exact comparison works because unscaled blocks keep the default 1 and scaled ones
        // hold a value below 1.
        if (block.scale == 1) {
            block.text->paint(painter, block.topLeft, QColor::fromRgba(block.color));
            return;
        }
        painter.save();
        // Translation comes before scaling, so the block's top-left corner stays in place and only
        // its extent shrinks.
        painter.translate(block.topLeft);
        painter.scale(block.scale, block.scale);
        block.text->paint(painter, QPointF(0, 0), QColor::fromRgba(block.color));
        painter.restore();
    };
    for (qsizetype i = 0; i < _blocksBeforeQr; ++i)
        paintBlock(_blocks.at(i));
    // An empty function leaves the square blank. The callback shares this painter, so any state it
    // leaves behind also affects the texts drawn next.
    if (paintQr)
        paintQr(painter, _qrRect);
    for (qsizetype i = _blocksBeforeQr; i < _blocks.size(); ++i)
        paintBlock(_blocks.at(i));
    painter.restore();
}
