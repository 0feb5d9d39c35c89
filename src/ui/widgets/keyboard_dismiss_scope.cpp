/*
 * Watches mouse presses across the whole application and clears the focus when a press inside this
 * widget falls outside the focused text input. Both the pressed and the focused widget are traced
 * up to the input they belong to, and those two results decide. The press itself is never
 * consumed, so buttons and other controls still react to it.
 */
#include "ui/widgets/keyboard_dismiss_scope.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The text input that `widget` belongs to (itself, or the editor around an inner viewport or line edit).
const QWidget *owningTextInput(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (ZKeyboardDismissScope::isTextInput(w))
            return w;
        // The search stays within one window: a popup or dialog does not count as part of the
        // input that is its parent.
        if (w->isWindow())
            break;
    }
    return nullptr;
}

} // namespace

ZKeyboardDismissScope::ZKeyboardDismissScope(QWidget *content, QWidget *parent) : QWidget(parent), _content(content)
{
    setObjectName(QStringLiteral("keyboardDismissScope"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content)
        layout->addWidget(content);
    // A filter on the application object sees events for all its objects, so eventFilter() must
    // sort out those from elsewhere.
    qApp->installEventFilter(this);
}

ZKeyboardDismissScope::~ZKeyboardDismissScope() { qApp->removeEventFilter(this); }

bool ZKeyboardDismissScope::isTextInput(const QWidget *widget)
{
    if (!widget)
        return false;
    if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget))
        return true;
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable();
    return false;
}

bool ZKeyboardDismissScope::eventFilter(QObject *watched, QEvent *event)
{
    // Mouse presses also reach QWindow objects, for which the cast below would be invalid.
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
        return false;
    auto *target = static_cast<QWidget *>(watched);
    if (target != this && !isAncestorOf(target))
        return false;
    QWidget *focused = QApplication::focusWidget();
    if (!focused || (focused != this && !isAncestorOf(focused)))
        return false;
    const QWidget *focusedInput = owningTextInput(focused);
    if (!focusedInput)
        return false;
    const QWidget *clickedInput = owningTextInput(target);
    // A press in a QTextEdit lands on its viewport, whose parent is the edit, so the focused edit
    // is found again and keeps its focus.
    if (clickedInput == focusedInput)
        return false;
    // Another text input takes the focus itself; everything else leaves the field without focus.
    if (!clickedInput)
        focused->clearFocus();
    return false;
}

#include "moc_keyboard_dismiss_scope.cpp"
