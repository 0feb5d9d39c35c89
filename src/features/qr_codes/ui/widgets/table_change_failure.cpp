/*
 * Turns a failed table change into the text of its notice, testing for a possible effect before
 * asking for the failure's own message.
 */
#include "features/qr_codes/ui/widgets/table_change_failure.h"

#include "utils/app_error.h"

QString tableChangeFailureText(const std::exception_ptr &failure, ZQrCodesStrings fallback)
{
    if (ZAppError::mayHaveTakenEffect(failure))
        return ::tr(ZQrCodesStrings::tableChangeMayHaveBeenSavedToast);
    return ZAppError::message(failure, ::tr(fallback));
}
