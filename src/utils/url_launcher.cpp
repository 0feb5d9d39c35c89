/*
 * Passes an address to the handler held in a function-local static, or to QDesktopServices while
 * that is empty, where the mode plays no part.
 */
#include "utils/url_launcher.h"

#include <QDesktopServices>

namespace {

ZUrlLauncher::Handler &handlerSlot()
{
    static ZUrlLauncher::Handler handler;
    return handler;
}

} // namespace

bool ZUrlLauncher::open(const QUrl &url, Mode mode)
{
    if (const Handler &handler = handlerSlot())
        return handler(url, mode);
    return QDesktopServices::openUrl(url);
}

void ZUrlLauncher::setHandler(Handler handler) { handlerSlot() = std::move(handler); }
