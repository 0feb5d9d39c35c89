#pragma once

#include "ui/locale/app_locale.h"
#include "ui/locale/localization.h"

#include <QList>

// Makes the ZLocalization for a locale the application switches to. Any locale whose language is supported is
// accepted (de-AT, fr-CA); the country is settled by ZLocalization::resolveSupportedLocale.
class ZLocalizationDelegate {
public:
    explicit ZLocalizationDelegate(QList<ZAppLocale> supportedLocales);

    bool isSupported(const ZAppLocale &locale) const;
    ZLocalization load(const ZAppLocale &locale) const;
    bool shouldReload(const ZLocalizationDelegate &) const { return false; }
    const QList<ZAppLocale> &supportedLocales() const { return _supportedLocales; }

private:
    QList<ZAppLocale> _supportedLocales;
};
