#pragma once

class QLayout;

// What to do with the widgets of the items that zClearLayout takes out.
enum class ZLayoutWidgets {
    keep,
    remove,
    // Hidden now and deleted once control returns to the event loop: for widgets whose own signal may be running.
    removeLater,
};

// Takes every item out of `layout`, and out of the layouts nested in it (which are deleted). The widgets of the
// items are deleted with ZLayoutWidgets::remove (or removeLater) and stay with their parent, to be placed anew, with
// keep.
void zClearLayout(QLayout *layout, ZLayoutWidgets widgets);
