#include "ui/design/look.h"

#include <QEvent>
#include <QWidget>

ZLook &ZLook::instance()
{
    // Never destroyed: widgets of every page connect to it, and it must outlive them all.
    static ZLook *look = new ZLook();
    return *look;
}

bool ZLook::isSwitch(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::LanguageChange:
        return true;
    default:
        return false;
    }
}

void ZLook::bind(QWidget *widget, std::function<void()> apply)
{
    apply();
    connect(&instance(), &ZLook::switched, widget, [apply = std::move(apply)] { apply(); });
}

void ZLook::bindStyleSheet(QWidget *widget, std::function<QString(const QWidget *)> sheet)
{
    bind(widget, [widget, sheet = std::move(sheet)] {
        const QString style = sheet(widget);
        if (widget->styleSheet() != style)
            widget->setStyleSheet(style);
    });
}

void ZLook::notifySwitched() { emit instance().switched(); }

#include "moc_look.cpp"
