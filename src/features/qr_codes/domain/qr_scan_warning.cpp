/*
 * Pairs each warning code with one constant text, so two warnings of the same kind compare equal
 * although the comparison covers the message as well.
 */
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

ZQrScanWarning ZQrScanWarning::qrTooSmall()
{
    return {ZQrScanWarningCode::qrTooSmall, QStringLiteral("The texts leave the QR code less than 20 mm to scan.")};
}
