#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QUrl>

namespace test_support {

// A loopback server on the test's own event loop that answers every request with the same raw bytes and then
// closes the connection; an empty answer closes it without a word. For responses a regular server never sends
// (no Content-Type, a reset connection).
class RawHttpResponder : public QTcpServer {
public:
    explicit RawHttpResponder(QByteArray answer);
    QUrl url(const QString &path) const;

private:
    void answer();

    QByteArray _answer;
};

} // namespace test_support
