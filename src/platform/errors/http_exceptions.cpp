/*
 * Implements the HTTP client failures and their text forms. Texts that name a request address pass
 * it through failureUrlText, and isSocketFailure recognises both socket types.
 */
#include "platform/errors/http_exceptions.h"

ClientException::ClientException(QString message, QUrl uri) : ZException(std::move(message)), _uri(std::move(uri)) {}

QString ClientException::typeName() const { return QStringLiteral("ClientException"); }

QString ClientException::toString() const
{
    // The virtual typeName lets RequestAbortedException reuse this form. Without a URI the text
    // ends after the message.
    QString text = typeName() + QStringLiteral(": ") + message();
    if (!_uri.isEmpty())
        text += QStringLiteral(", uri=") + failureUrlText(_uri);
    return text;
}

QString SocketException::typeName() const { return QStringLiteral("SocketException"); }

QString ClientSocketException::typeName() const { return QStringLiteral("ClientException with SocketException"); }

QString ClientSocketException::toString() const
{
    QString text = QStringLiteral("ClientException with SocketException: ") + message();
    if (!uri().isEmpty())
        text += QStringLiteral(", uri=") + failureUrlText(uri());
    return text;
}

RequestAbortedException::RequestAbortedException(QUrl uri)
    : ClientException(QStringLiteral("Request aborted by `abortTrigger`"), std::move(uri))
{}

QString RequestAbortedException::typeName() const { return QStringLiteral("RequestAbortedException"); }

// Scheme, host, path and any fragment stay in the text.
QString failureUrlText(const QUrl &url) { return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery); }

bool isSocketFailure(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const SocketException &) {
        // The two socket types share no base below ZException, so each needs its own handler. A
        // plain ClientException or an aborted request gives false.
        return true;
    } catch (const ClientSocketException &) {
        return true;
    } catch (...) {
        return false;
    }
}
