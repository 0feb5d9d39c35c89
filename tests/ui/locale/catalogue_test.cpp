/*
 * Checks the translated texts of every catalogue in the registry: that they are complete, agree in
 * their placeholders and plural forms, and address the reader in one form. catalogueProblems
 * collects the faults of one catalogue as messages, and a deliberately faulty catalogue shows that
 * it finds them. A second group of tests keeps a list of all texts with a count and reads each of
 * them for several numbers in each locale. The last group goes through the global locale state,
 * which its fixture resets after each test. Throughout, a locale's position in supportedLocales()
 * is also the index of its text.
 */
#include "features/dashboard/ui/locale/category_detail_strings.h"
#include "features/dashboard/ui/locale/dashboard_strings.h"
#include "features/feedback/ui/locale/feedback_strings.h"
#include "features/insights/ui/locale/insights_strings.h"
#include "features/onboarding/ui/locale/onboarding_strings.h"
#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "features/restaurant/ui/locale/restaurant_strings.h"
#include "features/settings/ui/locale/settings_strings.h"
#include "support/app/catalogue_registry.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/localization.h"
#include "ui/locale/plural_rules.h"
#include "ui/locale/strings/general_strings.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <optional>
#include <stdexcept>

namespace {

// The placeholders that stand for a count of something (a number that the words around it may have to agree with).
const QSet<QString> &countPlaceholders()
{
    // A name used for a count must be added here. Otherwise catalogueProblems reports the plural
    // forms of its texts as a fault, and the test for unlisted count texts passes over them.
    static const QSet<QString> names = {"count", "n",   "threshold",     "step",          "total",  "shown",
                                        "start", "end", "positiveCount", "negativeCount", "aiCount"};
    return names;
}

// Returns the names between braces, without the braces. The match is as short as possible, so "{a}
// and {b}" gives two names and not one long one. Repeats across plural forms fall together: "{n}
// a|{n} b" gives just n. A text without braces gives an empty set.
QSet<QString> placeholders(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("\\{(.*?)\\}"));
    QSet<QString> names;
    auto matches = pattern.globalMatch(text);
    while (matches.hasNext())
        names.insert(matches.next().captured(1));
    return names;
}

QString describe(const QSet<QString> &names)
{
    QStringList list(names.begin(), names.end());
    // A QSet has no fixed order; sorting keeps the message the same from run to run.
    list.sort();
    return u'{' + list.join(QStringLiteral(", ")) + u'}';
}

// Every problem of one catalogue: a key without texts, an empty text, placeholders that differ from the English
// text, plural forms in a text without a count, and plural texts whose number of forms the locale's rules do not
// accept. A language may give a count text plural forms where the English text has one.
QStringList catalogueProblems(const ZCatalogueInfo &catalogue)
{
    QStringList problems;
    if (catalogue.keyCount == 0)
        problems << catalogue.name + QStringLiteral(": no keys");
    const QList<ZAppLocale> locales = ZLocalization::supportedLocales();
    // The English text is the measure for the others, so its index is looked up once for all keys.
    const int enUs = ZLocalization::indexOfSupportedLocale(ZLocalization::defaultLocale());
    for (int key = 0; key < catalogue.keyCount; ++key) {
        const std::optional<ZLocalizedTexts> texts = catalogue.texts(key);
        const QString where = catalogue.name + u'[' + QString::number(key) + u']';
        // Nothing below can be checked without texts, so this key ends here and the next one is
        // still examined.
        if (!texts) {
            problems << where + QStringLiteral(": no texts");
            continue;
        }
        const QString english = QString::fromUtf8(texts->text(enUs));
        const QSet<QString> englishNames = placeholders(english);
        // A text without a separator splits into one part, so a plain text counts as one form.
        const qsizetype englishForms = english.split(u'|').size();
        // Taken from the English placeholders alone. A translation that uses another name is
        // reported for the difference in placeholders instead.
        const bool hasCount = englishNames.intersects(countPlaceholders());
        if (englishForms > 4)
            problems << where + QStringLiteral(" en_US: more than four plural forms");
        for (int i = 0; i < locales.size(); ++i) {
            const QString text = QString::fromUtf8(texts->text(i));
            const QString at =
                where + u' ' + locales[i].catalogueTag() + QStringLiteral(" (\"") + english + QStringLiteral("\")");
            // A text of nothing but spaces counts as empty as well.
            if (text.trimmed().isEmpty())
                problems << at + QStringLiteral(": empty text");
            // The names are gathered over all forms of the text together, so it is enough for one
            // form to carry the placeholder. Some languages write out "one" without the number.
            const QSet<QString> names = placeholders(text);
            if (names != englishNames)
                problems << at + QStringLiteral(": placeholders ") + describe(names) + QStringLiteral(" instead of ")
                                + describe(englishNames);
            const qsizetype forms = text.split(u'|').size();
            if (forms > 1 && !hasCount)
                problems << at + QStringLiteral(": plural forms in a text without a count");
            // The number of forms matters as soon as English or this language has more than one.
            // With one English form and two Polish ones, 2 is below the Polish minimum of 3 and is
            // reported. With one form on both sides the text is taken as wording without plurals
            // and passes. More than 4 is refused for every locale.
            if ((englishForms > 1 || forms > 1) && (forms < ZPluralRules::minimumFormCount(locales[i]) || forms > 4))
                problems << at + QStringLiteral(": ") + QString::number(forms)
                                + QStringLiteral(" plural forms, the locale needs ")
                                + QString::number(ZPluralRules::minimumFormCount(locales[i])) + QStringLiteral(" to 4");
        }
    }
    return problems;
}

