#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QUrl>

#include <chrono>

// How the desktop updater fetches its feed and installers.
class ZUpdateTransport {
public:
    virtual ~ZUpdateTransport();
    // The body of a 2xx answer of at most `maxBytes`; fails on any other status, a larger body and after
    // `timeout`.
    virtual QCoro::Task<QByteArray> fetch(QUrl url, qint64 maxBytes, std::chrono::milliseconds timeout) = 0;
};
