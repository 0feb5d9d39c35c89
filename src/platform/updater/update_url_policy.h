#pragma once

#include <QUrl>

// Where the updater may fetch from: https everywhere, plain http only from a loopback host (a local test server).
class ZUpdateUrlPolicy {
public:
    ZUpdateUrlPolicy() = delete;
    static bool isAllowed(const QUrl &url);
};
