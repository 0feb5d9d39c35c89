#pragma once

#include "features/qr_codes/domain/qr_code_design.h"

#include <QString>

#include <optional>

// The side of the QR code on which the caption of a plain card stands; the order is used as an index.
enum class ZQrCodeExportTextPosition {
    top,
    bottom,
    left,
    right,
};

// How the cards of one export look and how many copies of each a PDF holds. With a design every card is a designed
// card and the caption, border and QR size fields do not shape it; without one the cards are plain: a black QR
// code on white with an optional bold caption and border. Immutable value.
class ZQrCodeExportOptions {
public:
    static constexpr int maxCopyCount = 100;

    // No caption (at the bottom), no border, 60 mm QR code, one copy, no design.
    ZQrCodeExportOptions() = default;
    ZQrCodeExportOptions(bool showText, QString text, ZQrCodeExportTextPosition textPosition, bool showBorder,
                         double qrSizeMm, int copyCount, std::optional<ZQrCodeDesign> design);

    // Only the design and the border may change; an absent argument keeps the current value, so a design cannot be
    // removed this way.
    ZQrCodeExportOptions copyWith(const std::optional<ZQrCodeDesign> &design,
                                  std::optional<bool> showBorder = std::nullopt) const;

    // The caption is shown and is not blank.
    bool hasVisibleText() const;
    // Copies clamped to 1..100.
    int normalizedCopyCount() const;
    // Caption cut to 500 code points, QR size 35..100 mm (60 when not finite), copies 1..100, design normalised.
    ZQrCodeExportOptions normalizedForRendering() const;

    bool showText() const { return _showText; }
    const QString &text() const { return _text; }
    ZQrCodeExportTextPosition textPosition() const { return _textPosition; }
    bool showBorder() const { return _showBorder; }
    double qrSizeMm() const { return _qrSizeMm; }
    int copyCount() const { return _copyCount; }
    const std::optional<ZQrCodeDesign> &design() const { return _design; }

    friend bool operator==(const ZQrCodeExportOptions &, const ZQrCodeExportOptions &) = default;

private:
    bool _showText = false;
    QString _text;
    ZQrCodeExportTextPosition _textPosition = ZQrCodeExportTextPosition::bottom;
    bool _showBorder = false;
    double _qrSizeMm = 60.0;
    int _copyCount = 1;
    std::optional<ZQrCodeDesign> _design;
};
