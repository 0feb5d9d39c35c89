/*
 * Gathers the controls of all parts into one list, then chains each one to the one before it,
 * front to back.
 */
#include "ui/widgets/tab_order.h"

#include <QWidget>

void zSetTabOrder(const QList<QWidget *> &parts)
{
    QList<QWidget *> controls;
    for (QWidget *part : parts) {
        if (!part)
            continue;
        if (part->focusPolicy() & Qt::TabFocus)
            controls << part;
        // The focus chain is a ring through the whole window, so widgets outside the part are
        // passed over until it returns to the part.
        for (QWidget *next = part->nextInFocusChain(); next && next != part; next = next->nextInFocusChain()) {
            if (part->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && !controls.contains(next))
                controls << next;
        }
    }
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}
