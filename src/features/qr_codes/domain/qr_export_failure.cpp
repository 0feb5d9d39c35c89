/*
 * Recovers an export failure's cause by rethrowing the stored exception and matching its type.
 */
#include "features/qr_codes/domain/qr_export_failure.h"

ZQrExportFailure::ZQrExportFailure(Cause cause, QString message) : ZStateError(std::move(message)), _cause(cause) {}

std::optional<ZQrExportFailure::Cause> ZQrExportFailure::causeOf(const std::exception_ptr &error)
{
    // std::rethrow_exception must not be given a null pointer.
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const ZQrExportFailure &failure) {
        return failure.cause();
    } catch (...) {}
    return std::nullopt;
}
