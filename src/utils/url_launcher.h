#pragma once

#include <QUrl>

#include <functional>

// Hands addresses to the system. The external mode opens the default browser; the in-app browser view has no
// counterpart in this toolkit's module set, so it opens the default browser as well. Tests replace the handler
// to see what would open.
class ZUrlLauncher {
public:
    enum class Mode {
        externalApplication,
        inAppBrowserView
    };
    // True when the address was handed over.
    using Handler = std::function<bool(const QUrl &url, Mode mode)>;

    static bool open(const QUrl &url, Mode mode);
    // Replaces the system handler; an empty handler restores it.
    static void setHandler(Handler handler);
};
