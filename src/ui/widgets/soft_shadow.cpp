#include "ui/widgets/soft_shadow.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <array>

// The blur of QtWidgets' own drop shadow (exported by the library), so that this shadow looks the same.
void qt_blurImage(QPainter *painter, QImage &blurImage, qreal radius, bool quality, bool alphaOnly, int transposed);

namespace {

int blurMargin(qreal blurRadius) { return qCeil(std::max<qreal>(blurRadius, 0)); }

// How far from a corner the shadow stops changing along a side: the corner's arc and twice the blur's reach.
int sideReach(qreal cornerRadius, qreal blurRadius)
{
    return qCeil(std::max<qreal>(cornerRadius, 0) + 2 * std::max<qreal>(blurRadius, 0)) + 1;
}

// One direction of the picture and of the shadow: two ends of the picture's length each and the middle between
// them, stretched to fill the shadow's length.
struct Cuts {
    std::array<qreal, 4> source;
    std::array<qreal, 4> target;
};

Cuts cuts(int pictureLength, int boxLength, int targetLength, int margin)
{
    const int head = margin + boxLength / 2 - (boxLength % 2 == 0 && boxLength > 2 ? 1 : 0);
    const int middle = std::max(pictureLength - 2 * head, 0);
    const int tail = pictureLength - head - middle;
    return {{0, qreal(head), qreal(head + middle), qreal(pictureLength)},
            {0, qreal(head), qreal(targetLength - tail), qreal(targetLength)}};
}

} // namespace

ZSoftShadow::ZSoftShadow(QWidget *box, qreal cornerRadius, qreal blurRadius, QPointF offset, const QColor &color)
    : QWidget(box->parentWidget()), _box(box), _cornerRadius(cornerRadius), _blurRadius(blurRadius), _offset(offset),
      _color(color)
{
    setObjectName(QStringLiteral("softShadow"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    connect(box, &QObject::destroyed, this, &QObject::deleteLater);
    box->installEventFilter(this);
    follow();
}

bool ZSoftShadow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _box) {
        switch (event->type()) {
        case QEvent::ParentChange:
            setParent(_box->parentWidget());
            follow();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ZSoftShadow::follow()
{
    if (!parentWidget() || parentWidget() != _box->parentWidget())
        return;
    const int margin = blurMargin(_blurRadius);
    const QPoint offset(qRound(_offset.x()), qRound(_offset.y()));
    setGeometry(_box->geometry().translated(offset).adjusted(-margin, -margin, margin, margin));
    setVisible(!_box->isHidden());
    stackUnder(_box);
}

const QPixmap &ZSoftShadow::picture(QSize boxSize, qreal ratio)
{
    if (!_picture.isNull() && _pictureBox == boxSize && qFuzzyCompare(_pictureRatio, ratio))
        return _picture;
    const int margin = blurMargin(_blurRadius);
    const QSize pictureSize = boxSize + QSize(2 * margin, 2 * margin);

    // The box as its widget paints it, then blurred and coloured as the toolkit's drop shadow does.
    QImage shape(pictureSize * ratio, QImage::Format_ARGB32_Premultiplied);
    shape.setDevicePixelRatio(ratio);
    shape.fill(0);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(margin, margin), QSizeF(boxSize)).adjusted(0.5, 0.5, -0.5, -0.5),
                            _cornerRadius, _cornerRadius);
        painter.fillPath(path, Qt::black);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawPath(path);
    }
    // The toolkit's blur halves a picture of a blur this wide before blurring it, and its drop shadow draws the
    // blurred half back at twice its size: the half is kept and drawn at twice its size where the shadow paints,
    // instead of a full-size copy of it.
    const int width = shape.width();
    qt_blurImage(nullptr, shape, _blurRadius, false, true, 0);
    _pictureScale = qreal(width) / shape.width();
    {
        QPainter painter(&shape);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(shape.rect(), _color);
    }
    shape.setDevicePixelRatio(1);
    _picture = QPixmap::fromImage(std::move(shape));
    _pictureBox = boxSize;
    _pictureRatio = ratio;
    return _picture;
}

void ZSoftShadow::paintEvent(QPaintEvent *)
{
    const int margin = blurMargin(_blurRadius);
    const QSize box = size() - QSize(2 * margin, 2 * margin);
    if (box.isEmpty() || _blurRadius <= 0)
        return;
    // Beyond its reach from the corners the shadow is the same all along a side: a box twice that reach (or the
    // box's own size, when smaller) is blurred, and the middle of its sides is stretched.
    const int reach = sideReach(_cornerRadius, _blurRadius);
    const QSize boxSize(std::min(box.width(), 2 * reach + 2), std::min(box.height(), 2 * reach + 2));
    const qreal ratio = devicePixelRatioF();
    const QPixmap &shadow = picture(boxSize, ratio);
    const QSize pictureSize = boxSize + QSize(2 * margin, 2 * margin);
    const Cuts across = cuts(pictureSize.width(), boxSize.width(), width(), margin);
    const Cuts down = cuts(pictureSize.height(), boxSize.height(), height(), margin);

    // Device pixels of the kept picture for each logical pixel of the shadow.
    const qreal scale = ratio / _pictureScale;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF source(QPointF(across.source[column], down.source[row]) * scale,
                                QPointF(across.source[column + 1], down.source[row + 1]) * scale);
            const QRectF target(QPointF(across.target[column], down.target[row]),
                                QPointF(across.target[column + 1], down.target[row + 1]));
            if (!source.isEmpty() && !target.isEmpty())
                painter.drawPixmap(target, shadow, source);
        }
    }
}

#include "moc_soft_shadow.cpp"
