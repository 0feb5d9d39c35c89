#include "ui/widgets/app_logo.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace {

QImage readLogo()
{
    // Read as the PNG it is: a reader that guesses the format first loads every image format plugin of the
    // system to ask each whether it reads PNG, which the account pages' first paint waited for.
    QImageReader reader(QString::fromLatin1(ZAppLogo::kResourcePath), QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

const QImage &logoImage()
{
    static const QImage image = readLogo();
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
