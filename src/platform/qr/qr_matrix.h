#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>

#include <vector>

// Error-correction levels of the QR standard, lowest to highest.
enum class ZQrErrorCorrection {
    low,
    medium,
    quartile,
    high,
};

// The part of the symbol a module belongs to.
enum class ZQrModuleRole {
    data, // data and error-correction codewords, format and version information
    finder, // the three finder patterns with their separators
    timing,
    alignment,
};

// The module matrix of one QR symbol, encoded by libqrencode in byte mode at the smallest version that holds the
// data. Immutable value.
class ZQrMatrix {
public:
    // Fails with ZArgumentError when the data is empty or does not fit the largest symbol at this level.
    static ZQrMatrix encode(const QByteArray &data, ZQrErrorCorrection level);

    // Modules per side (21 for version 1, 177 for version 40).
    int size() const { return _size; }
    int version() const { return _version; }
    bool isDark(int column, int row) const;
    ZQrModuleRole role(int column, int row) const;
    // The top-left module (column, row) of every 5 x 5 alignment pattern, row by row; none for version 1.
    const QList<QPoint> &alignmentPatterns() const { return _alignmentPatterns; }
    // The top-left modules of the three 7 x 7 finder patterns.
    QList<QPoint> finderPatterns() const;

private:
    ZQrMatrix() = default;
    unsigned char flags(int column, int row) const;

    int _size = 0;
    int _version = 0;
    std::vector<unsigned char> _modules;
    QList<QPoint> _alignmentPatterns;
};
