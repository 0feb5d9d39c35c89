#pragma once

#include <QString>

enum class ZQrScanWarningCode {
    logoTooLarge,
    lowContrast,
    // The texts leave the code of a card less than the scannable minimum (the export refuses the card).
    qrTooSmall,
};

// Something about a design that may keep phones from scanning its code; `message` is a fixed English text.
struct ZQrScanWarning {
    ZQrScanWarningCode code;
    QString message;

    static ZQrScanWarning logoTooLarge();
    static ZQrScanWarning lowContrast();
    static ZQrScanWarning qrTooSmall();

    friend bool operator==(const ZQrScanWarning &, const ZQrScanWarning &) = default;
};
