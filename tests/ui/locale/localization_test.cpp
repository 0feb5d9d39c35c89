/*
 * Pins down how a loosely written language code becomes one of the supported locales, and how a
 * map of translations becomes the text that is shown. The first half goes from code or preference
 * list to locale, then on to native names and the delegate. The second half follows a text: an
 * entry is picked for the locale, a plural form is chosen from it and named placeholders are
 * filled. The text tests build small maps of their own, so they do not depend on catalogue
 * wording.
 */
#include "platform/errors/z_exception.h"
#include "ui/locale/localization.h"
#include "ui/locale/localization_delegate.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <array>
#include <vector>

namespace {

// Builds the locale without resolving it to a supported one, so pairs such as de-AT reach the
// tested function as they are. An empty country means language only.
ZAppLocale loc(const char *language, const char *country = "")
{
    return ZAppLocale(QString::fromLatin1(language), QString::fromLatin1(country));
}

// Goes through localesFromTags, so the result can be shorter than the input: an empty tag yields
// no locale.
QList<ZAppLocale> locales(std::initializer_list<const char *> tags)
{
    QStringList list;
    for (const char *tag : tags)
        list << QString::fromLatin1(tag);
    return ZLocalization::localesFromTags(list);
}

// A raw code as it might be stored or typed, and the tag of the supported locale it must end up
// as.
struct CodeCase {
    const char *code;
    const char *tag;
};

class LocaleForLanguageCode : public testing::TestWithParam<CodeCase> {};

TEST_P(LocaleForLanguageCode, NormalisesToASupportedLocale)
{
    const CodeCase &c = GetParam();
    const ZAppLocale locale = ZLocalization::localeForLanguageCode(QString::fromUtf8(c.code));
    EXPECT_EQ(locale.tag(), QString::fromLatin1(c.tag)) << "code \"" << c.code << "\"";
    EXPECT_TRUE(ZLocalization::isSupportedLocale(locale));
    // The shortcut that returns a tag has to agree with the route through a locale object for the
    // same input.
    EXPECT_EQ(ZLocalization::localeTagForLanguageCode(QString::fromUtf8(c.code)), QString::fromLatin1(c.tag));
}

// Blank codes and lone separators give the default. Letter case, surrounding whitespace,
// underscores and a doubled separator make no difference, so "cs__cz" is cs-CZ. A country that is
// not supported falls back to the one chosen for its language: pt-AO gives pt-PT and en-AU gives
// en-US. A known country does not rescue an unknown language, so xx-DE gives en-US and not German.
INSTANTIATE_TEST_SUITE_P(Codes, LocaleForLanguageCode,
                         testing::Values(CodeCase{"", "en-US"}, CodeCase{"   ", "en-US"}, CodeCase{"-", "en-US"},
                                         CodeCase{"_", "en-US"}, CodeCase{"EN", "en-US"}, CodeCase{"en", "en-US"},
                                         CodeCase{"en_us", "en-US"}, CodeCase{"EN-gb", "en-GB"},
                                         CodeCase{"en-AU", "en-US"}, CodeCase{"en-GB-oxendict", "en-GB"},
                                         CodeCase{"de_at", "de-DE"}, CodeCase{"de-AT", "de-DE"},
                                         CodeCase{"de", "de-DE"}, CodeCase{"pt", "pt-PT"}, CodeCase{"pt-br", "pt-BR"},
                                         CodeCase{"pt_BR", "pt-BR"}, CodeCase{" pt-br \n", "pt-BR"},
                                         CodeCase{"pt-AO", "pt-PT"}, CodeCase{"es-MX", "es-ES"},
                                         CodeCase{"fr-CA", "fr-FR"}, CodeCase{"sv", "sv-SE"}, CodeCase{"el", "el-GR"},
                                         CodeCase{"cs__cz", "cs-CZ"}, CodeCase{"tr-TR", "en-US"},
                                         CodeCase{"ja", "en-US"}, CodeCase{"xx-DE", "en-US"}));

TEST(LocaleTag, WritesLanguageLowerAndCountryUpper)
{
    EXPECT_EQ(ZLocalization::localeTag(loc("pt", "BR")), "pt-BR");
    // Formatting alone does not resolve: de-AT stays de-AT here, while resolveSupportedLocale
    // below turns de-CH into de-DE.
    EXPECT_EQ(ZLocalization::localeTag(loc("DE", "at")), "de-AT");
    EXPECT_EQ(ZLocalization::localeTag(loc("de")), "de");
    // The underscore form is the spelling used for the keys of text entries, unlike the hyphenated
    // tag.
    EXPECT_EQ(loc("pt", "BR").catalogueTag(), "pt_BR");
    EXPECT_EQ(ZLocalization::defaultLocaleTag(), "en-US");
    EXPECT_EQ(ZLocalization::resolveSupportedLocale(loc("de", "CH")), loc("de", "DE"));
}

// The preferred tags are in order of preference, and an empty list means that nothing is
// preferred.
struct ListCase {
    std::vector<const char *> preferred;
    const char *tag;
};

class ResolveSupportedLocaleList : public testing::TestWithParam<ListCase> {};

TEST_P(ResolveSupportedLocaleList, PrefersAnExactMatchAnywhereThenTheLanguage)
{
    QStringList tags;
    for (const char *tag : GetParam().preferred)
        tags << QString::fromLatin1(tag);
    const ZAppLocale locale = ZLocalization::resolveSupportedLocaleList(ZLocalization::localesFromTags(tags));
    EXPECT_EQ(locale.tag(), QString::fromLatin1(GetParam().tag)) << tags.join(u',').toStdString();
}

// An exact match later in the list beats a language match earlier in it: fr-CA, de-DE gives de-DE,
// and de-AT, en-US gives en-US although German comes first. Only without an exact match does the
// first supported language count, so fr-CA, ja-JP gives fr-FR. A bare "en" is not an exact match,
// which is why es-MX, en gives es-ES.
INSTANTIATE_TEST_SUITE_P(Lists, ResolveSupportedLocaleList,
                         testing::Values(ListCase{{}, "en-US"}, ListCase{{"ja-JP"}, "en-US"}, ListCase{{"de"}, "de-DE"},
                                         ListCase{{"en-IN", "en-GB"}, "en-GB"}, ListCase{{"fr-CA", "de-DE"}, "de-DE"},
                                         ListCase{{"fr-CA", "ja-JP"}, "fr-FR"}, ListCase{{"en-AU"}, "en-US"},
                                         ListCase{{"pt-AO"}, "pt-PT"}, ListCase{{"es-MX", "en"}, "es-ES"},
                                         ListCase{{"de-AT", "de"}, "de-DE"}, ListCase{{"de-AT", "en-US"}, "en-US"},
                                         ListCase{{"ja", "pt-BR"}, "pt-BR"}, ListCase{{"pt-Latn-BR"}, "pt-BR"},
                                         ListCase{{"zh-Hans-CN", "sv"}, "sv-SE"}));

TEST(LocalesFromTags, SkipsScriptSubtagsAndEmptyEntries)
{
    // Five tags give four locales. The script part of zh-Hans-CN is passed over and CN is still
    // found as the country. Chinese and Norwegian stay in the list because parsing does not check
    // for support; that is left to the resolving step.
    const QList<ZAppLocale> parsed = locales({"de-AT", "zh-Hans-CN", "en", "", "nb_NO"});
    const QList<ZAppLocale> expected = {loc("de", "AT"), loc("zh", "CN"), loc("en"), loc("nb", "NO")};
    EXPECT_EQ(parsed, expected);
}

TEST(SupportedLanguages, ListsTheFifteenInTheirOrderWithNativeNames)
{
    const std::array<std::pair<const char *, const char *>, 15> expected = {{
        {"cs-CZ", "Čeština"},
        {"da-DK", "Dansk"},
        {"nl-NL", "Nederlands"},
        {"en-GB", "English (UK)"},
        {"en-US", "English (US)"},
        {"fr-FR", "Français"},
        {"de-DE", "Deutsch"},
        {"el-GR", "Ελληνικά"},
        {"it-IT", "Italiano"},
        {"pl-PL", "Polski"},
        {"pt-PT", "Português"},
        {"pt-BR", "Português (Brasil)"},
        {"ru-RU", "Русский"},
        {"es-ES", "Español"},
        {"sv-SE", "Svenska"},
    }};
    const QList<ZSupportedAppLanguage> languages = ZLocalization::supportedLanguages();
    // Stops the test here on a shorter list, since the loop would otherwise index past its end.
    ASSERT_EQ(languages.size(), 15);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(languages[i].locale.tag(), QString::fromLatin1(expected[i].first));
        EXPECT_EQ(languages[i].displayName, QString::fromUtf8(expected[i].second));
        EXPECT_EQ(ZLocalization::supportedLocales()[i], languages[i].locale);
        // Compared by index, so the catalogue columns and the language list must keep the same
        // order; moving a language in one of them means moving it in the other.
        EXPECT_EQ(QString::fromLatin1(ZLocalizedTexts::catalogueTags[i]), languages[i].locale.catalogueTag());
    }
}

