/*
 * Checks which plural category a locale gives to a whole count, and how many forms a text needs at
 * least in each language. The cases are grouped by rule family, with counts placed at the edges
 * where one category ends and another begins. The categories checked here decide which part of a
 * pipe-separated text is shown, so a wrong one shows up as wrong grammar and not as an error.
 */
#include "ui/locale/plural_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using C = ZPluralCategory;

// An empty country means the language alone, which makes a difference for Portuguese.
struct RuleCase {
    const char *language;
    const char *country;
    qint64 count;
    ZPluralCategory category;
};

// Turns a category into text so that a failed check prints "few" and not a number. The switch has
// no default case, which lets a compiler warn when a category is added without a name; the
// question mark covers values outside the enum.
const char *name(ZPluralCategory category)
{
    switch (category) {
    case C::zero:
        return "zero";
    case C::one:
        return "one";
    case C::two:
        return "two";
    case C::few:
        return "few";
    case C::many:
        return "many";
    case C::other:
        return "other";
    }
    return "?";
}

class PluralRules : public testing::TestWithParam<RuleCase> {};

TEST_P(PluralRules, GivesTheCldrCategoryOfWholeCounts)
{
    const RuleCase &c = GetParam();
    const ZAppLocale locale(QString::fromLatin1(c.language), QString::fromLatin1(c.country));
    EXPECT_STREQ(name(ZPluralRules::categoryFor(locale, c.count)), name(c.category))
        << c.language << "-" << c.country << " " << c.count;
}

// Few covers exactly 2 to 4 and does not look at the last digit, so 22 is other, unlike in Polish.
INSTANTIATE_TEST_SUITE_P(Czech, PluralRules,
                         testing::Values(RuleCase{"cs", "CZ", 1, C::one}, RuleCase{"cs", "CZ", 2, C::few},
                                         RuleCase{"cs", "CZ", 4, C::few}, RuleCase{"cs", "CZ", 5, C::other},
                                         RuleCase{"cs", "CZ", 0, C::other}, RuleCase{"cs", "CZ", 22, C::other},
                                         RuleCase{"cs", "CZ", 1000000, C::other}));

// The last digits decide: an ending in 2 to 4 is few, unless the last two digits are 12 to 14. So
// 22 and 104 are few, while 12 and 112 are many. One is the number 1 alone, so 21 is many.
INSTANTIATE_TEST_SUITE_P(Polish, PluralRules,
                         testing::Values(RuleCase{"pl", "PL", 1, C::one}, RuleCase{"pl", "PL", 2, C::few},
                                         RuleCase{"pl", "PL", 5, C::many}, RuleCase{"pl", "PL", 12, C::many},
                                         RuleCase{"pl", "PL", 14, C::many}, RuleCase{"pl", "PL", 21, C::many},
                                         RuleCase{"pl", "PL", 22, C::few}, RuleCase{"pl", "PL", 25, C::many},
                                         RuleCase{"pl", "PL", 112, C::many}, RuleCase{"pl", "PL", 0, C::many},
                                         RuleCase{"pl", "PL", 104, C::few}));

// One goes by the last digit here: 21 is one, while 11 and 111 are excepted and give many. The
// sign is dropped first, so -21 counts like 21.
INSTANTIATE_TEST_SUITE_P(Russian, PluralRules,
                         testing::Values(RuleCase{"ru", "RU", 1, C::one}, RuleCase{"ru", "RU", 2, C::few},
                                         RuleCase{"ru", "RU", 5, C::many}, RuleCase{"ru", "RU", 11, C::many},
                                         RuleCase{"ru", "RU", 21, C::one}, RuleCase{"ru", "RU", 111, C::many},
                                         RuleCase{"ru", "RU", 112, C::many}, RuleCase{"ru", "RU", 122, C::few},
                                         RuleCase{"ru", "RU", 0, C::many}, RuleCase{"ru", "RU", -21, C::one}));

// Zero takes the singular, and whole millions are many, but 1000001 is other again. Portuguese
// without a country follows the Brazilian rule, although the bare code "pt" resolves to pt-PT for
// texts; a locale should therefore be resolved before its category is asked for.
INSTANTIATE_TEST_SUITE_P(ZeroIsOne, PluralRules,
                         testing::Values(RuleCase{"fr", "FR", 0, C::one}, RuleCase{"fr", "FR", 1, C::one},
                                         RuleCase{"fr", "FR", 2, C::other}, RuleCase{"fr", "FR", 1000000, C::many},
                                         RuleCase{"fr", "FR", 1000001, C::other}, RuleCase{"pt", "BR", 0, C::one},
                                         RuleCase{"pt", "BR", 1, C::one}, RuleCase{"pt", "BR", 3000000, C::many},
                                         RuleCase{"pt", "", 0, C::one}));

// Zero is other here, which is what separates pt-PT from pt-BR. Whole millions are many as in the
// group above.
INSTANTIATE_TEST_SUITE_P(OneAndMillions, PluralRules,
                         testing::Values(RuleCase{"pt", "PT", 0, C::other}, RuleCase{"pt", "PT", 1, C::one},
                                         RuleCase{"pt", "PT", 1000000, C::many}, RuleCase{"it", "IT", 0, C::other},
                                         RuleCase{"it", "IT", 1, C::one}, RuleCase{"it", "IT", 2000000, C::many},
                                         RuleCase{"es", "ES", 1000000, C::many}, RuleCase{"es", "ES", 2, C::other}));

// A million gets no category of its own in English. The sign is ignored, so -1 is one. The
// smallest qint64 has no positive counterpart in the type and plain negation would overflow, so
// the magnitude must be taken another way.
INSTANTIATE_TEST_SUITE_P(OneOnly, PluralRules,
                         testing::Values(RuleCase{"en", "US", 0, C::other}, RuleCase{"en", "GB", 1, C::one},
                                         RuleCase{"en", "US", 1000000, C::other}, RuleCase{"en", "US", -1, C::one},
                                         RuleCase{"da", "DK", 0, C::other}, RuleCase{"nl", "NL", 1, C::one},
                                         RuleCase{"de", "DE", 2, C::other}, RuleCase{"el", "GR", 1, C::one},
                                         RuleCase{"sv", "SE", 0, C::other}, RuleCase{"ja", "", 1, C::one},
                                         RuleCase{"en", "US", std::numeric_limits<qint64>::min(), C::other}));

TEST(PluralRulesFormCount, NeedsThreeFormsWhereFewDiffersFromTheRest)
{
    for (const char *language : {"cs", "pl", "ru"})
        EXPECT_EQ(ZPluralRules::minimumFormCount(ZAppLocale(QString::fromLatin1(language))), 3) << language;
    // French, Italian, Portuguese and Spanish need only two forms although millions are many
    // there, because the second form then serves many as well.
    for (const char *language : {"da", "nl", "en", "fr", "de", "el", "it", "pt", "es", "sv"})
        EXPECT_EQ(ZPluralRules::minimumFormCount(ZAppLocale(QString::fromLatin1(language))), 2) << language;
}

} // namespace
