#pragma once

#include <QSize>

class QWidget;

// Where a window opens: at its preferred size where the screen's available area (without task bars and docks) has
// room for it, else as large as that area, and centred in it, so that its edges and what they hold are on the screen
// at any display scale, also when it is restored from maximised.
class ZWindowPlacement {
public:
    ZWindowPlacement() = delete;

    // Sizes and places `window` (not yet shown) on the screen it will open on.
    static void openOnScreen(QWidget *window, QSize preferred);
};
