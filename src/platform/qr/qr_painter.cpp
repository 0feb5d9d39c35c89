#include "platform/qr/qr_painter.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

using ModuleFilter = std::function<bool(int column, int row)>;

struct Grid {
    const ZQrMatrix &matrix;
    QRectF rect;
    qreal module;

    QRectF cell(int column, int row) const
    {
        return QRectF(rect.left() + column * module, rect.top() + row * module, module, module);
    }
    bool dark(int column, int row) const
    {
        return column >= 0 && row >= 0 && column < matrix.size() && row < matrix.size() && matrix.isDark(column, row);
    }
};

QRectF shrunk(const QRectF &rect, qreal by) { return rect.adjusted(by, by, -by, -by); }

// A ring of one module's width along the edge of `outer` and a centre of `centreModules` modules, for a path filled
// with the odd-even rule (the ring's inner edge makes the hole, the centre fills it again).
void addPatternFigure(QPainterPath &figures, const QRectF &outer, qreal module, int centreModules, qreal outerRadius,
                      qreal centreRadius)
{
    figures.addRoundedRect(outer, outerRadius, outerRadius);
    const qreal innerRadius = std::max(outerRadius - module, 0.0);
    figures.addRoundedRect(shrunk(outer, module), innerRadius, innerRadius);
    const qreal centreInset = (outer.width() - centreModules * module) / 2;
    figures.addRoundedRect(shrunk(outer, centreInset), centreRadius, centreRadius);
}

// An axis-aligned rectangle of the code by its edges, exactly as the path gets them.
struct Box {
    qreal left;
    qreal top;
    qreal right;
    qreal bottom;
};

Box boxOf(const QRectF &rect) { return {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()}; }

// Adds the part of every box between the rows `from` and `to` as one rectangle.
void addBoxes(QPainterPath &path, const std::vector<Box> &boxes, qreal from, qreal to)
{
    for (const Box &box : boxes) {
        if (box.bottom <= from || box.top >= to)
            continue;
        const qreal top = std::max(box.top, from);
        const qreal bottom = std::min(box.bottom, to);
        path.moveTo(box.left, top);
        path.lineTo(box.right, top);
        path.lineTo(box.right, bottom);
        path.lineTo(box.left, bottom);
        path.lineTo(box.left, top);
    }
}

// Fills boxes in bands of whole pixel rows, one path a band. No pixel belongs to two bands and a box's edges split at
// a pixel row give each row what the whole edge gave it, so the pixels are those of one path of all the boxes; the
// antialiasing rasteriser, whose work grows with a path's edges times its height, only has much smaller paths.
void fillBoxes(QPainter &painter, const std::vector<Box> &boxes, const QBrush &brush)
{
    if (boxes.empty())
        return;
    constexpr int bandRows = 32;
    qreal top = boxes.front().top;
    qreal bottom = boxes.front().bottom;
    for (const Box &box : boxes) {
        top = std::min(top, box.top);
        bottom = std::max(bottom, box.bottom);
    }
    for (qreal from = std::floor(top); from < bottom; from += bandRows) {
        QPainterPath band;
        band.setFillRule(Qt::WindingFill);
        addBoxes(band, boxes, from, from + bandRows);
        if (!band.isEmpty())
            painter.fillPath(band, brush);
    }
}

// Dark modules drawn as whole cells, collected row by row as one box per horizontal run. The outline of a run is
// that of its cells, whose inner edges would cancel out when filled; a run only has far fewer edges to rasterise.
class CellRuns {
public:
    CellRuns(std::vector<Box> &boxes, const Grid &grid) : _boxes(boxes), _grid(grid) {}

    void add(int c, int r)
    {
        if (r == _row && c == _last + 1) {
            _last = c;
            return;
        }
        flush();
        _row = r;
        _first = c;
        _last = c;
    }

    // Adds the open run; its corners are those of its first and last cells, as one rectangle per cell has them.
    void flush()
    {
        if (_row < 0)
            return;
        const QRectF first = _grid.cell(_first, _row);
        _boxes.push_back({first.left(), first.top(), _grid.cell(_last, _row).right(), first.bottom()});
        _row = -1;
    }

private:
    std::vector<Box> &_boxes;
    const Grid &_grid;
    int _row = -1;
    int _first = 0;
    int _last = 0;
};

