/*
 * Turns the bytes a connection has collected into one request at a time, resuming on each parse()
 * call as more arrive. parse() finds the end of the head and gives it to parseHead(), which checks
 * the lines, settles how the body is delimited and how large it may be, drops the head from the
 * buffer and calls parse() again for the body. A body of known length is cut off once it is whole;
 * a chunked one goes through parseChunked(). After complete, take() must run before the next
 * parse(); a failure is permanent.
 */
#include "http_request_parser.h"

#include "text_util.h"
#include "url_encoding.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace backend {

namespace {

bool isToken(const std::string &text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string::npos;
    });
}

std::string trimmedValue(const std::string &text)
{
    const auto start = text.find_first_not_of(" \t");
    if (start == std::string::npos) {
        return {};
    }
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// The length a chunk-size line announces, or npos when it is no hexadecimal number.
std::size_t chunkSize(const std::string &line)
{
    const std::string digits = trimmedValue(line.substr(0, line.find(';')));
    // Fifteen hexadecimal digits are 60 bits, so std::stoull cannot overflow and no accepted size
    // equals npos.
    if (digits.empty() || digits.size() > 15
        || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isxdigit(c); })) {
        return std::string::npos;
    }
    return static_cast<std::size_t>(std::stoull(digits, nullptr, 16));
}

} // namespace

HttpRequestParser::HttpRequestParser(Limits limits, BodyLimit bodyLimit)
    : _limits(limits), _bodyLimit(std::move(bodyLimit))
{}

HttpRequestParser::Progress HttpRequestParser::fail(int status)
{
    _failureStatus = status;
    return Progress::failed;
}

bool HttpRequestParser::takeContinueRequest()
{
    // Reading the flag clears it, so the caller sends the interim answer at most once per request.
    const bool wanted = _wantsContinue;
    _wantsContinue = false;
    return wanted;
}

HttpRequestParser::Progress HttpRequestParser::parse(std::string &buffer)
{
    if (_failureStatus != 0) {
        return Progress::failed;
    }
    if (!_headersDone) {
        // Empty lines before a request are allowed (some clients send one after a body).
        std::size_t blank = 0;
        while (blank < buffer.size() && (buffer[blank] == '\r' || buffer[blank] == '\n')) {
            ++blank;
        }
        if (blank > 0) {
            buffer.erase(0, blank);
            // The erased bytes shifted the buffer, so the earlier search position no longer fits.
            _scanned = 0;
        }
        const std::size_t lineEnd = buffer.find('\n');
        // An unfinished line counts with all its bytes so far, so an overlong target is refused
        // without waiting for its end.
        if ((lineEnd == std::string::npos ? buffer.size() : lineEnd) > _limits.requestLine) {
            return fail(414);
        }
        for (std::size_t i = _scanned; i < buffer.size(); ++i) {
            if (buffer[i] != '\n') {
                continue;
            }
            // The head ends at a line feed followed by an empty line, with or without a carriage
            // return. In "GET / HTTP/1.1\r\nA: b\r\n\r\n" the match is at i = 21 and the body
            // starts at 24.
            if (i + 1 < buffer.size() && buffer[i + 1] == '\n') {
                return parseHead(buffer, i, i + 2);
            }
            if (i + 2 < buffer.size() && buffer[i + 1] == '\r' && buffer[i + 2] == '\n') {
                return parseHead(buffer, i, i + 3);
            }
        }
        // The end mark takes up to three bytes, so the last two may be the start of one that is
        // still arriving. With 10 bytes received the next search begins at 8.
        _scanned = buffer.size() > 2 ? buffer.size() - 2 : 0;
        if (buffer.size() > _limits.headerBytes) {
            return fail(431);
        }
        return Progress::incomplete;
    }
    if (_chunked) {
        return parseChunked(buffer);
    }
    // Without a Content-Length the length is 0, so such a request completes at once with an empty
    // body.
    if (buffer.size() < _contentLength) {
        return Progress::incomplete;
    }
    _request.body = buffer.substr(0, _contentLength);
    buffer.erase(0, _contentLength);
    return Progress::complete;
}

