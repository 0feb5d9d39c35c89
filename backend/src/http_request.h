#pragma once

#include <string>
#include <utility>
#include <vector>

namespace backend {

// One request as it came off the connection.
struct HttpRequest {
    std::string method;
    std::string target; // as sent: path and query, percent-encoded
    std::string path; // the target's path, percent-decoded ('+' stays)
    int minorVersion = 1; // HTTP/1.x
    std::vector<std::pair<std::string, std::string>> headers; // names as sent, in their order
    std::string body;
    std::string clientAddress; // the peer's IP address

    // The first value of a header (the name in any case), or "".
    std::string header(const std::string &name) const;
    // Whether the connection may serve another request after this one.
    bool keepAlive() const;
};

} // namespace backend
