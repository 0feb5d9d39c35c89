#pragma once

#include "platform/errors/z_exception.h"

// The failure of a settings change whose settings session ended (sign-out, another user, a rebuild of the
// holder) before or while it ran.
class ZSettingsMutationSupersededException : public ZException {
public:
    ZSettingsMutationSupersededException();
    QString typeName() const override;
};
