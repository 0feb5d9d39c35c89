#include "ui/widgets/app_logo.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <future>

namespace {

QImage readLogo()
{
    // Read as the PNG it is: a reader that guesses the format first loads every image format plugin of the
    // system to ask each whether it reads PNG, which the account pages' first paint waited for.
    QImageReader reader(QString::fromLatin1(ZAppLogo::kResourcePath), QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// Decoding the large icon is a good part of a first paint's work: it starts on a thread of its own as soon as the
// first logo is built, while the rest of its window is built and laid out.
const std::shared_future<QImage> &decodedLogo()
{
    static const std::shared_future<QImage> decoded = std::async(std::launch::async, readLogo).share();
    return decoded;
}

const QImage &logoImage()
{
    static const QImage image = decodedLogo().get();
    return image;
}

} // namespace

ZAppLogo::ZAppLogo(int logoSize, qreal cornerRadius, QWidget *parent)
    : QWidget(parent), _logoSize(logoSize), _cornerRadius(cornerRadius)
{
    setObjectName(QStringLiteral("appLogo"));
    decodedLogo();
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
