/*
 * Sorts a whole count into a plural category for a locale. The language, and for Portuguese the
 * country too, selects a rule set, which then tests the count or its last digits. minimumFormCount
 * uses the same selection, so a new rule set has to be handled in both switches.
 */
#include "ui/locale/plural_rules.h"

namespace {

enum class RuleSet {
    oneOnly,
    oneWithMillions,
    zeroOneWithMillions,
    czech,
    polish,
    russian
};

RuleSet ruleSetFor(const ZAppLocale &locale)
{
    const QString language = locale.languageCode().toLower();
    const QString country = locale.countryCode().toUpper();
    if (language == u"cs")
        return RuleSet::czech;
    if (language == u"pl")
        return RuleSet::polish;
    if (language == u"ru")
        return RuleSet::russian;
    if (language == u"fr")
        return RuleSet::zeroOneWithMillions;
    // CLDR gives pt-PT rules of its own; every other Portuguese follows the Brazilian ("pt") rules.
    if (language == u"pt")
        return country == u"PT" ? RuleSet::oneWithMillions : RuleSet::zeroOneWithMillions;
    if (language == u"it" || language == u"es")
        return RuleSet::oneWithMillions;
    return RuleSet::oneOnly;
}

} // namespace

ZPluralCategory ZPluralRules::categoryFor(const ZAppLocale &locale, qint64 count)
{
    // The rules are stated for the absolute value; the unsigned form also covers the lowest qint64.
    const quint64 n = count < 0 ? quint64(0) - quint64(count) : quint64(count);
    // The last two digits are needed beside the last one because 12 to 14 break the pattern of 2
    // to 4.
    const quint64 mod10 = n % 10;
    const quint64 mod100 = n % 100;
    // Zero is divisible by a million as well, so it is excluded explicitly.
    const bool millions = n != 0 && n % 1000000 == 0;
    switch (ruleSetFor(locale)) {
    case RuleSet::oneOnly:
        return n == 1 ? ZPluralCategory::one : ZPluralCategory::other;
    case RuleSet::oneWithMillions:
        if (n == 1)
            return ZPluralCategory::one;
        return millions ? ZPluralCategory::many : ZPluralCategory::other;
    // Zero counts as one here: 0 and 1 share a form, 2 is other and 2000000 is many.
    case RuleSet::zeroOneWithMillions:
        if (n <= 1)
            return ZPluralCategory::one;
        return millions ? ZPluralCategory::many : ZPluralCategory::other;
    case RuleSet::czech:
        if (n == 1)
            return ZPluralCategory::one;
        return n >= 2 && n <= 4 ? ZPluralCategory::few : ZPluralCategory::other;
    // Only 1 itself is one: 22 is few, but 12 and 21 are many.
    case RuleSet::polish:
        if (n == 1)
            return ZPluralCategory::one;
        if (mod10 >= 2 && mod10 <= 4 && !(mod100 >= 12 && mod100 <= 14))
            return ZPluralCategory::few;
        return ZPluralCategory::many;
    // The last digit decides, so 21 is one like 1, while 11 is many; 24 is few and 14 is many.
    case RuleSet::russian:
        if (mod10 == 1 && mod100 != 11)
            return ZPluralCategory::one;
        if (mod10 >= 2 && mod10 <= 4 && !(mod100 >= 12 && mod100 <= 14))
            return ZPluralCategory::few;
        return ZPluralCategory::many;
    }
    return ZPluralCategory::other;
}

int ZPluralRules::minimumFormCount(const ZAppLocale &locale)
{
    switch (ruleSetFor(locale)) {
    case RuleSet::czech:
    case RuleSet::polish:
    case RuleSet::russian:
        return 3;
    default:
        return 2;
    }
}
