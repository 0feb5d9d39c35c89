/*
 * Turns language codes, stored tags and system locales into one of a fixed table of locales, and
 * resolves text maps for a chosen locale. Codes are tried with language and country first, then by
 * language alone, and end at en-US. An instance keeps the locale it was given without normalising
 * it, so callers resolve it beforehand. tr selects the text, trArgs fills its placeholders, and
 * tpArgs picks a plural form through ZPluralRules before filling.
 */
#include "ui/locale/localization.h"

#include "platform/errors/z_exception.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/localization_delegate.h"
#include "ui/locale/plural_rules.h"

#include <QDebug>
#include <QLocale>
#include <QRegularExpression>

#include <array>
#include <cstring>

namespace {

// language is lower case and country upper case, because the lookups compare them exactly.
// displayName holds UTF-8 and has to be read with fromUtf8, while the two codes are plain ASCII.
struct LanguageRow {
    const char *language;
    const char *country;
    const char *displayName;
};

// The supported languages in their fixed order; it matches ZLocalizedTexts::catalogueTags.
constexpr std::array<LanguageRow, ZLocalization::localeCount> kLanguages = {{
    {"cs", "CZ", "Čeština"},
    {"da", "DK", "Dansk"},
    {"nl", "NL", "Nederlands"},
    {"en", "GB", "English (UK)"},
    {"en", "US", "English (US)"},
    {"fr", "FR", "Français"},
    {"de", "DE", "Deutsch"},
    {"el", "GR", "Ελληνικά"},
    {"it", "IT", "Italiano"},
    {"pl", "PL", "Polski"},
    {"pt", "PT", "Português"},
    {"pt", "BR", "Português (Brasil)"},
    {"ru", "RU", "Русский"},
    {"es", "ES", "Español"},
    {"sv", "SE", "Svenska"},
}};

// Runs at compile time and compares row and tag at the same position, so the row de, DE has to
// meet "de_DE". A position in one table is thereby valid in the other. The chain stops at the
// first difference, so a tag that is too short is not read past its terminator.
constexpr bool tagsMatchCatalogueOrder()
{
    for (std::size_t i = 0; i < kLanguages.size(); ++i) {
        const char *tag = ZLocalizedTexts::catalogueTags[i];
        if (tag[0] != kLanguages[i].language[0] || tag[1] != kLanguages[i].language[1] || tag[2] != '_'
            || tag[3] != kLanguages[i].country[0] || tag[4] != kLanguages[i].country[1] || tag[5] != '\0')
            return false;
    }
    return true;
}
static_assert(tagsMatchCatalogueOrder(), "language table and catalogue tags must list the same locales");

ZAppLocale localeOf(const LanguageRow &row)
{
    return ZAppLocale(QString::fromLatin1(row.language), QString::fromLatin1(row.country));
}

// Expects a lower-case language; the caller converts it.
bool isSupportedLanguage(const QString &language)
{
    for (const LanguageRow &row : kLanguages) {
        if (language == QLatin1String(row.language))
            return true;
    }
    return false;
}

// Compares contents, not pointers, and returns the first entry with the tag, so a later duplicate
// is not seen. The result points into the array behind the map and is valid only as long as that
// array.
const ZTextEntry *findEntry(ZTextMap map, const QString &tag)
{
    const QByteArray key = tag.toUtf8();
    for (const ZTextEntry &entry : map) {
        if (entry.tag != nullptr && key == entry.tag)
            return &entry;
    }
    return nullptr;
}

QString argumentText(const QVariant &value)
{
    // toString would turn an invalid value into an empty string, leaving a gap in the sentence
    // instead of a visible "null".
    if (!value.isValid() || value.metaType() == QMetaType::fromType<std::nullptr_t>())
        return QStringLiteral("null");
    return value.toString();
}

struct PluralForms {
    QString one;
    std::optional<QString> few;
    std::optional<QString> many;
    QString other;
};

// Names the forms of a text with two or more parts: one, then (from three parts) few and many, and other as the
// last part (the second of two, the third of three).
PluralForms nameForms(const QStringList &parts)
{
    // With "a|b", few and many stay unset. With "a|b|c", many and other are both c. With five
    // parts the fourth is not used and other is the fifth.
    PluralForms forms{parts.first(), std::nullopt, std::nullopt, parts.last()};
    if (parts.size() >= 3) {
        forms.few = parts.at(1);
        forms.many = parts.at(2);
    }
    return forms;
}

// parts must not be empty, which QString::split ensures even for an empty text. For Russian
// "a|b|c", 21 gives a, 3 gives b and 5 gives c; with only "a|b", 5 has no many form and gets b.
QString pickForm(const QStringList &parts, qint64 count, const ZAppLocale &locale)
{
    if (parts.size() == 1)
        return parts.first();
    const PluralForms forms = nameForms(parts);
    if (count == 1)
        return forms.one;
    switch (ZPluralRules::categoryFor(locale, count)) {
    case ZPluralCategory::one:
        return forms.one;
    case ZPluralCategory::few:
        return forms.few.value_or(forms.other);
    case ZPluralCategory::many:
        return forms.many.value_or(forms.other);
    default:
        return forms.other;
    }
}

} // namespace

