#include "ui/design/look.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

ZLook &ZLook::instance()
{
    // Never destroyed: widgets of every page connect to it, and it must outlive them all.
    static ZLook *look = new ZLook();
    return *look;
}

bool ZLook::changesMetrics(const QEvent *event)
{
    return event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange;
}

void ZLook::bind(QWidget *widget, std::function<void()> apply)
{
    apply();
    connect(&instance(), &ZLook::switched, widget, [apply = std::move(apply)] { apply(); });
}

void ZLook::notifySwitched() { emit instance().switched(); }

void ZLook::notifyLanguageSwitched()
{
    // Installing or removing a translation has Qt post a LanguageChange to every window: those arrive now, so that
    // nothing of Qt's own puts its texts back after the bound functions have run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    // Every open widget hears of the switch, also where Qt has no translation to install: a window hands a
    // LanguageChange on to all of its children.
    const QWidgetList windows = QApplication::topLevelWidgets();
    QList<QPointer<QWidget>> open(windows.begin(), windows.end());
    QEvent switched(QEvent::LanguageChange);
    for (const QPointer<QWidget> &window : open) {
        if (window)
            QCoreApplication::sendEvent(window, &switched);
    }
    notifySwitched();
}

#include "moc_look.cpp"