TEST(DisplayNameForLocale, NamesTheNormalisedLanguage)
{
    // The name belongs to the resolved locale: en-AU becomes en-US and shows "English (US)".
    // Japanese takes the same path through the default, so the name describes the language that is
    // really displayed.
    EXPECT_EQ(ZLocalization::displayNameForLocale(loc("pt")), "Português");
    EXPECT_EQ(ZLocalization::displayNameForLocale(loc("pt", "BR")), "Português (Brasil)");
    EXPECT_EQ(ZLocalization::displayNameForLocale(loc("en", "AU")), "English (US)");
    EXPECT_EQ(ZLocalization::displayNameForLocale(loc("ja")), "English (US)");
    EXPECT_EQ(ZLocalization::displayNameForLocale(loc("de", "AT")), "Deutsch");
}

TEST(LocalizationDelegate, SupportsByLanguageAndLoadsTheResolvedLocale)
{
    // isSupported looks at the language, so de-AT passes and Japanese does not. load resolves
    // whatever it is given and returns the default locale for ja-JP instead of failing.
    const ZLocalizationDelegate &delegate = ZLocalization::delegate();
    EXPECT_TRUE(delegate.isSupported(loc("de", "AT")));
    EXPECT_TRUE(delegate.isSupported(loc("fr", "CA")));
    EXPECT_FALSE(delegate.isSupported(loc("ja")));
    EXPECT_EQ(delegate.load(loc("fr", "CA")).locale(), loc("fr", "FR"));
    EXPECT_EQ(delegate.load(loc("ja", "JP")).locale(), loc("en", "US"));
    EXPECT_FALSE(delegate.shouldReload(delegate));
}

