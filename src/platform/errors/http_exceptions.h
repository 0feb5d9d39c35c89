#pragma once

#include "platform/errors/z_exception.h"

#include <QUrl>

// The failure type of the HTTP client base: a message and the request URI.
// Text form: "ClientException: <message>, uri=<uri>".
class ClientException : public ZException {
public:
    ClientException(QString message, QUrl uri = {});
    const QUrl &uri() const { return _uri; }
    QString typeName() const override;
    QString toString() const override;

private:
    QUrl _uri;
};

// The operating system's socket error (refused connection, failed host lookup, reset, unreachable network).
// Text form: "SocketException: <message>".
class SocketException : public ZException {
public:
    using ZException::ZException;
    QString typeName() const override;
};

// A socket-level failure that the HTTP client base reports as its own client failure.
// Text form: "ClientException with SocketException: <message>, uri=<uri>".
class ClientSocketException : public ClientException {
public:
    using ClientException::ClientException;
    QString typeName() const override;
    QString toString() const override;
};

// The failure of a request whose abort trigger fired. Message "Request aborted by `abortTrigger`".
class RequestAbortedException : public ClientException {
public:
    explicit RequestAbortedException(QUrl uri = {});
    QString typeName() const override;
};

// The form in which failure texts name a request URL: without user info and query (they may carry credentials or
// personal filter values).
QString failureUrlText(const QUrl &url);

// True for SocketException and ClientSocketException.
bool isSocketFailure(const std::exception_ptr &error);
