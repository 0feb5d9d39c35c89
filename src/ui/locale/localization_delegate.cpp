/*
 * Accepts a locale by its language alone and builds its ZLocalization with the country resolved to
 * a supported one.
 */
#include "ui/locale/localization_delegate.h"

ZLocalizationDelegate::ZLocalizationDelegate(QList<ZAppLocale> supportedLocales)
    : _supportedLocales(std::move(supportedLocales))
{}

bool ZLocalizationDelegate::isSupported(const ZAppLocale &locale) const
{
    const QString language = locale.languageCode().toLower();
    for (const ZAppLocale &supported : _supportedLocales) {
        if (supported.languageCode() == language)
            return true;
    }
    return false;
}

ZLocalization ZLocalizationDelegate::load(const ZAppLocale &locale) const
{
    // An unsupported language does not fail here; it resolves to en-US.
    return ZLocalization(ZLocalization::resolveSupportedLocale(locale));
}
