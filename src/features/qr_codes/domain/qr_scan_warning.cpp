#include "features/qr_codes/domain/qr_scan_warning.h"

ZQrScanWarning ZQrScanWarning::logoTooLarge()
{
    return {ZQrScanWarningCode::logoTooLarge,
            QStringLiteral("Center logo should stay at or below 20% of the QR width.")};
}

ZQrScanWarning ZQrScanWarning::lowContrast()
{
    return {ZQrScanWarningCode::lowContrast, QStringLiteral("QR foreground and background contrast is low.")};
}
