#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// Reads QR codes out of pictures with ZXing-C++ (tests only): the text of the one code in the picture, or empty
// when none can be read; and the texts of every code, in reading order (top to bottom, then left to right).
namespace test_support {

QString decodeQr(const QImage &image);
QStringList decodeAllQr(const QImage &image);

} // namespace test_support
