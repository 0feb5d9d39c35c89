#pragma once

#include "ui/locale/app_locale.h"
#include "ui/locale/localization.h"

#include <QObject>
#include <QTranslator>

#include <functional>
#include <memory>

// The locale every text of the running program is shown in. The application's locale holder sets it; pages read
// their texts through ZLocalization::of() and re-render on a switch (bindTexts does both), so a change shows at
// once without a restart; every open widget also receives a LanguageChange event (ZLook). It installs Qt's own
// translations (qtbase_<lang>.qm) for the standard dialogs and buttons where Qt ships them, and makes the locale
// QLocale's default.
class ZLocaleState : public QObject {
    Q_OBJECT

public:
    static ZLocaleState &instance();

    const ZAppLocale &locale() const { return _localization.locale(); }
    const ZLocalization &localization() const { return _localization; }

    // Switches to the supported locale the delegate resolves for locale; emits localeChanged when it differs from
    // the current one.
    void setLocale(const ZAppLocale &locale);

    // Runs apply now and after every locale change, for as long as context lives. For a widget this is
    // ZLook::bind: apply also runs after a theme switch, so a widget that tints an icon beside its texts does both
    // in the one function.
    static void bindTexts(QObject *context, std::function<void()> apply);

    // Whether a Qt translation was found for the current locale.
    bool hasQtTranslation() const { return _qtTranslator != nullptr; }

signals:
    void localeChanged(const ZAppLocale &locale);

private:
    ZLocaleState();
    void installQtTranslation();

    ZLocalization _localization;
    std::unique_ptr<QTranslator> _qtTranslator;
};