HttpRequestParser::Progress HttpRequestParser::parseHead(std::string &buffer, std::size_t headEnd,
                                                         std::size_t bodyStart)
{
    // A head that arrives whole in one read never reaches the size check in parse(), so it is
    // measured here.
    if (bodyStart > _limits.headerBytes) {
        return fail(431);
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    // headEnd is the line feed of the last header line, so each find() succeeds and the empty line
    // after it is left out.
    while (start <= headEnd) {
        const std::size_t end = buffer.find('\n', start);
        std::string line = buffer.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    const std::string &requestLine = lines.front();
    const std::size_t firstSpace = requestLine.find(' ');
    const std::size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    if (firstSpace == std::string::npos || secondSpace == std::string::npos
        || requestLine.find(' ', secondSpace + 1) != std::string::npos) {
        return fail(400);
    }
    _request = HttpRequest();
    _request.method = requestLine.substr(0, firstSpace);
    _request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::string version = requestLine.substr(secondSpace + 1);
    if (!isToken(_request.method) || _request.target.empty() || _request.target.front() != '/'
        || (version != "HTTP/1.1" && version != "HTTP/1.0")) {
        return fail(400);
    }
    _request.minorVersion = version.back() - '0';
    // The first line is the request line and does not count as a header.
    if (lines.size() - 1 > _limits.headerCount) {
        return fail(431);
    }
    std::optional<std::size_t> contentLength;
    std::string transferEncoding;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        if (line.size() > _limits.headerLine) {
            return fail(431);
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || !isToken(line.substr(0, colon))) {
            return fail(400);
        }
        std::string name = line.substr(0, colon);
        std::string value = trimmedValue(line.substr(colon + 1));
        const std::string lowered = lowerText(name);
        if (lowered == "content-length") {
            if (value.empty() || value.size() > 15
                || !std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); })) {
                return fail(400);
            }
            const auto length = static_cast<std::size_t>(std::stoull(value));
            // Repeated lengths are compared as numbers: "5" and "05" agree, "5" and "6" are
            // refused.
            if (contentLength && *contentLength != length) {
                return fail(400);
            }
            contentLength = length;
        } else if (lowered == "transfer-encoding") {
            transferEncoding = lowerText(value);
        }
        _request.headers.emplace_back(std::move(name), std::move(value));
    }
    if (!transferEncoding.empty()) {
        if (transferEncoding != "chunked") {
            return fail(501);
        }
        // A length and chunked coding together could put the end of the body in two places, and
        // the next request would be read from the wrong one.
        if (contentLength) {
            return fail(400);
        }
        _chunked = true;
    }
    _contentLength = contentLength.value_or(0);
    _request.path =
        percentDecode(std::string_view(_request.target).substr(0, _request.target.find_first_of("?#")), false);
    // The limit is asked for only now because the callback may look at method, path and headers.
    // Without a callback it is 0, which refuses any body that is not empty.
    _maxBody = _bodyLimit ? _bodyLimit(_request) : 0;
    // A chunked body has length 0 here; parseChunked() holds it to the limit as its sizes come in.
    if (_contentLength > _maxBody) {
        return fail(413);
    }
    _wantsContinue = (_chunked || _contentLength > 0) && lowerText(_request.header("expect")) == "100-continue";
    buffer.erase(0, bodyStart);
    // Set before the call below, so that parse() goes on to the body instead of searching for
    // another head.
    _headersDone = true;
    return parse(buffer);
}

HttpRequestParser::Progress HttpRequestParser::parseChunked(std::string &buffer)
{
    // Checks that the whole body has arrived before copying any of it; the encoded form may not be much larger
    // than the body limit allows.
    if (buffer.size() > 2 * _maxBody + 64 * 1024) {
        return fail(413);
    }
    // Nothing is kept between calls: until the body is whole, each call walks the chunks again
    // from the front of the buffer, which stays untouched.
    std::vector<std::pair<std::size_t, std::size_t>> chunks; // offset, size
    std::size_t total = 0;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t lineEnd = buffer.find('\n', pos);
        if (lineEnd == std::string::npos) {
            return buffer.size() - pos > 1024 ? fail(400) : Progress::incomplete;
        }
        const std::size_t size = chunkSize(buffer.substr(pos, lineEnd - pos));
        if (size == std::string::npos) {
            return fail(400);
        }
        pos = lineEnd + 1;
        if (size == 0) {
            break;
        }
        total += size;
        // Judged by the announced size, so a chunk that is too large is refused before its data
        // arrives. It also keeps the sum in the next check small.
        if (total > _maxBody) {
            return fail(413);
        }
        // The extra byte is the first one of the line end after the data, which is read below.
        if (buffer.size() < pos + size + 1) {
            return Progress::incomplete;
        }
        chunks.emplace_back(pos, size);
        pos += size;
        if (buffer[pos] == '\r') {
            if (buffer.size() < pos + 2) {
                return Progress::incomplete;
            }
            ++pos;
        }
        if (buffer[pos] != '\n') {
            return fail(400);
        }
        ++pos;
    }
    // Trailer lines, which are not kept, up to an empty line.
    for (;;) {
        const std::size_t lineEnd = buffer.find('\n', pos);
        if (lineEnd == std::string::npos) {
            return buffer.size() - pos > 8192 ? fail(431) : Progress::incomplete;
        }
        // An empty line is a lone line feed or a carriage return and line feed. It ends the body
        // even when there were no trailers.
        const bool empty = lineEnd == pos || (lineEnd == pos + 1 && buffer[pos] == '\r');
        pos = lineEnd + 1;
        if (empty) {
            break;
        }
    }
    _request.body.reserve(total);
    for (const auto &[offset, size] : chunks) {
        _request.body.append(buffer, offset, size);
    }
    buffer.erase(0, pos);
    return Progress::complete;
}

HttpRequest HttpRequestParser::take()
{
    // Everything that belongs to one request is reset; a leftover _scanned would make the search
    // skip the start of the next head. _failureStatus stays, so a failed parser keeps failing.
    HttpRequest request = std::move(_request);
    _request = HttpRequest();
    _headersDone = false;
    _chunked = false;
    _wantsContinue = false;
    _contentLength = 0;
    _maxBody = 0;
    _scanned = 0;
    return request;
}

} // namespace backend
