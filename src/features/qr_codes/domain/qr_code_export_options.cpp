/*
 * Holds the choices for an export as a value that is changed by copying. Raw values are kept as
 * given, and normalizedForRendering() makes the bounded copy that the card geometry expects.
 */
#include "features/qr_codes/domain/qr_code_export_options.h"

#include "features/qr_codes/domain/qr_design_json.h"
#include "utils/code_points.h"

#include <algorithm>

ZQrCodeExportOptions::ZQrCodeExportOptions(bool showText, QString text, ZQrCodeExportTextPosition textPosition,
                                           bool showBorder, double qrSizeMm, int copyCount,
                                           std::optional<ZQrCodeDesign> design)
    : _showText(showText), _text(std::move(text)), _textPosition(textPosition), _showBorder(showBorder),
      _qrSizeMm(qrSizeMm), _copyCount(copyCount), _design(std::move(design))
{}

ZQrCodeExportOptions ZQrCodeExportOptions::copyWith(const std::optional<ZQrCodeDesign> &design,
                                                    std::optional<bool> showBorder) const
{
    ZQrCodeExportOptions copy = *this;
    // None means "keep", so this can replace a design but not remove one. For the border, none is
    // distinct from false, which switches it off.
    if (design)
        copy._design = design;
    if (showBorder)
        copy._showBorder = *showBorder;
    return copy;
}

bool ZQrCodeExportOptions::hasVisibleText() const { return _showText && !_text.trimmed().isEmpty(); }

// A count of 0 or less becomes 1, and one above the maximum becomes the maximum.
int ZQrCodeExportOptions::normalizedCopyCount() const { return std::clamp(_copyCount, 1, maxCopyCount); }

ZQrCodeExportOptions ZQrCodeExportOptions::normalizedForRendering() const
{
    std::optional<ZQrCodeDesign> design;
    if (_design)
        design = _design->normalizedForRendering();
    // The text is shortened but not trimmed; hasVisibleText() and the card geometry trim it
    // themselves. The size has to be bounded here because ZQrCodeExportGeometry::mmToPx throws on
    // a negative or non-finite one.
    return ZQrCodeExportOptions(_showText, truncateToCodePoints(_text, 500), _textPosition, _showBorder,
                                qr_design_json::finiteClamped(_qrSizeMm, 60, 35, 100), normalizedCopyCount(),
                                std::move(design));
}
