#include "ui/design/look.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {

// Watches one widget for the switch events and runs its apply function; a child of the widget, so it lives as
// long as the widget does.
class LookBinding : public QObject {
public:
    LookBinding(QWidget *widget, std::function<void()> apply) : QObject(widget), _apply(std::move(apply))
    {
        widget->installEventFilter(this);
    }

    void run()
    {
        if (_running)
            return;
        _running = true;
        _apply();
        _running = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && ZLook::isSwitch(event))
            run();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> _apply;
    bool _running = false;
};

} // namespace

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
    auto *binding = new LookBinding(widget, std::move(apply));
    binding->run();
}
