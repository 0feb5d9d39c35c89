/*
 * Keeps both codes as given and normalises case only when a tag is built: "EN" and "us" give
 * "en-US". Equality compares the codes as given, so case counts there.
 */
#include "ui/locale/app_locale.h"

ZAppLocale::ZAppLocale(QString languageCode, QString countryCode)
    : _languageCode(std::move(languageCode)), _countryCode(std::move(countryCode))
{}

QString ZAppLocale::tag() const
{
    // Without this branch "de" would come out as "de-".
    if (_countryCode.isEmpty())
        return _languageCode.toLower();
    return _languageCode.toLower() + QLatin1Char('-') + _countryCode.toUpper();
}

QString ZAppLocale::catalogueTag() const
{
    if (_countryCode.isEmpty())
        return _languageCode.toLower();
    return _languageCode.toLower() + QLatin1Char('_') + _countryCode.toUpper();
}

QLocale ZAppLocale::toQLocale() const { return QLocale(catalogueTag()); }
