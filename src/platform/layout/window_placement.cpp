#include "platform/layout/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// Room for the title bar and the borders the window system adds around the window's own area.
constexpr QSize kFrameAllowance(16, 48);

} // namespace

void ZWindowPlacement::openOnScreen(QWidget *window, QSize preferred)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window->resize(preferred);
        return;
    }
    const QRect available = screen->availableGeometry();
    const QSize room = (available.size() - kFrameAllowance).expandedTo(QSize(1, 1));
    const QSize size = preferred.boundedTo(room).expandedTo(window->minimumSize().boundedTo(room));
    window->resize(size);
    window->move(available.x() + (available.width() - size.width()) / 2,
                 available.y() + (available.height() - size.height()) / 2);
}
