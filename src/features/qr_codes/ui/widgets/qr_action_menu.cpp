/*
 * Builds a menu from a list of entries and opens it without waiting for a choice. Each choice runs
 * its entry's callback later, from the event loop. The object name is the key by which an open
 * menu is found again.
 */
#include "features/qr_codes/ui/widgets/qr_action_menu.h"

#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"

#include <QMenu>
#include <QWidget>

void QrActionMenu::popup(QWidget *owner, QWidget *anchor, const QString &objectName, const QList<Entry> &entries)
{
    if (shown(owner, objectName))
        return;
    auto *menu = new QMenu(owner);
    menu->setObjectName(objectName);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    ZStyleVariant::set(menu, ZStyleVariant::spacious);
    for (const Entry &entry : entries) {
        QAction *action = menu->addAction(entry.text);
        action->setObjectName(entry.objectName);
        ZLook::bind(menu, [menu, action, icon = entry.icon] {
            action->setIcon(ZIcons::icon(icon, ZColors::textPrimary(menu)));
        });
        // Copied because the entry belongs to the caller's list, which may be gone when the action
        // triggers.
        const std::function<void()> run = entry.run;
        QObject::connect(action, &QAction::triggered, owner, [run] {
            if (run)
                run();
        });
    }
    // The anchor's bottom left corner, in the screen coordinates popup() expects.
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

QMenu *QrActionMenu::shown(const QWidget *owner, const QString &objectName)
{
    for (QMenu *candidate : owner->findChildren<QMenu *>(objectName)) {
        if (candidate->isVisible())
            return candidate;
    }
    return nullptr;
}
