#include "ui/widgets/submit_on_enter.h"

#include <QKeyEvent>
#include <QWidget>

ZSubmitOnEnter::ZSubmitOnEnter(QWidget *content, std::function<void()> submit, bool enabled)
    : QObject(content), _submit(std::move(submit)), _enabled(enabled)
{
    setObjectName(QStringLiteral("submitOnEnter"));
    // Key events that a child leaves unhandled travel up to the content and pass its event filters on the way.
    if (content)
        content->installEventFilter(this);
}

bool ZSubmitOnEnter::isSubmitKey(const QKeyEvent &event)
{
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
        return false;
    // The keypad's Enter carries KeypadModifier; that one is allowed, the four others are not.
    constexpr Qt::KeyboardModifiers refused =
        Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;
    return !(event.modifiers() & refused);
}

bool ZSubmitOnEnter::eventFilter(QObject *watched, QEvent *event)
{
    if (!_enabled || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (!isSubmitKey(*key))
        return QObject::eventFilter(watched, event);
    key->accept();
    if (_submit)
        _submit();
    return true;
}

#include "moc_submit_on_enter.cpp"
