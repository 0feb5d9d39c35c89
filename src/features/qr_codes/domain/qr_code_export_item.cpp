#include "features/qr_codes/domain/qr_code_export_item.h"

#include "features/qr_codes/domain/qr_design_json.h"
#include "platform/errors/z_exception.h"
#include "utils/code_points.h"

namespace {

// The byte capacity of a version 40 symbol at error correction H.
constexpr qsizetype maxUrlBytes = 1273;

} // namespace

void ZQrCodeExportItem::validate() const
{
    const QString name = QStringLiteral("url");
    if (url.isEmpty() || url.size() > 2048 || url != url.trimmed() || containsWhiteSpace(url))
        throw ZArgumentError(name, QStringLiteral("QR export URL must contain 1-2048 characters."));
    // The same rule that design links follow; the URL is already known to be trimmed.
    if (!qr_design_json::safeNetworkUrl(std::optional<QString>(url)))
        throw ZArgumentError(name, QStringLiteral("QR export URL must be an HTTP(S) URL without credentials."));
    if (url.toUtf8().size() > maxUrlBytes)
        throw ZArgumentError(name, QStringLiteral("QR export URL exceeds the QR code byte-capacity limit."));
}
