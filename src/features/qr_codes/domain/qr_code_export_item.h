#pragma once

#include <QString>

// One table of an export: its label, the guest link its QR code encodes and the restaurant's name (empty when the
// restaurant has none) for the placeholders of designed cards.
struct ZQrCodeExportItem {
    QString label;
    QString url;
    QString restaurantName;

    // Fails with ZArgumentError unless `url` is an http(s) link of 1 to 2048 characters without white space or
    // credentials that fits the largest QR code at the highest error correction (1273 UTF-8 bytes).
    void validate() const;

    friend bool operator==(const ZQrCodeExportItem &, const ZQrCodeExportItem &) = default;
};