// Text lookup on plain maps (the shape a one-off text passes to tr).
TEST(TextLookup, FallsBackToEnglishThenTheFirstValueThenEmpty)
{
    const ZLocalization german(loc("de", "DE"));
    // An empty translation counts as missing. English is tried before the first value, so "cz" is
    // not taken although it stands first.
    const ZTextEntry emptyGerman[] = {{"cs_CZ", "cz"}, {"en_US", "english"}, {"de_DE", ""}};
    EXPECT_EQ(german.tr(emptyGerman), "english");

    // With neither German nor English present, the order of the array decides and the first entry
    // is used.
    const ZTextEntry neither[] = {{"fr_FR", "premier"}, {"it_IT", "secondo"}};
    EXPECT_EQ(german.tr(neither), "premier");

    // The last step takes the first value as it is. An empty one is returned, and the search does
    // not go on to "secondo".
    const ZTextEntry emptyFirst[] = {{"fr_FR", ""}, {"it_IT", "secondo"}};
    EXPECT_EQ(german.tr(emptyFirst), "");
    EXPECT_EQ(german.tr(ZTextMap{}), "");

    // A null value is passed over like an absent one, and the key with the language alone is tried
    // next.
    const ZTextEntry nullGerman[] = {{"de_DE", nullptr}, {"de", "nur Sprache"}};
    EXPECT_EQ(german.tr(nullGerman), "nur Sprache");

    // A key written with a hyphen matches the full locale too, and wins over the language-only
    // key.
    const ZTextEntry hyphen[] = {{"de-DE", "mit Bindestrich"}, {"de", "nur Sprache"}};
    EXPECT_EQ(german.tr(hyphen), "mit Bindestrich");

    // Placeholders and plural forms are read from the text the fallback found.
    const ZTextEntry emptyGermanArgs[] = {{"de_DE", ""}, {"en_US", "{count} guest|{count} guests"}};
    // trArgs fills the placeholders but leaves the pipe in the text. Splitting into forms is done
    // by tpArgs, so a plural text read through trArgs shows both forms.
    EXPECT_EQ(german.trArgs(emptyGermanArgs, {{"count", 2}}), "2 guest|2 guests");
    EXPECT_EQ(german.tpArgs(emptyGermanArgs, 2, {{"count", 2}}), "2 guests");

    // A locale without a country reads the "de" key and does not pick up de_DE, although that
    // entry comes first.
    const ZTextEntry languageOnlyLocale[] = {{"de_DE", "Land"}, {"de", "Sprache"}};
    EXPECT_EQ(ZLocalization(loc("de")).tr(languageOnlyLocale), "Sprache");
}

