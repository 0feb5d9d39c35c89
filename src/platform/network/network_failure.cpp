/*
 * Turns Qt's reply error into the module's own failure value. An HTTP status error that came with
 * a status line counts as no failure, and codes without a case of their own become other.
 */
#include "platform/network/network_failure.h"

namespace {

bool isHttpStatusError(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    // A 404 is reported as ContentNotFoundError, 203, which is in the first range. Proxy errors,
    // 101 to 199, are outside all three and stay failures even with a status.
    return (code >= 201 && code <= 299) || (code >= 301 && code <= 399) || (code >= 401 && code <= 499);
}

} // namespace

ZNetworkFailure networkFailureOf(QNetworkReply::NetworkError error, bool hasStatus)
{
    if (error == QNetworkReply::NoError || (hasStatus && isHttpStatusError(error)))
        return ZNetworkFailure::none;
    switch (error) {
    case QNetworkReply::HostNotFoundError:
        return ZNetworkFailure::hostNotFound;
    case QNetworkReply::ConnectionRefusedError:
        return ZNetworkFailure::connectionRefused;
    case QNetworkReply::RemoteHostClosedError:
        return ZNetworkFailure::remoteHostClosed;
    case QNetworkReply::TimeoutError:
        return ZNetworkFailure::timeout;
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::NetworkSessionFailedError:
        return ZNetworkFailure::networkUnreachable;
    case QNetworkReply::OperationCanceledError:
        return ZNetworkFailure::canceled;
    default:
        return ZNetworkFailure::other;
    }
}
