#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// Turns the pages of a PDF into pictures with pdftoppm (poppler-utils, tests only); empty when it fails.
namespace test_support {

QList<QImage> rasterizePdf(const QByteArray &pdf, int dpi);

} // namespace test_support