TEST(Catalogues, EveryKeyOfEveryCatalogueIsCompleteAndConsistent)
{
    const QList<ZCatalogueInfo> &catalogues = ZCatalogueRegistry::catalogues();
    // With an empty registry the loop would check nothing and the test would pass.
    ASSERT_FALSE(catalogues.isEmpty());
    QSet<QString> names;
    for (const ZCatalogueInfo &catalogue : catalogues) {
        // Problems are reported by catalogue name, and other tests look entries up by it, so a
        // name may stand for one catalogue only.
        EXPECT_FALSE(names.contains(catalogue.name)) << catalogue.name.toStdString() << " is listed twice";
        names.insert(catalogue.name);
        const QStringList problems = catalogueProblems(catalogue);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    }
}

// Each language speaks to the owner in one form throughout: the formal one in German, French, Portuguese, Czech,
// Russian and Greek, the informal one in Dutch, Spanish, Italian and Polish (as the texts of each language do
// everywhere). The words listed are those of the other form.
TEST(Catalogues, EachLanguageAddressesTheOwnerInOneForm)
{
    struct Form {
        const char *tag;
        const char *otherForm;
    };
    // The patterns are case-sensitive, which matters where just the capitalized word is the polite
    // form, as with Italian "Lei" and Polish "Pan". The Dutch one skips a "u" that follows a digit
    // and a space, as in "3 u", where it stands for hours. The Italian one accepts "Sua" at the
    // start of a text or sentence, where any word has a capital. Supported languages without a
    // row, such as Swedish, are not checked here.
    const Form forms[] = {
        {"de_DE", "\\b([Dd]u|[Dd]ich|[Dd]ir|[Dd]ein(e|en|em|er|es)?|Prüfe|[Vv]ersuche|Füge|[Nn]utze|Gib|Verwalte|Kürze|"
                  "[Vv]ergrößere|Wähle|Tippe|Klicke|Öffne|Speichere|Erstelle|Lege)\\b"},
        {"fr_FR", "\\b([Tt]u|[Tt]oi|[Tt]on|[Tt]es)\\b|\\b[Tt]'"},
        {"pt_PT", "\\b([Tt]u|[Tt]eu|[Tt]ua|[Tt]eus|[Tt]uas)\\b"},
        {"pt_BR", "\\b([Tt]u|[Tt]eu|[Tt]ua|[Tt]eus|[Tt]uas)\\b"},
        {"cs_CZ", "\\b([Tt]y|[Tt]vůj|[Tt]voje|[Tt]vá|[Tt]vé|[Tt]vých|[Tt]vým|[Tt]ebe|[Tt]ě)\\b"},
        {"ru_RU", "(?<!\\w)([Тт]ы|[Тт]вой|[Тт]воя|[Тт]воё|[Тт]вои|[Тт]воих|[Тт]ебя|[Тт]ебе)(?!\\w)"},
        {"el_GR", "(?<!\\w)(σου|[Εε]σύ)(?!\\w)"},
        {"nl_NL", "(?<!\\d\\s)\\b([Uu]|[Uu]w)\\b"},
        {"es_ES", "\\b([Uu]sted|[Uu]stedes)\\b"},
        {"it_IT", "\\b(Lei|Suo|Suoi|Sue)\\b|(?<!^)(?<![.!?] )\\bSua\\b"},
        {"pl_PL", "\\b(Pan|Pani|Pana|Państwo|Państwa)\\b"},
    };
    const QList<ZAppLocale> locales = ZLocalization::supportedLocales();
    for (const Form &form : forms) {
        // Unicode properties make \w and \b treat accented, Cyrillic and Greek letters as letters.
        // Without them a word boundary could fall in the middle of a word.
        const QRegularExpression other(QString::fromUtf8(form.otherForm),
                                       QRegularExpression::UseUnicodePropertiesOption);
        // An invalid pattern matches nothing, so every text would pass unchecked.
        ASSERT_TRUE(other.isValid()) << form.tag;
        // Stays at -1 when the tag belongs to no supported locale; the assertion below then stops
        // the test before the value is used as an index.
        int index = -1;
        for (int i = 0; i < locales.size(); ++i) {
            if (locales[i].catalogueTag() == QLatin1String(form.tag))
                index = i;
        }
        ASSERT_GE(index, 0) << form.tag;
        for (const ZCatalogueInfo &catalogue : ZCatalogueRegistry::catalogues()) {
            for (int key = 0; key < catalogue.keyCount; ++key) {
                // Relies on each key having texts, which the completeness test above reports on.
                const QString text = QString::fromUtf8(catalogue.texts(key)->text(std::size_t(index)));
                const QRegularExpressionMatch match = other.match(text);
                // An expectation and not an assertion, so one run lists all the offending texts
                // together with the word that was found.
                EXPECT_FALSE(match.hasMatch())
                    << form.tag << " " << catalogue.name.toStdString() << "[" << key << "] \""
                    << match.captured().toStdString() << "\" in \"" << text.toStdString() << '"';
            }
        }
    }
}