QList<ZSupportedAppLanguage> ZLocalization::supportedLanguages()
{
    QList<ZSupportedAppLanguage> languages;
    languages.reserve(localeCount);
    for (const LanguageRow &row : kLanguages)
        languages.append({localeOf(row), QString::fromUtf8(row.displayName)});
    return languages;
}

QList<ZAppLocale> ZLocalization::supportedLocales()
{
    QList<ZAppLocale> locales;
    locales.reserve(localeCount);
    for (const LanguageRow &row : kLanguages)
        locales.append(localeOf(row));
    return locales;
}

// Both codes must match exactly, so a locale without a country gives -1.
int ZLocalization::indexOfSupportedLocale(const ZAppLocale &locale)
{
    for (int i = 0; i < localeCount; ++i) {
        if (locale.languageCode() == QLatin1String(kLanguages[i].language)
            && locale.countryCode() == QLatin1String(kLanguages[i].country))
            return i;
    }
    return -1;
}

// " de_at " becomes "de-at", then de and AT; that pair is not in the table, so the language alone
// leads to de-DE.
ZAppLocale ZLocalization::localeForLanguageCode(const QString &code)
{
    QString text = code.trimmed();
    text.replace(QLatin1Char('_'), QLatin1Char('-'));
    const QStringList parts = text.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return defaultLocale();
    const QString language = parts.first().toLower();
    if (parts.size() >= 2) {
        const ZAppLocale exact(language, parts.at(1).toUpper());
        if (isSupportedLocale(exact))
            return exact;
    }
    // British English is the first English row, so without this case "en-AU" would become en-GB in
    // the loop below.
    if (language == u"en")
        return defaultLocale();
    if (language == u"de")
        return ZAppLocale(QStringLiteral("de"), QStringLiteral("DE"));
    // Portuguese also has two rows; naming the country here keeps the result independent of their
    // order.
    if (language == u"pt")
        return ZAppLocale(QStringLiteral("pt"), QStringLiteral("PT"));
    for (const LanguageRow &row : kLanguages) {
        if (language == QLatin1String(row.language))
            return localeOf(row);
    }
    return defaultLocale();
}

ZAppLocale ZLocalization::resolveSupportedLocaleList(const QList<ZAppLocale> &preferred)
{
    // The first pass looks for exact pairs only: de-AT followed by fr-FR gives fr-FR, although
    // German is preferred.
    for (const ZAppLocale &entry : preferred) {
        if (entry.countryCode().isEmpty())
            continue;
        const ZAppLocale exact(entry.languageCode().toLower(), entry.countryCode().toUpper());
        if (isSupportedLocale(exact))
            return exact;
    }
    for (const ZAppLocale &entry : preferred) {
        // This check is needed because localeForLanguageCode answers en-US for an unknown
        // language, which would end the search too early. With ja-JP before de-AT, the loop passes
        // over Japanese and returns de-DE.
        if (isSupportedLanguage(entry.languageCode().toLower()))
            return localeForLanguageCode(entry.tag());
    }
    return defaultLocale();
}

QList<ZAppLocale> ZLocalization::localesFromTags(const QStringList &tags)
{
    static const QRegularExpression script(QStringLiteral("^[A-Za-z]{4}$"));
    QList<ZAppLocale> locales;
    for (const QString &tag : tags) {
        QString text = tag.trimmed();
        text.replace(QLatin1Char('_'), QLatin1Char('-'));
        QStringList parts = text.split(QLatin1Char('-'), Qt::SkipEmptyParts);
        if (parts.isEmpty())
            continue;
        // Only a four-letter second part is a script; country codes are shorter. "zh-Hans-CN"
        // leaves zh and CN, while "sr-Latn" leaves no country.
        if (parts.size() >= 2 && script.match(parts.at(1)).hasMatch())
            parts.removeAt(1);
        locales.append(ZAppLocale(parts.first(), parts.size() >= 2 ? parts.at(1) : QString()));
    }
    return locales;
}

QList<ZAppLocale> ZLocalization::systemPreferredLocales() { return localesFromTags(QLocale::system().uiLanguages()); }

QString ZLocalization::displayNameForLocale(const ZAppLocale &locale)
{
    // A locale outside the table is shown under the name of the one it resolves to: de-AT appears
    // as "Deutsch".
    const ZAppLocale normalised = localeForLanguageCode(locale.tag());
    const int index = indexOfSupportedLocale(normalised);
    if (index < 0)
        return normalised.tag();
    return QString::fromUtf8(kLanguages[index].displayName);
}

