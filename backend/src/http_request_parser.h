#pragma once

#include "http_request.h"

#include <cstddef>
#include <functional>
#include <string>

namespace backend {

// Reads one HTTP/1.x request at a time from the bytes a connection has received so far, within fixed bounds: the
// request line, each header line, the number and the total size of the headers, and a body limit that the caller
// decides from the request's method, path and headers before a byte of the body is kept.
class HttpRequestParser {
public:
    struct Limits {
        std::size_t requestLine = 8192;
        std::size_t headerLine = 8192; // an access token must fit in one
        std::size_t headerCount = 100;
        std::size_t headerBytes = 32 * 1024; // the request line and all headers
    };
    using BodyLimit = std::function<std::size_t(const HttpRequest &)>;

    enum class Progress {
        incomplete, // more bytes are needed
        complete, // take() gives the request
        failed // answer failureStatus() and close the connection
    };

    HttpRequestParser(Limits limits, BodyLimit bodyLimit);

    // Looks at `buffer` (the bytes received and not yet consumed); on completion the request's bytes are removed
    // from its front, bytes of a following request stay.
    Progress parse(std::string &buffer);
    int failureStatus() const { return _failureStatus; }
    // True once after the headers when the client waits for "100 Continue" before it sends the body.
    bool takeContinueRequest();
    // The complete request; the parser is then ready for the next one.
    HttpRequest take();
    // True while nothing of a request has arrived.
    bool idle(const std::string &buffer) const { return buffer.empty() && !_headersDone; }

private:
    Progress fail(int status);
    Progress parseHead(std::string &buffer, std::size_t headEnd, std::size_t bodyStart);
    Progress parseChunked(std::string &buffer);

    Limits _limits;
    BodyLimit _bodyLimit;
    HttpRequest _request;
    bool _headersDone = false;
    bool _chunked = false;
    bool _wantsContinue = false;
    std::size_t _contentLength = 0;
    std::size_t _maxBody = 0;
    std::size_t _scanned = 0; // bytes of the buffer already searched for the end of the headers
    int _failureStatus = 0;
};

} // namespace backend
