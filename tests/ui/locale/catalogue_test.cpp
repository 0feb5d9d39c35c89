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

namespace {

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
    list.sort();
    return u'{' + list.join(QStringLiteral(", ")) + u'}';
}

// Every problem of one catalogue: a key without texts, an empty text, placeholders that differ from the English
// text, and plural texts whose number of forms the locale's rules do not accept.
QStringList catalogueProblems(const ZCatalogueInfo &catalogue)
{
    QStringList problems;
    if (catalogue.keyCount == 0)
        problems << catalogue.name + QStringLiteral(": no keys");
    const QList<ZAppLocale> locales = ZLocalization::supportedLocales();
    const int enUs = ZLocalization::indexOfSupportedLocale(ZLocalization::defaultLocale());
    for (int key = 0; key < catalogue.keyCount; ++key) {
        const std::optional<ZLocalizedTexts> texts = catalogue.texts(key);
        const QString where = catalogue.name + u'[' + QString::number(key) + u']';
        if (!texts) {
            problems << where + QStringLiteral(": no texts");
            continue;
        }
        const QString english = QString::fromUtf8(texts->text(enUs));
        const QSet<QString> englishNames = placeholders(english);
        const qsizetype englishForms = english.split(u'|').size();
        if (englishForms > 4)
            problems << where + QStringLiteral(" en_US: more than four plural forms");
        for (int i = 0; i < locales.size(); ++i) {
            const QString text = QString::fromUtf8(texts->text(i));
            const QString at =
                where + u' ' + locales[i].catalogueTag() + QStringLiteral(" (\"") + english + QStringLiteral("\")");
            if (text.trimmed().isEmpty())
                problems << at + QStringLiteral(": empty text");
            const QSet<QString> names = placeholders(text);
            if (names != englishNames)
                problems << at + QStringLiteral(": placeholders ") + describe(names) + QStringLiteral(" instead of ")
                                + describe(englishNames);
            const qsizetype forms = text.split(u'|').size();
            if (englishForms == 1 && forms != 1)
                problems << at + QStringLiteral(": plural forms in a text that has none in English");
            if (englishForms > 1 && (forms < ZPluralRules::minimumFormCount(locales[i]) || forms > 4))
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
    ASSERT_FALSE(catalogues.isEmpty());
    QSet<QString> names;
    for (const ZCatalogueInfo &catalogue : catalogues) {
        EXPECT_FALSE(names.contains(catalogue.name)) << catalogue.name.toStdString() << " is listed twice";
        names.insert(catalogue.name);
        const QStringList problems = catalogueProblems(catalogue);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    }
}

// The check above sees only the listed catalogues: every catalogue declared in the sources must be listed.
TEST(Catalogues, EveryCatalogueInTheSourcesIsListed)
{
    QSet<QString> listed;
    for (const ZCatalogueInfo &catalogue : ZCatalogueRegistry::catalogues())
        listed.insert(catalogue.name);
    static const QRegularExpression declaration(QStringLiteral("\\benum\\s+class\\s+(Z\\w*Strings)\\s*\\{"));
    QSet<QString> declared;
    QDirIterator files(QStringLiteral(QUENLAR_SOURCE_DIR "/src"), {QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        auto matches = declaration.globalMatch(QString::fromUtf8(file.readAll()));
        while (matches.hasNext())
            declared.insert(matches.next().captured(1));
    }
    EXPECT_TRUE(declared.contains(QStringLiteral("ZGeneralStrings")));
    for (const QString &name : declared)
        EXPECT_TRUE(listed.contains(name)) << name.toStdString() << " is missing from the catalogue registry";
}

// A catalogue with one fault of each kind, to show that the check above finds them.
enum class ZFaultyStrings {
    placeholderLost,
    pluralTooShort,
    pluralInSingular,
    fine
};

std::optional<ZLocalizedTexts> zCatalogueTexts(ZFaultyStrings key)
{
    using enum ZFaultyStrings;
    switch (key) {
    case placeholderLost:
        return ZLocalizedTexts{"{n} a", "{n} a", "{n} a", "{n} a", "{n} a", "{n} a", "a",    "{n} a",
                               "{n} a", "{n} a", "{n} a", "{n} a", "{n} a", "{m} a", "{n} a"};
    case pluralTooShort:
        return ZLocalizedTexts{"a|b|c", "a|b", "a|b", "a|b", "a|b",   "a|b", "a|b",      "a|b",
                               "a|b",   "a|b", "a|b", "a|b", "a|b|c", "a|b", "a|b|c|d|e"};
    case pluralInSingular:
        return ZLocalizedTexts{"a", "a", "a", "a", "a", "a", "a|b", "a", "a", "a", "a", "a", "a", "a", "a"};
    case fine:
        return ZLocalizedTexts{"a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a"};
    }
    return std::nullopt;
}

TEST(Catalogues, TheCheckFindsEachKindOfFault)
{
    const QStringList problems = catalogueProblems(ZCatalogueInfo::of<ZFaultyStrings>(QStringLiteral("Faulty")));
    const QStringList expected = {
        "Faulty[0] de_DE", // placeholder dropped
        "Faulty[0] es_ES", // placeholder renamed
        "Faulty[1] pl_PL", // two forms where Polish needs three
        "Faulty[1] sv_SE", // five forms
        "Faulty[2] de_DE", // plural forms where English has none
    };
    ASSERT_EQ(problems.size(), expected.size()) << problems.join(u'\n').toStdString();
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(problems[i].startsWith(expected[i])) << problems[i].toStdString();
    EXPECT_EQ(ZTranslatableMixin<ZFaultyStrings>::keyCount(), 4);
}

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
        EXPECT_EQ(en(ZGeneralStrings::appName), "Quenlar");
        EXPECT_EQ(tr(ZGeneralStrings::appName), "Quenlar");
    }
}

TEST_F(CatalogueTexts, DateAndAgeTextsFollowTheLocale)
{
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
    EXPECT_EQ(trArgs(ZSettingsStrings::newVersionAvailable, {{"version", "1.4.0"}, {"build", 42}}),
              "Dostępna jest nowa wersja: 1.4.0+42");
    EXPECT_EQ(tpArgs(ZGeneralStrings::cancel, 3, {}), "Anuluj");
    EXPECT_EQ(tr(static_cast<ZGeneralStrings>(999)), "");
}

} // namespace