std::optional<QString> ZLocalization::contentValueForLocale(ZTextMap map, const ZAppLocale &locale)
{
    const QString language = locale.languageCode().toLower();
    const QString country = locale.countryCode().toUpper();
    // For de-AT the candidates are de_AT, de-AT and de. Maps built from ZLocalizedTexts carry only
    // full tags such as de_DE, so an unresolved de-AT finds nothing there.
    QStringList candidates;
    if (!country.isEmpty())
        candidates << language + QLatin1Char('_') + country << language + QLatin1Char('-') + country;
    candidates << language;
    for (const QString &tag : candidates) {
        const ZTextEntry *entry = findEntry(map, tag);
        // An empty text counts as missing, so the search goes on to the next candidate.
        if (entry != nullptr && entry->text != nullptr && entry->text[0] != '\0')
            return QString::fromUtf8(entry->text);
    }
    return std::nullopt;
}

QString ZLocalization::en(ZTextMap map)
{
    for (const QString &tag : {QStringLiteral("en_US"), QStringLiteral("en")}) {
        if (const ZTextEntry *entry = findEntry(map, tag))
            return entry->text != nullptr ? QString::fromUtf8(entry->text) : QString();
    }
    return {};
}

QString ZLocalization::fillPlaceholders(const QString &text, const ZTextArgs &args)
{
    // The lazy match ends at the nearest closing brace; a greedy one would take "{day}/{month}" as
    // a single name.
    static const QRegularExpression placeholder(QStringLiteral("\\{(.*?)\\}"));
    QString result;
    qsizetype last = 0;
    auto matches = placeholder.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // Copies the text between two placeholders. Inserted values are not searched again, so
        // braces inside an argument stay as they are.
        result += QStringView(text).mid(last, match.capturedStart() - last);
        const auto value = args.constFind(match.captured(1));
        result += value == args.constEnd() ? QStringLiteral("null") : argumentText(*value);
        last = match.capturedEnd();
    }
    result += QStringView(text).mid(last);
    return result;
}

QString ZLocalization::choosePluralForm(const QString &text, qint64 count, const ZAppLocale &locale)
{
    // Empty parts are kept, so "a||c" has three forms and the second is empty.
    const QStringList parts = text.split(QLatin1Char('|'));
    if (parts.size() > 4)
        throw ZFormatException(pluralFormCountMessage());
    return pickForm(parts, count, locale);
}

ZLocalization ZLocalization::of() { return ZLocaleState::instance().localization(); }

const ZLocalizationDelegate &ZLocalization::delegate()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    static const ZLocalizationDelegate instance(supportedLocales());
    return instance;
}

ZLocalization::ZLocalization(ZAppLocale locale) : _locale(std::move(locale)) {}

QString ZLocalization::tr(ZTextMap map) const
{
    if (auto text = contentValueForLocale(map, _locale))
        return *text;
    if (auto text = contentValueForLocale(map, defaultLocale()))
        return *text;
    // front() on an empty span is undefined, so emptiness is tested first.
    if (!map.empty() && map.front().text != nullptr)
        return QString::fromUtf8(map.front().text);
    return {};
}

QString ZLocalization::trArgs(ZTextMap map, const ZTextArgs &args) const { return fillPlaceholders(tr(map), args); }

ZTextArgs ZLocalization::dateArgs(const QDate &date) const
{
    // Only the digit widths come from this format; order and separators belong to the translated
    // text.
    const QString format = _locale.toQLocale().dateFormat(QLocale::ShortFormat);
    // "MM" but not "MMM" (a month name) is a two-digit month.
    const bool twoDigitDay = format.contains(QLatin1String("dd"));
    const bool twoDigitMonth = format.contains(QRegularExpression(QStringLiteral("(?<!M)MM(?!M)")));
    // Padding turns 5 into "05" and leaves 12 alone.
    const auto digits = [](int value, bool two) {
        return two ? QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')) : QString::number(value);
    };
    return {{QStringLiteral("day"), digits(date.day(), twoDigitDay)},
            {QStringLiteral("month"), digits(date.month(), twoDigitMonth)},
            {QStringLiteral("year"), QString::number(date.year())}};
}

QString ZLocalization::tpArgs(ZTextMap map, qint64 count, const ZTextArgs &args) const
{
    const QString text = tr(map);
    const QStringList parts = text.split(QLatin1Char('|'));
    if (parts.size() > 4)
        qWarning().noquote() << pluralFormCountMessage() << ":" << text;
    // The form is picked before the arguments go in, so a "|" inside a value cannot split the
    // text.
    return fillPlaceholders(pickForm(parts, count, _locale), args);
}
