/*
 * Encodes bytes into a QR symbol with libqrencode and keeps a copy of its flag bytes, one per
 * module. The alignment patterns are located once, while encoding; colour and role are worked out
 * from the flags on each query.
 */
#include "platform/qr/qr_matrix.h"

#include "platform/errors/z_exception.h"

#include <qrencode.h>

#include <memory>

namespace {

// libqrencode's module flags.
constexpr unsigned char darkFlag = 0x01;
constexpr unsigned char timingFlag = 0x10;
constexpr unsigned char alignmentFlag = 0x20;
constexpr unsigned char finderFlag = 0x40;

QRecLevel levelOf(ZQrErrorCorrection level)
{
    switch (level) {
    case ZQrErrorCorrection::low:
        return QR_ECLEVEL_L;
    case ZQrErrorCorrection::medium:
        return QR_ECLEVEL_M;
    case ZQrErrorCorrection::quartile:
        return QR_ECLEVEL_Q;
    case ZQrErrorCorrection::high:
        return QR_ECLEVEL_H;
    }
    // Reached only by a value outside the enumeration, which is treated as medium.
    return QR_ECLEVEL_M;
}

} // namespace

ZQrMatrix ZQrMatrix::encode(const QByteArray &data, ZQrErrorCorrection level)
{
    if (data.isEmpty())
        throw ZArgumentError(QStringLiteral("data"), QStringLiteral("Must not be empty."));
    // Version 0 lets the library choose the smallest version that fits. The deleter frees the
    // symbol on every way out, and its data is copied below before that happens.
    std::unique_ptr<QRcode, void (*)(QRcode *)> code(
        QRcode_encodeData(int(data.size()), reinterpret_cast<const unsigned char *>(data.constData()), 0,
                          levelOf(level)),
        QRcode_free);
    if (!code)
        throw ZArgumentError(QStringLiteral("data"), QStringLiteral("Too long for a QR code at this level."),
                             QString::number(data.size()) + QStringLiteral(" bytes"));
    ZQrMatrix matrix;
    matrix._size = code->width;
    matrix._version = code->version;
    matrix._modules.assign(code->data, code->data + std::size_t(code->width) * std::size_t(code->width));
    for (int row = 0; row < matrix._size; ++row) {
        for (int column = 0; column < matrix._size; ++column) {
            // The corner of a pattern is the flagged module with no flagged neighbour to the left
            // or above, which works because alignment patterns do not touch each other. In version
            // 2 the pattern starts at (16, 16); (17, 16) has a flagged left neighbour and (16, 17)
            // one above, so a single point is added.
            const bool here = matrix.flags(column, row) & alignmentFlag;
            const bool left = column > 0 && (matrix.flags(column - 1, row) & alignmentFlag);
            const bool above = row > 0 && (matrix.flags(column, row - 1) & alignmentFlag);
            if (here && !left && !above)
                matrix._alignmentPatterns.append(QPoint(column, row));
        }
    }
    return matrix;
}

unsigned char ZQrMatrix::flags(int column, int row) const
{
    // Modules lie row by row: at size 21, column 2 of row 1 is index 23. The range is not checked,
    // so callers must keep both values from 0 to size - 1.
    return _modules[std::size_t(row) * std::size_t(_size) + std::size_t(column)];
}

bool ZQrMatrix::isDark(int column, int row) const { return flags(column, row) & darkFlag; }

ZQrModuleRole ZQrMatrix::role(int column, int row) const
{
    const unsigned char f = flags(column, row);
    if (f & finderFlag)
        return ZQrModuleRole::finder;
    if (f & alignmentFlag)
        return ZQrModuleRole::alignment;
    if (f & timingFlag)
        return ZQrModuleRole::timing;
    return ZQrModuleRole::data;
}

// A finder pattern is 7 modules wide, so at size 21 the far ones start at 21 - 7 = 14.
QList<QPoint> ZQrMatrix::finderPatterns() const { return {QPoint(0, 0), QPoint(_size - 7, 0), QPoint(0, _size - 7)}; }
