#include "ui/widgets/app_logo.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

const QImage &logoImage()
{
    static const QImage image(QString::fromLatin1(ZAppLogo::kResourcePath));
    return image;
}

} // namespace

ZAppLogo::ZAppLogo(int logoSize, qreal cornerRadius, QWidget *parent)
    : QWidget(parent), _logoSize(logoSize), _cornerRadius(cornerRadius)
{
    setObjectName(QStringLiteral("appLogo"));
    setFixedSize(logoSize, logoSize);
}

QSize ZAppLogo::sizeHint() const { return {_logoSize, _logoSize}; }

void ZAppLogo::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target(0, 0, _logoSize, _logoSize);
    QPainterPath clip;
    clip.addRoundedRect(target, _cornerRadius, _cornerRadius);
    painter.setClipPath(clip);
    painter.drawImage(target, logoImage());
}

#include "moc_app_logo.cpp"