// The check above sees only the listed catalogues: every catalogue declared in the sources must be listed.
TEST(Catalogues, EveryCatalogueInTheSourcesIsListed)
{
    QSet<QString> listed;
    for (const ZCatalogueInfo &catalogue : ZCatalogueRegistry::catalogues())
        listed.insert(catalogue.name);
    // Finds the declaration by its shape: "enum class", a name that starts with Z and ends in
    // Strings, then the opening brace. A catalogue has to be declared in this form to be seen;
    // with an underlying type between name and brace it would not match.
    static const QRegularExpression declaration(QStringLiteral("\\benum\\s+class\\s+(Z\\w*Strings)\\s*\\{"));
    QSet<QString> declared;
    // The macro is a string literal that the compiler joins with "/src". Only headers are read,
    // including those in subfolders.
    QDirIterator files(QStringLiteral(QUENLAR_SOURCE_DIR "/src"), {QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        auto matches = declaration.globalMatch(QString::fromUtf8(file.readAll()));
        while (matches.hasNext())
            declared.insert(matches.next().captured(1));
    }
    // Proves that the scan works: with a wrong folder or a broken pattern nothing would be
    // declared, and the loop below would pass without a check.
    EXPECT_TRUE(declared.contains(QStringLiteral("ZGeneralStrings")));
    for (const QString &name : declared)
        EXPECT_TRUE(listed.contains(name)) << name.toStdString() << " is missing from the catalogue registry";
}

// A catalogue with one fault of each kind, to show that the check above finds them.
enum class ZFaultyStrings {
    // The order matters, because the expected messages name the keys by number: this one is 0, and
    // the fault-free text at the end is 4.
    placeholderLost,
    pluralTooShort,
    pluralInSingular,
    pluralsOfAnEnglishSingular,
    fine
};

// An overload of the function that also gives the real catalogues their texts; the type of the key
// selects it. The fifteen texts stand in the order of the supported locales: the seventh is
// German, the tenth Polish, the fourteenth Spanish and the fifteenth Swedish.
std::optional<ZLocalizedTexts> zCatalogueTexts(ZFaultyStrings key)
{
    using enum ZFaultyStrings;
    switch (key) {
    // The seventh text has lost {n} and the fourteenth calls it {m}. Both sets differ from the
    // English {n}, which gives two problems.
    case placeholderLost:
        return ZLocalizedTexts{"{n} a", "{n} a", "{n} a", "{n} a", "{n} a", "{n} a", "a",    "{n} a",
                               "{n} a", "{n} a", "{n} a", "{n} a", "{n} a", "{m} a", "{n} a"};
    // The first and the thirteenth text have the three forms that their languages need, and the
    // other pairs are enough for theirs. That leaves Polish with 2 of 3 forms and Swedish with 5,
    // above the limit of 4. The Swedish text has {n} in its last form only, which still counts, so
    // it gives one problem and not two.
    case pluralTooShort:
        return ZLocalizedTexts{"{n} a|{n} b|{n} c", "{n} a|{n} b", "{n} a|{n} b",       "{n} a|{n} b", "{n} a|{n} b",
                               "{n} a|{n} b",       "{n} a|{n} b", "{n} a|{n} b",       "{n} a|{n} b", "{n} a|{n} b",
                               "{n} a|{n} b",       "{n} a|{n} b", "{n} a|{n} b|{n} c", "{n} a|{n} b", "a|b|c|d|{n} e"};
    // English has no placeholder at all here, so the two German forms have no count to depend on.
    // Two forms are enough for German, so no second problem follows.
    case pluralInSingular:
        return ZLocalizedTexts{"a", "a", "a", "a", "a", "a", "a|b", "a", "a", "a", "a", "a", "a", "a", "a"};
    // English has one form, and a language may still use several. German with two and the two
    // texts with three are accepted; Polish with two is the single problem.
    case pluralsOfAnEnglishSingular:
        return ZLocalizedTexts{"{n} a|{n} b|{n} c", "{n} a", "{n} a", "{n} a",       "{n} a", "{n} a",
                               "{n} a|{n} b",       "{n} a", "{n} a", "{n} a|{n} b", "{n} a", "{n} a",
                               "{n} a|{n} b|{n} c", "{n} a", "{n} a"};
    // The counterpart to the faults: identical plain texts must give no problem, which the total
    // number of problems confirms.
    case fine:
        return ZLocalizedTexts{"a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a"};
    }
    // Reached for a value that is none of the enumerators; catalogueProblems would report such a
    // key as having no texts.
    return std::nullopt;
}

TEST(Catalogues, TheCheckFindsEachKindOfFault)
{
    const QStringList problems = catalogueProblems(ZCatalogueInfo::of<ZFaultyStrings>(QStringLiteral("Faulty")));
    // The messages come ordered by key and, within a key, by the position of the locale, so German
    // stands before Spanish. Each entry is the beginning of a message.
    const QStringList expected = {
        "Faulty[0] de_DE", // placeholder dropped
        "Faulty[0] es_ES", // placeholder renamed
        "Faulty[1] pl_PL", // two forms where Polish needs three
        "Faulty[1] sv_SE", // five forms
        "Faulty[2] de_DE", // plural forms in a text without a count
        "Faulty[3] pl_PL", // a count text of one English form: two forms where Polish needs three
    };
    // Comes first because the loop indexes problems by the length of the expected list. It also
    // catches a message too many, which the loop alone would not notice.
    ASSERT_EQ(problems.size(), expected.size()) << problems.join(u'\n').toStdString();
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(problems[i].startsWith(expected[i])) << problems[i].toStdString();
    EXPECT_EQ(ZTranslatableMixin<ZFaultyStrings>::keyCount(), 5);
}

// How the words of a count text meet its number in a language other than English (the English texts have one form,
// "1 mentions" included):
//   agreeing  the words agree with the number: plural forms, as many as the language's rules need;
//   labelled  one form for every number by design: a label and a colon before the number, the number in brackets,
//             or the number before a word of one form for every number ("3 feedback" in Danish, "3 avis");
//   neutral   the number names something or stands beside an abbreviation ("Step 2 of 5", "Table 7", "5 min").
enum class CountWording {
    agreeing,
    labelled,
    neutral
};

// One count in one text of a catalogue. A text with two counts has two entries that differ in the
// placeholder, so each number can be tried on its own.
struct CountText {
    QString catalogue;
    int key = 0;
    // Empty when the key has no texts. EveryTextWithACountIsListed asserts that it is filled, and
    // the other users read it directly.
    std::optional<ZLocalizedTexts> texts;
    QString placeholder;
    CountWording wording = CountWording::neutral;

    // Has the same form as the keys in the messages of catalogueProblems, for example
    // "ZQrCodesStrings[4]", and serves as part of the lookup key in the listing test.
    QString name() const { return catalogue + u'[' + QString::number(key) + u']'; }
};

// The key's type selects the zCatalogueTexts overload, while the catalogue's name is passed
// separately as text. The two must agree, or the entry will not be found under the name in the
// registry.
template <ZCatalogueKey Key>
CountText countText(const char *catalogue, Key key, const char *placeholder, CountWording wording)
{
    return {QString::fromLatin1(catalogue), int(key), zCatalogueTexts(key), QString::fromLatin1(placeholder), wording};
}

// Every text of the catalogues with a count in it, once per count placeholder.
const QList<CountText> &countTexts()
{
    using W = CountWording;
    // Built on the first call and kept, so countTextNamed can return references into the list. A
    // new text with a count needs a line here with its kind of wording, and one line per count
    // when it has several, as listShownCount has for "shown" and "total".
    static const QList<CountText> all = {
        countText("ZGeneralStrings", ZGeneralStrings::relativeMinutesAgo, "n", W::neutral),
        countText("ZGeneralStrings", ZGeneralStrings::relativeHoursAgo, "n", W::neutral),
        countText("ZGeneralStrings", ZGeneralStrings::relativeDaysAgo, "n", W::neutral),
        countText("ZGeneralStrings", ZGeneralStrings::entriesNotShown, "count", W::labelled),
        countText("ZFeedbackStrings", ZFeedbackStrings::feedbackFiltersButtonActive, "count", W::labelled),
        countText("ZDashboardStrings", ZDashboardStrings::biggestIssueViewFeedbacksCta, "count", W::labelled),
        countText("ZCategoryDetailStrings", ZCategoryDetailStrings::positiveSignals, "positiveCount", W::agreeing),
        countText("ZCategoryDetailStrings", ZCategoryDetailStrings::negativeSignals, "negativeCount", W::agreeing),
        countText("ZCategoryDetailStrings", ZCategoryDetailStrings::extraAiSignals, "aiCount", W::agreeing),
        countText("ZInsightsStrings", ZInsightsStrings::feedbackCountLabel, "count", W::labelled),
        countText("ZInsightsStrings", ZInsightsStrings::topicMetaLabel, "count", W::labelled),
        countText("ZInsightsStrings", ZInsightsStrings::listShownCount, "shown", W::neutral),
        countText("ZInsightsStrings", ZInsightsStrings::listShownCount, "total", W::neutral),
        countText("ZQrCodesStrings", ZQrCodesStrings::defaultTableNamePrefix, "n", W::neutral),
        countText("ZQrCodesStrings", ZQrCodesStrings::bulkCreatesTableRange, "start", W::neutral),
        countText("ZQrCodesStrings", ZQrCodesStrings::bulkCreatesTableRange, "end", W::neutral),
        countText("ZQrCodesStrings", ZQrCodesStrings::createdTablesCountToast, "count", W::agreeing),
        countText("ZQrCodesStrings", ZQrCodesStrings::exportPreviewBulkNote, "count", W::agreeing),
        countText("ZQrCodesStrings", ZQrCodesStrings::exportCopiesLabel, "count", W::labelled),
        countText("ZQrCodesStrings", ZQrCodesStrings::exportCopiesValue, "count", W::agreeing),
        countText("ZQrCodesStrings", ZQrCodesStrings::exportPageCountLabel, "count", W::agreeing),
        countText("ZSettingsStrings", ZSettingsStrings::criticalRatingAtMostStars, "threshold", W::agreeing),
        countText("ZOnboardingStrings", ZOnboardingStrings::stepProgressLabel, "step", W::neutral),
        countText("ZOnboardingStrings", ZOnboardingStrings::stepProgressLabel, "total", W::neutral),
        countText("ZOnboardingStrings", ZOnboardingStrings::tableChipLabel, "n", W::neutral),
    };
    return all;
}

// The text as a page shows it for the count: the plural form picked, the count in its placeholder, every other
// placeholder filled with "X".
QString countReading(const CountText &text, const ZAppLocale &locale, qint64 count)
{
    const int index = ZLocalization::indexOfSupportedLocale(locale);
    ZTextArgs args;
    // Reads the placeholders from the text of this very language, so none is left unfilled.
    for (const QString &name : placeholders(QString::fromUtf8(text.texts->text(std::size_t(index)))))
        args.insert(name, QStringLiteral("X"));
    // Comes after the loop, which has given this placeholder an "X" as well; in the other order
    // the "X" would replace the count.
    args.insert(text.placeholder, count);
    // The count goes in twice: as the number that picks the plural form, and within the arguments
    // as the number that is printed.
    return ZLocalization(locale).tpArgs(text.texts->map(), count, args);
}

// Returns the first entry for the key, so for a text with two counts it is the one listed first.
// The reference stays valid because the list is static.
const CountText &countTextNamed(const char *catalogue, int key)
{
    for (const CountText &text : countTexts()) {
        if (text.catalogue == QLatin1String(catalogue) && text.key == key)
            return text;
    }
    // An exception fails the calling test with a clear message; there is no entry that could be
    // returned by reference.
    throw std::runtime_error("not a listed count text");
}

TEST(CountTexts, EveryTextWithACountIsListed)
{
    QSet<QString> listed;
    for (const CountText &text : countTexts()) {
        ASSERT_TRUE(text.texts.has_value()) << text.name().toStdString();
        // The placeholder is part of the entry, as in "ZInsightsStrings[2] total", so listing just
        // one of two counts in a text is noticed.
        listed.insert(text.name() + u' ' + text.placeholder);
    }
    const int enUs = ZLocalization::indexOfSupportedLocale(ZLocalization::defaultLocale());
    for (const ZCatalogueInfo &catalogue : ZCatalogueRegistry::catalogues()) {
        for (int key = 0; key < catalogue.keyCount; ++key) {
            const QString english = QString::fromUtf8(catalogue.texts(key)->text(enUs));
            // The intersection leaves the counts and drops placeholders for names or dates. The
            // English text is enough, since another test holds the other languages to the same
            // placeholders.
            for (const QString &name : placeholders(english) & countPlaceholders()) {
                const QString entry = catalogue.name + u'[' + QString::number(key) + QStringLiteral("] ") + name;
                EXPECT_TRUE(listed.contains(entry)) << entry.toStdString() << ": \"" << english.toStdString() << '"';
            }
        }
    }
}

// Each count text in each language with counts of every plural category: the number is there, no form separator
// or placeholder is left, and the wording meets the number as its kind says.
TEST(CountTexts, EveryCountTextReadsRightForEveryCountInEveryLocale)
{
    // Chosen so that the plural rules part ways. In Russian 21 takes the form of 1 and 22 that of
    // 2; in Polish 21 goes with 5 but 22 with 2; in Czech both go with 5. French treats 0 like 1.
    const qint64 counts[] = {0, 1, 2, 5, 21, 22};
    static const QRegularExpression leftOver(QStringLiteral("[|{}]"));
    for (const CountText &text : countTexts()) {
        for (const ZAppLocale &locale : ZLocalization::supportedLocales()) {
            const int index = ZLocalization::indexOfSupportedLocale(locale);
            const QString raw = QString::fromUtf8(text.texts->text(std::size_t(index)));
            const QStringList forms = raw.split(u'|');
            const std::string where =
                text.name().toStdString() + " " + locale.catalogueTag().toStdString() + " \"" + raw.toStdString() + '"';
            const bool english = locale.languageCode() == u"en";
            // English has one form by decision, "1 copies" included, so it is exempt from the
            // rules for the wording as well.
            if (english) {
                EXPECT_EQ(forms.size(), 1) << where;
            } else if (text.wording == CountWording::agreeing) {
                // Just the lower limit is checked here; the upper limit of 4 forms is part of
                // catalogueProblems.
                EXPECT_GE(forms.size(), ZPluralRules::minimumFormCount(locale)) << where;
            } else {
                EXPECT_EQ(forms.size(), 1) << where;
            }
            // Accepts a colon and a space, or an opening bracket, right before the placeholder, so
            // "Opinie: {count}" passes. "{count} Opinie" does not, because that word would have to
            // change with the number.
            if (!english && text.wording == CountWording::labelled) {
                // Or the number before a word that has one form for every number in that language.
                const QRegularExpression labelled(
                    QStringLiteral("(:\\s|\\()\\{%1\\}|\\{%1\\} (feedback|avis)\\b").arg(text.placeholder));
                EXPECT_TRUE(labelled.match(raw).hasMatch()) << where;
            }
            for (const qint64 count : counts) {
                const QString reading = countReading(text, locale, count);
                // The count has to stand alone, with no digit on either side: 1 is found in "1
                // kopia" but not in "21 kopii". Without this a wrong number that merely contains
                // the right one would pass.
                const QRegularExpression number(QStringLiteral("(^|\\D)") + QString::number(count)
                                                + QStringLiteral("($|\\D)"));
                EXPECT_TRUE(number.match(reading).hasMatch()) << where << " " << count << ": " << reading.toStdString();
                // A separator in the result means that the whole text was shown instead of one
                // form, and a brace means that a placeholder was not filled.
                EXPECT_FALSE(leftOver.match(reading).hasMatch())
                    << where << " " << count << ": " << reading.toStdString();
            }
        }
    }
}

TEST(CountTexts, CountsReadAsTheLanguageSaysThem)
{
    // The key is a plain number, so that rows for keys of different enum types fit into one table;
    // the catalogue's name tells which enum it belongs to.
    struct Case {
        const char *tag;
        const char *catalogue;
        int key;
        qint64 count;
        const char *reading;
    };
    const int copies = int(ZQrCodesStrings::exportCopiesValue);
    const int mentions = int(ZInsightsStrings::topicMetaLabel);
    const int feedbacks = int(ZInsightsStrings::feedbackCountLabel);
    const int negative = int(ZCategoryDetailStrings::negativeSignals);
    const int stars = int(ZSettingsStrings::criticalRatingAtMostStars);
    const int tables = int(ZQrCodesStrings::createdTablesCountToast);
    // Fixed readings, to catch forms that are present in the right number but stand in the wrong
    // order. An "X" in a reading is the filler of countReading for a placeholder other than the
    // count.
    const Case cases[] = {
        {"ru", "ZQrCodesStrings", copies, 0, "0 копий"},
        {"ru", "ZQrCodesStrings", copies, 1, "1 копия"},
        {"ru", "ZQrCodesStrings", copies, 2, "2 копии"},
        {"ru", "ZQrCodesStrings", copies, 5, "5 копий"},
        {"ru", "ZQrCodesStrings", copies, 21, "21 копия"},
        {"ru", "ZQrCodesStrings", copies, 22, "22 копии"},
        {"pl", "ZQrCodesStrings", copies, 0, "0 kopii"},
        {"pl", "ZQrCodesStrings", copies, 1, "1 kopia"},
        {"pl", "ZQrCodesStrings", copies, 2, "2 kopie"},
        {"pl", "ZQrCodesStrings", copies, 5, "5 kopii"},
        {"pl", "ZQrCodesStrings", copies, 21, "21 kopii"},
        {"pl", "ZQrCodesStrings", copies, 22, "22 kopie"},
        {"cs", "ZQrCodesStrings", copies, 0, "0 kopií"},
        {"cs", "ZQrCodesStrings", copies, 1, "1 kopie"},
        {"cs", "ZQrCodesStrings", copies, 2, "2 kopie"},
        {"cs", "ZQrCodesStrings", copies, 5, "5 kopií"},
        {"cs", "ZQrCodesStrings", copies, 21, "21 kopií"},
        {"cs", "ZQrCodesStrings", copies, 22, "22 kopií"},
        {"de", "ZQrCodesStrings", copies, 1, "1 Kopie"},
        {"de", "ZQrCodesStrings", copies, 2, "2 Kopien"},
        {"fr", "ZQrCodesStrings", copies, 0, "0 copie"},
        {"fr", "ZQrCodesStrings", copies, 2, "2 copies"},
        {"en", "ZQrCodesStrings", copies, 1, "1 copies"},
        {"ru", "ZInsightsStrings", mentions, 1, "Упоминания: 1 · X"},
        {"en", "ZInsightsStrings", mentions, 1, "1 mentions · X"},
        {"ru", "ZInsightsStrings", feedbacks, 2, "Отзывы: 2"},
        {"pl", "ZInsightsStrings", feedbacks, 22, "Opinie: 22"},
        {"ru", "ZCategoryDetailStrings", negative, 1, "1 отрицательный"},
        {"ru", "ZCategoryDetailStrings", negative, 2, "2 отрицательных"},
        {"ru", "ZCategoryDetailStrings", negative, 21, "21 отрицательный"},
        {"fr", "ZCategoryDetailStrings", negative, 1, "1 négatif"},
        {"ru", "ZSettingsStrings", stars, 1, "<= 1 звезда"},
        {"ru", "ZSettingsStrings", stars, 3, "<= 3 звезды"},
        {"ru", "ZSettingsStrings", stars, 5, "<= 5 звёзд"},
        {"pl", "ZQrCodesStrings", tables, 2, "Utworzono 2 stoliki."},
        {"pl", "ZQrCodesStrings", tables, 5, "Utworzono 5 stolików."},
        {"cs", "ZQrCodesStrings", tables, 1, "Vytvořen 1 stůl."},
    };
    for (const Case &c : cases) {
        // The rows give just a language code; the lookup turns "ru" into the supported locale for
        // Russian.
        const ZAppLocale locale = ZLocalization::localeForLanguageCode(QString::fromLatin1(c.tag));
        EXPECT_EQ(countReading(countTextNamed(c.catalogue, c.key), locale, c.count), QString::fromUtf8(c.reading))
            << c.tag << " " << c.catalogue << "[" << c.key << "] " << c.count;
    }
}

// For tests that switch the current locale, which is one state shared by the whole process.
// TearDown also runs after a failed assertion, so the next test starts from the default locale
// again.
class CatalogueTexts : public testing::Test {
protected:
    void TearDown() override { ZLocaleState::instance().setLocale(ZLocalization::defaultLocale()); }
    static void use(const char *tag)
    {
        ZLocaleState::instance().setLocale(ZLocalization::localeForLanguageCode(QString::fromLatin1(tag)));
    }
};

TEST_F(CatalogueTexts, AppNameIsQuenlarInEveryLocale)
{
    for (const ZAppLocale &locale : ZLocalization::supportedLocales()) {
        ZLocaleState::instance().setLocale(locale);
        // Checks both paths: en() reads the English text whatever the locale, and tr() the text of
        // the current one.
        EXPECT_EQ(en(ZGeneralStrings::appName), "Quenlar");
        EXPECT_EQ(tr(ZGeneralStrings::appName), "Quenlar");
    }
}

TEST_F(CatalogueTexts, DateAndAgeTextsFollowTheLocale)
{
    // Day and month are numbers and appear without a leading zero, while hour and minute are
    // passed as text to keep theirs: "09:07" and not "9:7". In the expected readings the day
    // stands first in English too, so 5/3/2025 is the fifth of March.
    const ZTextArgs date = {{"day", 5}, {"month", 3}, {"year", 2025}, {"hour", "09"}, {"minute", "07"}};
    struct Case {
        const char *tag;
        const char *dateText;
        const char *hoursAgo;
    };
    const Case cases[] = {
        {"en-US", "5/3/2025 at 09:07", "3h ago"},    {"de-DE", "5.3.2025 um 09:07", "vor 3 Std."},
        {"cs-CZ", "5. 3. 2025 v 09:07", "před 3 h"}, {"nl-NL", "5-3-2025 om 09:07", "3 uur geleden"},
        {"fr-FR", "5/3/2025 à 09:07", "il y a 3 h"},
    };
    for (const Case &c : cases) {
        // Has to come before the expectations, because trArgs takes no locale and reads the
        // current one.
        use(c.tag);
        EXPECT_EQ(trArgs(ZGeneralStrings::dateAtTime, date), QString::fromUtf8(c.dateText)) << c.tag;
        EXPECT_EQ(trArgs(ZGeneralStrings::relativeHoursAgo, {{"n", 3}}), QString::fromUtf8(c.hoursAgo)) << c.tag;
    }
}

TEST_F(CatalogueTexts, KeysReadTheCurrentLocaleAndEnglishOnRequest)
{
    use("pl-PL");
    EXPECT_EQ(tr(ZRestaurantStrings::addRestaurant), "Dodaj restaurację");
    EXPECT_EQ(en(ZRestaurantStrings::addRestaurant), "Add restaurant");
    // Text and number can be mixed as arguments; the 42 lands behind the plus sign.
    EXPECT_EQ(trArgs(ZSettingsStrings::newVersionAvailable, {{"version", "1.4.0"}, {"build", 42}}),
              "Dostępna jest nowa wersja: 1.4.0+42");
    // A text with a single form can be read through the plural function as well: whatever the
    // count, the one form is returned.
    EXPECT_EQ(tpArgs(ZGeneralStrings::cancel, 3, {}), "Anuluj");
    // A number outside the enum gives an empty text, not a crash and not a neighbouring key's
    // text.
    EXPECT_EQ(tr(static_cast<ZGeneralStrings>(999)), "");
}

} // namespace
