/*
 * Gives a cancelled request its own exception type, with a fixed message and the request's URL.
 */
#include "utils/http_request_cancelled_exception.h"

ZHttpRequestCancelledException::ZHttpRequestCancelledException(QUrl uri)
    : ClientException(QStringLiteral("HTTP request was cancelled"), std::move(uri))
{}

QString ZHttpRequestCancelledException::typeName() const { return QStringLiteral("ZHttpRequestCancelledException"); }
