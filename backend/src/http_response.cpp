/*
 * Builds the Beast response for a handler's reply, and the JSON replies for plain statuses and
 * refused requests. makeResponse() first cuts the body down when a GET asks for a byte range, then
 * settles the status, copies the headers and adds type, length and connection fields. The range
 * step works on the reply itself, so its status, Content-Range and shortened body take the same
 * path as any other answer.
 */
#include "http_response.h"

#include "text_util.h"

#include <boost/beast/http/field.hpp>
#include <boost/beast/http/status.hpp>

#include <algorithm>
#include <optional>

namespace backend {

namespace http = boost::beast::http;

namespace {

// A header text without line breaks or other control characters, so that no value can start a header of its own.
std::string headerSafe(const std::string &text)
{
    // Each control character except tab becomes one space: "a\r\nB: c" turns into "a", two spaces
    // and "B: c", still one value.
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        out += static_cast<unsigned char>(c) < 0x20 && c != '\t' ? ' ' : c;
    }
    return out;
}

std::optional<std::size_t> rangeNumber(const std::string &text)
{
    // Eighteen digits stay below 10^18, which fits 64 bits, so std::stoull cannot throw.
    if (text.empty() || text.size() > 18
        || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(std::stoull(text));
}

void notSatisfiable(HttpReply &reply, std::size_t length)
{
    reply.status = 416;
    reply.headers["Content-Range"] = "bytes */" + std::to_string(length);
    reply.body.clear();
    // With body and type both empty, makeResponse() sends a length of 0 and no Content-Type.
    reply.contentType.clear();
}

// "bytes=first-last", "bytes=first-" or "bytes=-suffix". Several ranges are refused: building them costs the
// answer's size once per range. A range that does not parse is ignored and the whole body is sent.
void applyByteRange(const std::string &header, HttpReply &reply)
{
    // The caller has checked that the header starts with "bytes=", the six characters skipped
    // here.
    const std::string ranges = trimmedText(header.substr(6));
    const std::size_t length = reply.body.size();
    if (ranges.find(',') != std::string::npos) {
        notSatisfiable(reply, length);
        return;
    }
    const std::size_t dash = ranges.find('-');
    if (dash == std::string::npos) {
        return;
    }
    const auto first = rangeNumber(trimmedText(ranges.substr(0, dash)));
    const auto last = rangeNumber(trimmedText(ranges.substr(dash + 1)));
    std::size_t from = 0;
    std::size_t to = 0;
    if (!first && last) {
        // An empty body has no last byte, and length - 1 would wrap around.
        if (*last == 0 || length == 0) {
            notSatisfiable(reply, length);
            return;
        }
        // The last *last bytes: of 100, "-30" gives 70 to 99, and "-200" gives the whole body,
        // still as a 206.
        from = length > *last ? length - *last : 0;
        to = length - 1;
    } else if (first) {
        if (last && *last < *first) {
            return;
        }
        // This also catches an empty body, so length - 1 below cannot wrap.
        if (*first >= length) {
            notSatisfiable(reply, length);
            return;
        }
        from = *first;
        // An end past the body is cut to its last byte: "90-500" of 100 bytes gives 90 to 99, ten
        // bytes.
        to = last ? std::min(*last, length - 1) : length - 1;
    } else {
        return;
    }
    reply.status = 206;
    reply.headers["Content-Range"] =
        "bytes " + std::to_string(from) + "-" + std::to_string(to) + "/" + std::to_string(length);
    reply.body = reply.body.substr(from, to - from + 1);
}

} // namespace

HttpResponse makeResponse(const HttpRequest &request, HttpReply reply, bool keepAlive)
{
    if (request.method == "GET" && reply.status == 200) {
        const std::string range = request.header("range");
        if (lowerText(range).rfind("bytes=", 0) == 0) {
            applyByteRange(range, reply);
        }
    }
    // Beast throws on a status above 999, so a handler's number outside 100 to 999 goes out as
    // 500.
    const int status = reply.status >= 100 && reply.status <= 999 ? reply.status : 500;
    HttpResponse response;
    response.version(11);
    response.result(static_cast<unsigned>(status));
    // Beast has no reason text for a number it does not know, so one is chosen by range; 299 gets
    // "OK".
    if (response.result() == http::status::unknown) {
        response.reason(status < 300   ? "OK"
                        : status < 400 ? "Redirect"
                        : status < 500 ? "Client Error"
                                       : "Server Error");
    }
    for (const auto &[name, value] : reply.headers) {
        response.insert(headerSafe(name), headerSafe(value));
    }
    // HTTP gives 1xx, 204 and 304 answers no body, so a body in the reply is dropped here.
    const bool bodyAllowed = status >= 200 && status != 204 && status != 304;
    if (bodyAllowed) {
        if (!reply.body.empty() || !reply.contentType.empty()) {
            response.set(http::field::content_type,
                         headerSafe(reply.contentType.empty() ? "application/octet-stream" : reply.contentType));
        }
        // Taken before the body is moved away. A HEAD answer keeps this length but sends no body.
        response.content_length(reply.body.size());
        if (request.method != "HEAD") {
            response.body() = std::move(reply.body);
        }
    }
    if (!keepAlive) {
        response.set(http::field::connection, "close");
    } else if (request.minorVersion == 0) {
        // An HTTP/1.0 client expects the connection to close unless it is told otherwise.
        response.set(http::field::connection, "keep-alive");
    }
    return response;
}

HttpReply statusReply(int status, const std::string &message)
{
    HttpReply reply = HttpReply::json(status, Json{{"message", message}});
    if (status == 503) {
        reply.headers["Retry-After"] = "1";
    }
    return reply;
}

HttpReply refusalReply(int status)
{
    const char *message = status == 413   ? "The request body is too large"
                          : status == 414 ? "The request target is too long"
                          : status == 431 ? "The request headers are too large or too many"
                          : status == 408 ? "The request did not arrive in time"
                          : status == 501 ? "This transfer coding is not supported"
                          : status == 503 ? "The server is busy; try again in a moment"
                                          : "The request is not valid HTTP";
    return statusReply(status, message);
}

} // namespace backend
