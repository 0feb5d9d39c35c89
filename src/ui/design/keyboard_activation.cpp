#include "ui/design/keyboard_activation.h"

#include "ui/widgets/submit_on_enter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>

namespace {

// Whether Space presses `widget` and Enter would not: Qt's push buttons take Enter themselves where they are a
// dialog's (auto-)default, the design's buttons always.
bool takesEnterAsSpace(const QWidget *widget)
{
    if (!widget->isEnabled())
        return false;
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return !combo->isEditable();
    if (!qobject_cast<const QAbstractButton *>(widget) || widget->inherits("ZButton"))
        return false;
    const auto *push = qobject_cast<const QPushButton *>(widget);
    return !push || (!push->autoDefault() && !push->isDefault());
}

} // namespace

ZKeyboardActivation *&ZKeyboardActivation::instance()
{
    static ZKeyboardActivation *activation = nullptr;
    return activation;
}

void ZKeyboardActivation::install(QApplication &app)
{
    if (instance())
        return;
    instance() = new ZKeyboardActivation(&app);
    app.installEventFilter(instance());
}

bool ZKeyboardActivation::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !ZSubmitOnEnter::isSubmitKey(*key))
        return QObject::eventFilter(watched, event);
    if (type == QEvent::KeyPress) {
        // Only the focused control itself: an Enter that a child left unhandled travels on to its parents.
        if (widget != QApplication::focusWidget() || !takesEnterAsSpace(widget))
            return QObject::eventFilter(watched, event);
        _pressed = widget;
    } else if (widget != _pressed) {
        return QObject::eventFilter(watched, event);
    } else if (!key->isAutoRepeat()) {
        _pressed = nullptr;
    }
    QKeyEvent space(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), key->isAutoRepeat());
    QCoreApplication::sendEvent(widget, &space);
    key->accept();
    return true;
}

#include "moc_keyboard_activation.cpp"
