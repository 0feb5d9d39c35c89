#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>

#include <nlohmann/json.hpp>

#include <vector>

class QTcpServer;
class QTcpSocket;

// A crash-report ingestion stand-in on loopback: accepts envelope uploads, splits each envelope by its item
// lengths, records the event payloads and answers 200 {"id": ...}, or a chosen status, or never (hanging).
class FakeCrashEndpoint : public QObject {
    Q_OBJECT

public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;
        nlohmann::json envelopeHeader;
        std::vector<nlohmann::json> itemHeaders;
        std::vector<nlohmann::json> events;
        bool wellFormed = false; // every item's payload matched its length and parsed as JSON
    };

    explicit FakeCrashEndpoint(QObject *parent = nullptr);
    ~FakeCrashEndpoint() override;

    quint16 port() const;
    // "http://<key>@127.0.0.1:<port>/<project>"
    QString dsn(const QString &key = QStringLiteral("publickey"), const QString &project = QStringLiteral("42")) const;

    void setHanging(bool hanging) { _hanging = hanging; }
    void setResponse(int status, QList<QPair<QByteArray, QByteArray>> headers = {});

    const std::vector<Request> &requests() const { return _requests; }
    std::vector<nlohmann::json> events() const;

private:
    void _onReadyRead(QTcpSocket *socket);
    static Request _parseEnvelope(Request request);

    QTcpServer *_server = nullptr;
    QMap<QTcpSocket *, QByteArray> _buffers;
    std::vector<Request> _requests;
    bool _hanging = false;
    int _status = 200;
    QList<QPair<QByteArray, QByteArray>> _headers;
};
