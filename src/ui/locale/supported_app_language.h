#pragma once

#include "ui/locale/app_locale.h"

#include <QString>

// One language the program is translated into: its locale and its name written in that language.
struct ZSupportedAppLanguage {
    ZAppLocale locale;
    QString displayName;

    friend bool operator==(const ZSupportedAppLanguage &, const ZSupportedAppLanguage &) = default;
};
