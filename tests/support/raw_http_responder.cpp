#include "support/raw_http_responder.h"

#include <QTcpSocket>

namespace test_support {

RawHttpResponder::RawHttpResponder(QByteArray answer) : _answer(std::move(answer))
{
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, &RawHttpResponder::answer);
}

QUrl RawHttpResponder::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
}

void RawHttpResponder::answer()
{
    while (QTcpSocket *socket = nextPendingConnection()) {
        // Answer once the request has arrived, so the client does not see a reset while it is still writing.
        connect(socket, &QTcpSocket::readyRead, socket, [socket, answer = _answer] {
            socket->readAll();
            if (!answer.isEmpty())
                socket->write(answer);
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

} // namespace test_support
