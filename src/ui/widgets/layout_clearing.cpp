/*
 * Empties a layout from the front, going into nested layouts before deleting them.
 */
#include "ui/widgets/layout_clearing.h"

#include <QLayout>
#include <QWidget>

void zClearLayout(QLayout *layout, ZLayoutWidgets widgets)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QLayout *inner = item->layout()) {
            zClearLayout(inner, widgets);
            // A nested QLayout is its own layout item, so this frees the item too; reaching the
            // delete below would free it twice.
            delete inner;
            continue;
        }
        if (QWidget *widget = item->widget()) {
            if (widgets == ZLayoutWidgets::remove) {
                delete widget;
            } else if (widgets == ZLayoutWidgets::removeLater) {
                widget->hide();
                widget->deleteLater();
            }
        }
        delete item;
    }
}
