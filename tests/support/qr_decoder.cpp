#include "support/qr_decoder.h"

// Results give their text as UTF-8.
#define ZX_USE_UTF8 1

#include <ZXing/ReadBarcode.h>

#include <QPainter>

#include <algorithm>

namespace test_support {

namespace {

ZXing::DecodeHints qrHints(bool many)
{
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    hints.setTryRotate(false);
    if (many)
        hints.setMaxNumberOfSymbols(255);
    return hints;
}

QImage grey(const QImage &image)
{
    // Transparent pixels are read as if the code lay on white paper.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    return flat.convertToFormat(QImage::Format_Grayscale8);
}

QString textOf(const ZXing::Result &result) { return QString::fromStdString(result.text()); }

} // namespace

QString decodeQr(const QImage &image)
{
    if (image.isNull())
        return {};
    // As a camera would, look at the picture at its own size and from a little farther away.
    for (double scale : {1.0, 0.5}) {
        const QImage lum = grey(
            scale == 1.0 ? image : image.scaled(image.size() * scale, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        const ZXing::ImageView view(lum.constBits(), lum.width(), lum.height(), ZXing::ImageFormat::Lum,
                                    int(lum.bytesPerLine()));
        const ZXing::Result result = ZXing::ReadBarcode(view, qrHints(false));
        if (result.isValid())
            return textOf(result);
    }
    return {};
}

QStringList decodeAllQr(const QImage &image)
{
    if (image.isNull())
        return {};
    const QImage lum = grey(image);
    const ZXing::ImageView view(lum.constBits(), lum.width(), lum.height(), ZXing::ImageFormat::Lum,
                                int(lum.bytesPerLine()));
    ZXing::Results results = ZXing::ReadBarcodes(view, qrHints(true));
    std::erase_if(results, [](const ZXing::Result &r) { return !r.isValid(); });
    // Rows of codes first, then left to right; codes whose tops lie within a tenth of the picture are one row.
    const auto topOf = [](const ZXing::Result &r) {
        return std::min({r.position().topLeft().y, r.position().topRight().y, r.position().bottomLeft().y,
                         r.position().bottomRight().y});
    };
    const auto leftOf = [](const ZXing::Result &r) {
        return std::min({r.position().topLeft().x, r.position().topRight().x, r.position().bottomLeft().x,
                         r.position().bottomRight().x});
    };
    std::sort(results.begin(), results.end(),
              [&](const ZXing::Result &a, const ZXing::Result &b) { return topOf(a) < topOf(b); });
    const int rowTolerance = std::max(lum.height() / 10, 1);
    auto rowStart = results.begin();
    while (rowStart != results.end()) {
        auto rowEnd = rowStart;
        while (rowEnd != results.end() && topOf(*rowEnd) - topOf(*rowStart) <= rowTolerance)
            ++rowEnd;
        std::sort(rowStart, rowEnd,
                  [&](const ZXing::Result &a, const ZXing::Result &b) { return leftOf(a) < leftOf(b); });
        rowStart = rowEnd;
    }
    QStringList texts;
    for (const ZXing::Result &result : results)
        texts << textOf(result);
    return texts;
}

} // namespace test_support