TEST(TextLookup, EnglishTextReadsEnUsBeforeEn)
{
    // This lookup is stricter than tr: an en_US entry that is present but empty is returned empty,
    // "en" is read only when en_US is absent, and there is no fall back to another language.
    const ZTextEntry emptyEnUs[] = {{"en", "plain"}, {"en_US", ""}};
    EXPECT_EQ(ZLocalization::en(emptyEnUs), "");
    const ZTextEntry onlyEn[] = {{"de_DE", "Deutsch"}, {"en", "plain"}};
    EXPECT_EQ(ZLocalization::en(onlyEn), "plain");
    const ZTextEntry none[] = {{"de_DE", "Deutsch"}};
    EXPECT_EQ(ZLocalization::en(none), "");
}

TEST(Placeholders, FillsNamedArgumentsAndShowsNullForMissingOnes)
{
    const ZLocalization english(loc("en", "US"));
    const ZTextEntry ago[] = {{"en_US", "{n}m ago"}};
    EXPECT_EQ(english.trArgs(ago, {{"n", 5}}), "5m ago");
    // A missing argument does not throw or leave the braces in place; it is printed as the word
    // null.
    EXPECT_EQ(english.trArgs(ago, {}), "nullm ago");

    struct Case {
        const char *text;
        ZTextArgs args;
        const char *expected;
    };
    // "{}" is a placeholder with an empty name. In "{{a}}" the name runs from the first brace and
    // is "{a", which has no argument, so null is printed and the second closing brace is left
    // over. A line break between the braces makes the text stay as it is. An invalid QVariant
    // prints the same as a missing argument.
    const Case cases[] = {
        {"{a}{b}", {{"a", 1}, {"b", "x"}}, "1x"},       {"{a} and {a}", {{"a", qint64(-7)}}, "-7 and -7"},
        {"{} empty", {{"", "E"}}, "E empty"},           {"{{a}}", {{"a", 1}}, "null}"},
        {"{a\n} stays", {{"a", 1}}, "{a\n} stays"},     {"no braces", {{"a", 1}}, "no braces"},
        {"{rating} avg", {{"rating", 4.5}}, "4.5 avg"}, {"{flag}", {{"flag", true}}, "true"},
        {"{gone}", {{"gone", QVariant()}}, "null"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZLocalization::fillPlaceholders(QString::fromUtf8(c.text), c.args), QString::fromUtf8(c.expected))
            << c.text;
}

// The count is used twice: it picks the form and it is the value for {count} inside that form.
struct PluralCase {
    ZAppLocale locale;
    const char *text;
    qint64 count;
    const char *expected;
};

class PluralForms : public testing::TestWithParam<PluralCase> {};

TEST_P(PluralForms, PicksTheFormOfTheCountsCategory)
{
    const PluralCase &c = GetParam();
    const ZTextEntry map[] = {{"en_US", c.text}};
    // The lookup falls back to the en_US entry, so one map serves every locale here.
    const QString form = ZLocalization(c.locale).tpArgs(map, c.count, {{"count", c.count}});
    EXPECT_EQ(form, QString::fromUtf8(c.expected)) << c.locale.tag().toStdString() << " " << c.count;
}

// Forms are assigned by position, depending on how many there are. A single form serves each
// count. With two, whatever is not "one" takes the second, so Polish 3 gives "other". With three,
// the last covers all that is neither one nor few, so Czech 5 takes the third. Only with four do
// many and other part: French 2000000 takes the third form and Czech 5 the fourth.
INSTANTIATE_TEST_SUITE_P(
    Forms, PluralForms,
    testing::Values(
        PluralCase{loc("en", "US"), "one|other", 1, "one"}, PluralCase{loc("en", "US"), "one|other", 0, "other"},
        PluralCase{loc("en", "US"), "one|other", 2, "other"}, PluralCase{loc("fr", "FR"), "one|other", 0, "one"},
        PluralCase{loc("pt", "BR"), "one|other", 0, "one"}, PluralCase{loc("pt", "PT"), "one|other", 0, "other"},
        PluralCase{loc("pl", "PL"), "one|few|many", 1, "one"}, PluralCase{loc("pl", "PL"), "one|few|many", 22, "few"},
        PluralCase{loc("pl", "PL"), "one|few|many", 5, "many"}, PluralCase{loc("pl", "PL"), "one|few|many", 12, "many"},
        PluralCase{loc("pl", "PL"), "one|few|many", 25, "many"}, PluralCase{loc("pl", "PL"), "one|other", 3, "other"},
        PluralCase{loc("ru", "RU"), "one|few|many", 21, "one"}, PluralCase{loc("ru", "RU"), "one|few|many", 11, "many"},
        PluralCase{loc("cs", "CZ"), "one|few|many", 3, "few"}, PluralCase{loc("cs", "CZ"), "one|few|many", 5, "many"},
        PluralCase{loc("cs", "CZ"), "one|few|many|other", 5, "other"},
        PluralCase{loc("fr", "FR"), "one|few|many|other", 2000000, "many"},
        PluralCase{loc("fr", "FR"), "one|other", 1000000, "other"}, PluralCase{loc("de", "DE"), "only", 7, "only"},
        PluralCase{loc("de", "DE"), "only", 1, "only"},
        PluralCase{loc("en", "US"), "{count} guest|{count} guests", 3, "3 guests"},
        PluralCase{loc("ru", "RU"), "{count} one|{count} few|{count} many", 101, "101 one"}));

TEST(PluralForms, RejectsMoreThanFourFormsWithAFormatError)
{
    const QString text = QStringLiteral("a|b|c|d|e");
    try {
        // The direct call is strict and rejects five forms, whatever the count. Four are still
        // accepted, and English 2 then takes the last of them.
        ZLocalization::choosePluralForm(text, 2, loc("en", "US"));
        FAIL() << "expected a format error";
    } catch (const ZFormatException &e) {
        EXPECT_EQ(e.message(), "Plural translations require one to four pipe-separated forms");
    }
    EXPECT_EQ(ZLocalization::choosePluralForm(QStringLiteral("a|b|c|d"), 2, loc("en", "US")), "d");
}

TEST(PluralForms, AMalformedTextDoesNotThrowFromTheLookup)
{
    // A page build must not fail on a text: the malformed entry is read as one, few, many and the last as other.
    const ZTextEntry map[] = {{"en_US", "a|b|c|d|e"}};
    const ZLocalization english(loc("en", "US"));
    EXPECT_NO_THROW(english.tpArgs(map, 2, {}));
    // Five parts leave the fourth unused: English 1 gives "a", English 2 is "other" and takes the
    // last part "e", not "d", and Polish 3 is "few" and gives "b".
    EXPECT_EQ(english.tpArgs(map, 1, {}), "a");
    EXPECT_EQ(english.tpArgs(map, 2, {}), "e");
    EXPECT_EQ(ZLocalization(loc("pl", "PL")).tpArgs(map, 3, {}), "b");
}

} // namespace
