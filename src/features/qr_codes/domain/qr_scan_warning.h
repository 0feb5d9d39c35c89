#pragma once

#include <QString>

enum class ZQrScanWarningCode {
    logoTooLarge,
    lowContrast,
};

// Something about a design that may keep phones from scanning its code; `message` is a fixed English text.
struct ZQrScanWarning {
    ZQrScanWarningCode code;
    QString message;

    static ZQrScanWarning logoTooLarge();
    static ZQrScanWarning lowContrast();

    friend bool operator==(const ZQrScanWarning &, const ZQrScanWarning &) = default;
};
