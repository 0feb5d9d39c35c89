#include "ui/locale/locale_state.h"

#include "ui/design/look.h"
#include "ui/locale/localization_delegate.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QWidget>

ZLocaleState &ZLocaleState::instance()
{
    // Never destroyed: widgets of every page connect to it, and it must outlive them all.
    static ZLocaleState *state = new ZLocaleState();
    return *state;
}

ZLocaleState::ZLocaleState() : _localization(ZLocalization::defaultLocale()) {}

void ZLocaleState::setLocale(const ZAppLocale &locale)
{
    ZLocalization next = ZLocalization::delegate().load(locale);
    if (next.locale() == _localization.locale())
        return;
    _localization = std::move(next);
    QLocale::setDefault(_localization.locale().toQLocale());
    installQtTranslation();
    emit localeChanged(_localization.locale());
    ZLook::notifyLanguageSwitched();
}

void ZLocaleState::bindTexts(QObject *context, std::function<void()> apply)
{
    // A widget's texts are made where its tints are (ZLook): one function that follows both kinds of switch.
    if (auto *widget = qobject_cast<QWidget *>(context)) {
        ZLook::bind(widget, std::move(apply));
        return;
    }
    apply();
    connect(&instance(), &ZLocaleState::localeChanged, context, [apply = std::move(apply)] { apply(); });
}

void ZLocaleState::installQtTranslation()
{
    if (_qtTranslator) {
        QCoreApplication::removeTranslator(_qtTranslator.get());
        _qtTranslator.reset();
    }
    // Qt ships no translation for some locales (Greek, Swedish, European Portuguese in 6.4); those keep Qt's
    // English texts. The file name falls back from "qtbase_pt_PT" to "qtbase_pt", never to another country.
    const ZAppLocale &locale = _localization.locale();
    if (locale == ZLocalization::defaultLocale())
        return;
    auto translator = std::make_unique<QTranslator>();
    const QString directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_") + locale.catalogueTag(), directory))
        return;
    if (QCoreApplication::installTranslator(translator.get()))
        _qtTranslator = std::move(translator);
}

#include "moc_locale_state.cpp"
