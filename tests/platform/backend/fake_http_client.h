#pragma once

#include "platform/http/http_client.h"

#include <QList>
#include <QObject>

#include <deque>
#include <exception>
#include <functional>

// Holds a reply back until open() is called, so a test can overlap requests.
class FakeGate : public QObject {
    Q_OBJECT
public:
    void open()
    {
        _open = true;
        Q_EMIT opened();
    }
    bool isOpen() const { return _open; }

Q_SIGNALS:
    void opened();

private:
    bool _open = false;
};

// A transport for backend client tests: records every request and answers from a queue of canned replies
// (a response, or a failure to throw). A request with no reply queued fails the test through a ClientException.
class FakeHttpClient : public ZHttpClient {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        std::exception_ptr failure;
        std::shared_ptr<FakeGate> gate;
    };

    QCoro::Task<std::unique_ptr<ZHttpStreamedResponse>> send(ZHttpRequest request) override;
    void close() override {}

    void reply(int status, QByteArray body = {}, QList<QPair<QByteArray, QByteArray>> headers = {});
    void replyJson(int status, const std::string &json);
    void fail(std::exception_ptr failure);
    // Holds the most recently queued reply until the returned gate opens.
    std::shared_ptr<FakeGate> holdLast();

    QList<ZHttpRequest> requests;
    std::deque<Reply> replies;
};
