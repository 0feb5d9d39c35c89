/*
 * Builds the message from the content type, with "null" standing for an absent one.
 */
#include "utils/http_content_type_exception.h"

// The base is initialised first, so the message is built before contentType is moved.
ZHttpContentTypeException::ZHttpContentTypeException(std::optional<QString> contentType, QUrl uri)
    : ClientException(QStringLiteral("Unexpected HTTP response content type: ")
                          + (contentType ? *contentType : QStringLiteral("null")),
                      std::move(uri)),
      _contentType(std::move(contentType))
{}

QString ZHttpContentTypeException::typeName() const { return QStringLiteral("ZHttpContentTypeException"); }
