#include "ui/widgets/app_logo.h"

#include "platform/app/heap.h"

#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTransform>

#include <cmath>
#include <future>

namespace {

QImage readIcon()
{
    // Read as the PNG it is: a reader that guesses the format first loads every image format plugin of the
    // system to ask each whether it reads PNG, which the account pages' first paint waited for.
    QImageReader reader(QString::fromLatin1(ZAppLogo::kResourcePath), QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    // The icon is far larger than any logo drawn: its pixels go back to the system as soon as the logos are drawn
    // from it, instead of staying in the heap of the thread that read it.
    QImage icon = ZHeap::imageOfItsOwn(reader.size(), reader.imageFormat());
    if (!reader.read(&icon))
        return {};
    return icon;
}

// The pixels that a logo of `pixels` device pixels square shows: the icon drawn to that size as a logo's paint
// would draw it, before the rounded clip.
QImage drawnIcon(const QImage &icon, int pixels)
{
    QImage drawn(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, pixels, pixels), icon);
    }
    return drawn;
}

// The device pixels of a logo `logoSize` square painted through `transform`, or 0 where the pixels of an image of
// that size would not fall on whole device pixels (such a logo is drawn from the icon itself, as before).
int devicePixels(int logoSize, const QTransform &transform)
{
    const auto whole = [](qreal value) { return value == std::round(value); };
    if (transform.type() > QTransform::TxScale || transform.m11() != transform.m22() || transform.m11() <= 0)
        return 0;
    const qreal pixels = logoSize * transform.m11();
    return whole(pixels) && whole(transform.dx()) && whole(transform.dy()) ? int(pixels) : 0;
}

// Decoding the large icon is a good part of a first paint's work: it starts on a thread of its own as soon as the
// first logo is built, while the rest of its window is built and laid out, and the logos of the pages' sizes are
// drawn there too.
const std::shared_future<QHash<int, QImage>> &preparedLogos()
{
    static const std::shared_future<QHash<int, QImage>> prepared =
        std::async(std::launch::async, [ratio = QGuiApplication::primaryScreen()
                                                    ? QGuiApplication::primaryScreen()->devicePixelRatio()
                                                    : qreal(1)] {
            QHash<int, QImage> byPixels;
            const QImage icon = readIcon();
            if (icon.isNull())
                return byPixels;
            for (const int size : ZAppLogo::kPreparedSizes) {
                if (const int pixels = devicePixels(size, QTransform::fromScale(ratio, ratio)))
                    byPixels.insert(pixels, drawnIcon(icon, pixels));
            }
            return byPixels;
        }).share();
    return prepared;
}

// What a logo of `logoSize` painted through `transform` draws into its square, one image pixel on each device
// pixel where it can (on the main thread only).
QImage logoPicture(int logoSize, const QTransform &transform)
{
    static QHash<int, QImage> byPixels = preparedLogos().get();
    const int pixels = devicePixels(logoSize, transform);
    if (!pixels) {
        static const QImage icon = readIcon();
        return icon;
    }
    if (!byPixels.contains(pixels)) {
        const QImage icon = readIcon();
        byPixels.insert(pixels, icon.isNull() ? icon : drawnIcon(icon, pixels));
    }
    return byPixels.value(pixels);
}

} // namespace

ZAppLogo::ZAppLogo(int logoSize, qreal cornerRadius, QWidget *parent)
    : QWidget(parent), _logoSize(logoSize), _cornerRadius(cornerRadius)
{
    setObjectName(QStringLiteral("appLogo"));
    preparedLogos();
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
    painter.drawImage(target, logoPicture(_logoSize, painter.deviceTransform()));
}

#include "moc_app_logo.cpp"
