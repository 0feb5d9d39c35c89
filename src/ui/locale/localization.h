#pragma once

#include "ui/locale/app_locale.h"
#include "ui/locale/localized_texts.h"
#include "ui/locale/supported_app_language.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class ZLocalizationDelegate;

// Arguments of a text with placeholders: placeholder name -> value ({"n", 5}).
using ZTextArgs = QVariantMap;

// The supported languages, locale normalisation, and the text lookup for one locale.
//
// The static part knows the 15 languages and turns any language code, stored tag or list of operating-system
// locales into one of them. An instance holds one locale and resolves text maps for it: tr (with its fallbacks),
// trArgs (placeholders in braces) and tpArgs (plural forms separated by "|").
class ZLocalization {
public:
    static constexpr int localeCount = int(ZLocalizedTexts::localeCount);

    static QString defaultLocaleTag() { return QStringLiteral("en-US"); }
    static ZAppLocale defaultLocale() { return ZAppLocale(QStringLiteral("en"), QStringLiteral("US")); }

    // The 15 languages in their fixed order (a new list on every call).
    static QList<ZSupportedAppLanguage> supportedLanguages();
    static QList<ZAppLocale> supportedLocales();
    // Position of a supported locale in that order, or -1.
    static int indexOfSupportedLocale(const ZAppLocale &locale);
    static bool isSupportedLocale(const ZAppLocale &locale) { return indexOfSupportedLocale(locale) >= 0; }

    static QString localeTag(const ZAppLocale &locale) { return locale.tag(); }
    // Any code or tag ("de", "de_at", " pt-br ", "EN") -> one of the supported locales; en-US when nothing fits.
    static ZAppLocale localeForLanguageCode(const QString &code);
    static QString localeTagForLanguageCode(const QString &code) { return localeForLanguageCode(code).tag(); }
    static ZAppLocale resolveSupportedLocale(const ZAppLocale &locale) { return localeForLanguageCode(locale.tag()); }
    // The operating system's preferred locales, most preferred first: an exact match anywhere in the list wins
    // over a match by language only.
    static ZAppLocale resolveSupportedLocaleList(const QList<ZAppLocale> &preferred);
    // Parses tags such as QLocale::uiLanguages() gives ("de-AT", "en", "zh-Hans-CN"); a script subtag is skipped.
    static QList<ZAppLocale> localesFromTags(const QStringList &tags);
    // The operating system's preferred locales (QLocale::system().uiLanguages()).
    static QList<ZAppLocale> systemPreferredLocales();
    static QString displayNameForLocale(const ZAppLocale &locale);

    // The text for a locale: the entry "lang_CC", then "lang-CC", then "lang"; the first that holds a non-empty
    // text.
    static std::optional<QString> contentValueForLocale(ZTextMap map, const ZAppLocale &locale);
    // The English text of a map: the "en_US" entry (also when it is empty), else the "en" entry, else "".
    static QString en(ZTextMap map);
    // Fills every "{name}" with the text form of its argument, "null" when there is none.
    static QString fillPlaceholders(const QString &text, const ZTextArgs &args);
    // Picks the plural form of text for count. Throws ZFormatException for more than four forms.
    static QString choosePluralForm(const QString &text, qint64 count, const ZAppLocale &locale);
    static QString pluralFormCountMessage()
    {
        return QStringLiteral("Plural translations require one to four pipe-separated forms");
    }

    // The instance for the current application locale (ZLocaleState); en-US until a locale is set.
    static ZLocalization of();
    static const ZLocalizationDelegate &delegate();

    explicit ZLocalization(ZAppLocale locale);

    const ZAppLocale &locale() const { return _locale; }

    // The text for this locale, else the en-US text, else the map's first value as it stands, else "".
    QString tr(ZTextMap map) const;
    QString trArgs(ZTextMap map, const ZTextArgs &args) const;
    // {day}, {month} and {year} of a date as this locale writes them in a short date: day and month with two
    // digits where its short date format has them so ("05.03.2026" in de_DE, "5/3/2026" in en_US).
    ZTextArgs dateArgs(const QDate &date) const;
    // The plural form for count with its placeholders filled; the count is not added to args by itself. A text
    // with more than four forms does not throw here (a page build must never fail on a text): it is logged and
    // read with the four-form naming (one, few, many, then the last form as other).
    QString tpArgs(ZTextMap map, qint64 count, const ZTextArgs &args) const;

private:
    ZAppLocale _locale;
};