// A dark module of the smooth shape: a full cell whose corners are rounded where both neighbours that meet there
// are light.
void addSmoothModule(QPainterPath &path, CellRuns &runs, const Grid &grid, int c, int r, qreal radius)
{
    const QRectF cell = grid.cell(c, r);
    const bool up = grid.dark(c, r - 1);
    const bool down = grid.dark(c, r + 1);
    const bool left = grid.dark(c - 1, r);
    const bool right = grid.dark(c + 1, r);
    const qreal tl = (!up && !left) ? radius : 0;
    const qreal tr = (!up && !right) ? radius : 0;
    const qreal br = (!down && !right) ? radius : 0;
    const qreal bl = (!down && !left) ? radius : 0;
    if (tl == 0 && tr == 0 && br == 0 && bl == 0) {
        runs.add(c, r);
        return;
    }
    QPainterPath module;
    module.moveTo(cell.left() + tl, cell.top());
    module.lineTo(cell.right() - tr, cell.top());
    if (tr > 0)
        module.arcTo(QRectF(cell.right() - 2 * tr, cell.top(), 2 * tr, 2 * tr), 90, -90);
    module.lineTo(cell.right(), cell.bottom() - br);
    if (br > 0)
        module.arcTo(QRectF(cell.right() - 2 * br, cell.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    module.lineTo(cell.left() + bl, cell.bottom());
    if (bl > 0)
        module.arcTo(QRectF(cell.left(), cell.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    module.lineTo(cell.left(), cell.top() + tl);
    if (tl > 0)
        module.arcTo(QRectF(cell.left(), cell.top(), 2 * tl, 2 * tl), 180, -90);
    module.closeSubpath();
    path.addPath(module);
}

void paintPart(QPainter &painter, const Grid &grid, const ZQrShapePart &part, const ModuleFilter &covers,
               Qt::LayoutDirection direction, const QRectF &clearedRect)
{
    const qreal m = grid.module;
    if (part.kind() == ZQrShapePart::Kind::custom) {
        if (part.customShape())
            part.customShape()->paint(ZQrPaintContext{painter, grid.rect, grid.matrix, direction, m, clearedRect});
        return;
    }
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // Finder and alignment figures never touch other dark modules: they are filled on their own.
    QPainterPath figures;
    figures.setFillRule(Qt::OddEvenFill);
    const bool finderFigures = part.kind() != ZQrShapePart::Kind::smooth && part.unifiedFinderPattern();
    const bool alignmentFigures = part.kind() == ZQrShapePart::Kind::dots && part.unifiedAlignmentPattern();
    const bool rounded = part.kind() == ZQrShapePart::Kind::dots;
    const int n = grid.matrix.size();
    const auto role = [&](int c, int r) { return grid.matrix.role(c, r); };
    if (finderFigures) {
        for (const QPoint &origin : grid.matrix.finderPatterns()) {
            if (!covers(origin.x(), origin.y()))
                continue;
            const QRectF outer = grid.cell(origin.x(), origin.y()).united(grid.cell(origin.x() + 6, origin.y() + 6));
            const qreal squareRadius = part.rounding() * m;
            addPatternFigure(figures, outer, m, 3, rounded ? 2 * m : squareRadius, rounded ? 1.5 * m : squareRadius);
        }
    }
    if (alignmentFigures) {
        for (const QPoint &origin : grid.matrix.alignmentPatterns()) {
            if (!covers(origin.x(), origin.y()))
                continue;
            const QRectF outer = grid.cell(origin.x(), origin.y()).united(grid.cell(origin.x() + 4, origin.y() + 4));
            addPatternFigure(figures, outer, m, 1, 1.5 * m, 0.5 * m);
        }
    }
    const qreal side = part.density() * m;
    const qreal inset = (m - side) / 2;
    std::vector<Box> boxes;
    CellRuns runs(boxes, grid);
    const bool wholeSquares = inset == 0 && part.rounding() <= 0;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (!grid.matrix.isDark(c, r) || !covers(c, r))
                continue;
            if (finderFigures && role(c, r) == ZQrModuleRole::finder)
                continue;
            if (alignmentFigures && role(c, r) == ZQrModuleRole::alignment)
                continue;
            switch (part.kind()) {
            case ZQrShapePart::Kind::smooth:
                addSmoothModule(path, runs, grid, c, r, 0.5 * m * part.rounding());
                break;
            case ZQrShapePart::Kind::squares: {
                if (wholeSquares) {
                    runs.add(c, r);
                    break;
                }
                const QRectF square = shrunk(grid.cell(c, r), inset);
                if (part.rounding() > 0)
                    path.addRoundedRect(square, part.rounding() * side / 2, part.rounding() * side / 2);
                else
                    boxes.push_back(boxOf(square));
                break;
            }
            case ZQrShapePart::Kind::dots:
                path.addEllipse(shrunk(grid.cell(c, r), inset));
                break;
            case ZQrShapePart::Kind::custom:
                break;
            }
        }
    }
    runs.flush();
    const QBrush brush = part.paint().brushFor(grid.rect);
    // Boxes alone can be filled band by band; with curves, everything is one path.
    if (path.isEmpty()) {
        fillBoxes(painter, boxes, brush);
    } else {
        addBoxes(path, boxes, -std::numeric_limits<qreal>::infinity(), std::numeric_limits<qreal>::infinity());
        painter.fillPath(path, brush);
    }
    if (!figures.isEmpty())
        painter.fillPath(figures, brush);
}

} // namespace

QRectF ZQrPainter::paintingRect(const QRectF &target, const ZQrMatrix &matrix, const ZQrDecoration &decoration)
{
    const int quiet = std::max(decoration.quietZoneModules, 0);
    const qreal module = target.width() / qreal(matrix.size() + 2 * quiet);
    return shrunk(target, quiet * module);
}

QRectF ZQrPainter::embeddedImageRect(const QRectF &paintingRect, const ZQrDecoration &decoration)
{
    if (!decoration.image || decoration.image->image.isNull() || decoration.image->scale <= 0)
        return {};
    const QImage &image = decoration.image->image;
    // Within a square of the scale's share of the symbol, aspect ratio kept: a tall logo clears no more than a wide
    // one, so the code around it keeps its timing rows and scans.
    const qreal side = paintingRect.width() * decoration.image->scale;
    qreal width = side;
    qreal height = width * qreal(image.height()) / qreal(std::max(image.width(), 1));
    if (height > side) {
        height = side;
        width = side * qreal(image.width()) / qreal(image.height());
    }
    return QRectF(paintingRect.center().x() - width / 2, paintingRect.center().y() - height / 2, width, height);
}

void ZQrPainter::paint(QPainter &painter, const QRectF &target, const ZQrMatrix &matrix,
                       const ZQrDecoration &decoration)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(target, QColor::fromRgba(decoration.backgroundColor));
    const QRectF rect = paintingRect(target, matrix, decoration);
    const Grid grid{matrix, rect, rect.width() / qreal(matrix.size())};
    const QRectF imageRect = embeddedImageRect(rect, decoration);
    const auto underImage = [&](int c, int r) { return !imageRect.isEmpty() && grid.cell(c, r).intersects(imageRect); };
    const ZQrShape &shape = decoration.shape;
    const auto takenByPart = [&](ZQrModuleRole role) {
        switch (role) {
        case ZQrModuleRole::finder:
            return shape.finderPatterns().has_value();
        case ZQrModuleRole::timing:
            return shape.timingPatterns().has_value();
        case ZQrModuleRole::alignment:
            return shape.alignmentPatterns().has_value();
        case ZQrModuleRole::data:
            return false;
        }
        return false;
    };
    const Qt::LayoutDirection direction = painter.layoutDirection();
    paintPart(
        painter, grid, shape.modules(),
        [&](int c, int r) { return !underImage(c, r) && !takenByPart(matrix.role(c, r)); }, direction, imageRect);
    const auto paintRole = [&](const std::optional<ZQrShapePart> &part, ZQrModuleRole role) {
        if (part)
            paintPart(
                painter, grid, *part, [&](int c, int r) { return !underImage(c, r) && matrix.role(c, r) == role; },
                direction, imageRect);
    };
    paintRole(shape.finderPatterns(), ZQrModuleRole::finder);
    paintRole(shape.timingPatterns(), ZQrModuleRole::timing);
    paintRole(shape.alignmentPatterns(), ZQrModuleRole::alignment);
    if (!imageRect.isEmpty()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(imageRect, decoration.image->image);
    }
    painter.restore();
}

QImage ZQrPainter::render(const ZQrMatrix &matrix, const ZQrDecoration &decoration, int edge)
{
    QImage image(std::max(edge, 1), std::max(edge, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, QRectF(0, 0, image.width(), image.height()), matrix, decoration);
    painter.end();
    return image;
}
