/*
 * Looks up headers with names compared in lower case, and decides from them and the minor version
 * whether the connection persists.
 */
#include "http_request.h"

#include "text_util.h"

namespace backend {

std::string HttpRequest::header(const std::string &name) const
{
    const std::string wanted = lowerText(name);
    for (const auto &[key, value] : headers) {
        if (lowerText(key) == wanted) {
            return value;
        }
    }
    return {};
}

bool HttpRequest::keepAlive() const
{
    const std::string connection = lowerText(header("connection"));
    if (connection.find("close") != std::string::npos) {
        return false;
    }
    // HTTP/1.1 persists by default; HTTP/1.0 only when the client asks.
    return minorVersion >= 1 || connection.find("keep-alive") != std::string::npos;
}

} // namespace backend
