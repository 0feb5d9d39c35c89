#pragma once

#include "ui/locale/app_locale.h"

#include <QtGlobal>

enum class ZPluralCategory {
    zero,
    one,
    two,
    few,
    many,
    other
};

// The CLDR cardinal plural rules of the supported locales, for whole counts. Other languages give "one" for 1 and
// "other" for everything else.
class ZPluralRules {
public:
    static ZPluralCategory categoryFor(const ZAppLocale &locale, qint64 count);
    // How many "|"-separated forms a plural text needs in the locale so that every category of whole counts gets
    // a form of its own: 3 where "few" differs from the rest (Czech, Polish, Russian), else 2. The "many" of
    // French, Italian, Portuguese and Spanish (exact millions) may share the "other" form.
    static int minimumFormCount(const ZAppLocale &locale);
};
