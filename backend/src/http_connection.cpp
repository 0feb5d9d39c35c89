#include "http_connection.h"

#include "http_server.h"
#include "url_encoding.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include <algorithm>
#include <limits>

namespace backend {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using ErrorCode = boost::system::error_code;

namespace {

constexpr std::size_t kReadSize = 16 * 1024;
// What the read buffer may hold beyond a whole head: a read's worth of a body, or of the requests behind one. What
// the parser has to see at once (a head, a chunk-size line, the trailer) can never be larger.
constexpr std::size_t kBufferSlack = 64 * 1024 + kReadSize;
// After an answer that ends the connection, what the client still sends is read and dropped for this long, so that
// closing with unread bytes cannot reset the connection before the client has the answer.
constexpr std::chrono::milliseconds kLingerTime{2000};

bool parseFailure(const ErrorCode &error)
{
    return error.category() == http::make_error_code(http::error::need_more).category()
           && error != http::error::end_of_stream && error != http::error::partial_message;
}

int refusalStatus(const ErrorCode &error)
{
    if (error == http::error::header_limit || error == http::error::buffer_overflow) {
        return 431;
    }
    if (error == http::error::body_limit) {
        return 413;
    }
    return 400;
}

bool plainLength(beast::string_view text)
{
    return !text.empty() && text.size() <= 15
           && std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

} // namespace

HttpConnection::HttpConnection(HttpServer &server, net::ip::tcp::socket socket)
    : _server(server), _socket(std::move(socket)), _deadline(_socket.get_executor()),
      _buffer(server.limits().head.headerBytes + kBufferSlack)
{}

HttpConnection::~HttpConnection()
{
    if (_slot != 0) {
        _server.connectionSlots().release(_slot);
    }
}

void HttpConnection::start(std::uint64_t slot)
{
    _slot = slot;
    net::dispatch(_socket.get_executor(), [self = shared_from_this()] {
        ErrorCode ignored;
        self->_socket.set_option(net::ip::tcp::no_delay(true), ignored);
        self->awaitRequest();
    });
}

void HttpConnection::refuseBusy()
{
    net::dispatch(_socket.get_executor(), [self = shared_from_this()] { self->refuse(503); });
}

ConnectionSlots::Evict HttpConnection::evicter()
{
    return [weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            net::post(self->_socket.get_executor(), [self] { self->close(); });
        }
    };
}

void HttpConnection::awaitRequest()
{
    _parser.emplace();
    _parser->header_limit(static_cast<std::uint32_t>(_server.limits().head.headerBytes));
    // The route's limit is known once the head is in; until then nothing of a body is read.
    _parser->body_limit(std::numeric_limits<std::uint64_t>::max());
    _head.clear();
    _phase = Phase::waiting;
    setDeadline(_server.limits().idleTime);
    readHead();
}

void HttpConnection::readHead()
{
    if (_buffer.size() > 0) {
        if (_phase == Phase::waiting) {
            // The whole head (and the body after it) must arrive within the read time from its first byte.
            _phase = Phase::reading;
            setDeadline(_server.limits().readTime);
        }
        ErrorCode error;
        const std::size_t used = _parser->put(_buffer.data(), error);
        _head.append(static_cast<const char *>(_buffer.data().data()), used);
        _buffer.consume(used);
        if (error && error != http::error::need_more) {
            refuse(refusalStatus(error));
            return;
        }
        if (_parser->is_header_done()) {
            headArrived();
            return;
        }
    }
    const std::size_t room = std::min(kReadSize, _buffer.max_size() - _buffer.size());
    if (room == 0) {
        refuse(431);
        return;
    }
    _socket.async_read_some(_buffer.prepare(room),
                            [self = shared_from_this()](const ErrorCode &error, std::size_t bytes) {
                                if (self->proceed(error)) {
                                    self->_buffer.commit(bytes);
                                    self->readHead();
                                }
                            });
}

int HttpConnection::headFault() const
{
    const HttpServer::HeadLimits &limits = _server.limits().head;
    const auto &head = _parser->get();
    const beast::string_view target = head.target();
    if (target.empty() || target.front() != '/') {
        return 400;
    }
    if (target.size() > limits.target) {
        return 414;
    }
    // A line that starts with a space or a tab continues the header before it (obsolete folding): what such a header
    // says depends on who unfolds it, so it is refused.
    for (std::size_t i = 0; i + 1 < _head.size(); ++i) {
        if (_head[i] == '\n' && (_head[i + 1] == ' ' || _head[i + 1] == '\t')) {
            return 400;
        }
    }
    std::size_t count = 0;
    bool length = false;
    bool coded = false;
    for (const auto &field : head) {
        if (++count > limits.headerCount || field.name_string().size() + 2 + field.value().size() > limits.headerLine) {
            return 431;
        }
        // One plain number: no sign, no list of lengths.
        if (field.name() == http::field::content_length) {
            if (!plainLength(field.value())) {
                return 400;
            }
            length = true;
        }
        // Chunks are the one coding read; any other (or one before the chunks) would leave the body's end unknown.
        if (field.name() == http::field::transfer_encoding) {
            if (!beast::iequals(field.value(), "chunked")) {
                return 501;
            }
            coded = true;
        }
    }
    return length && coded ? 400 : 0;
}

void HttpConnection::headArrived()
{
    if (const int fault = headFault(); fault != 0) {
        refuse(fault);
        return;
    }
    const auto &head = _parser->get();
    _request = HttpRequest();
    _request.method = std::string(head.method_string());
    _request.target = std::string(head.target());
    _request.minorVersion = static_cast<int>(head.version() % 10);
    for (const auto &field : head) {
        _request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    }
    _request.path =
        percentDecode(std::string_view(_request.target).substr(0, _request.target.find_first_of("?#")), false);
    const std::size_t limit = _server.routes().bodyLimit ? _server.routes().bodyLimit(_request) : 0;
    const auto length = _parser->content_length();
    if (length && *length > limit) {
        refuse(413);
        return;
    }
    _parser->body_limit(limit);
    const bool body = _parser->chunked() || (length && *length > 0);
    if (body && beast::iequals(head[http::field::expect], "100-continue")) {
        static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        net::async_write(_socket, net::buffer(kContinue),
                         [self = shared_from_this()](const ErrorCode &error, std::size_t) {
                             if (self->proceed(error)) {
                                 self->readBody();
                             }
                         });
        return;
    }
    readBody();
}

void HttpConnection::readBody()
{
    if (_parser->is_done()) {
        dispatch();
        return;
    }
    http::async_read(_socket, _buffer, *_parser, [self = shared_from_this()](const ErrorCode &error, std::size_t) {
        if (parseFailure(error) && !self->_late && !self->_closed) {
            self->refuse(refusalStatus(error));
        } else if (self->proceed(error)) {
            self->dispatch();
        }
    });
}

void HttpConnection::dispatch()
{
    _phase = Phase::serving;
    _deadline.cancel();
    _server.connectionSlots().serving(_slot);
    _request.body = std::move(_parser->release().body());
    const bool keepAlive = _request.keepAlive() && _served + 1 < _server.limits().requestsPerConnection;
    const auto request = std::make_shared<HttpRequest>(std::move(_request));
    _request = HttpRequest();
    const HttpServer::Routes &routes = _server.routes();
    const HttpServer::Lane lane = routes.lane ? routes.lane(*request) : HttpServer::Lane::quick;
    const auto strand = _socket.get_executor();
    const bool posted = _server.run(lane, [self = shared_from_this(), strand, request, keepAlive] {
        auto response = std::make_shared<HttpResponse>();
        try {
            *response = makeResponse(*request, self->_server.routes().handle(*request), keepAlive);
        } catch (...) {
            *response = makeResponse(*request, statusReply(500, "internal error"), keepAlive);
        }
        net::post(strand, [self, response, keepAlive] { self->write(response, keepAlive); });
    });
    if (!posted) {
        write(std::make_shared<HttpResponse>(makeResponse(*request, refusalReply(503), keepAlive)), keepAlive);
    }
}

void HttpConnection::write(std::shared_ptr<HttpResponse> response, bool keepAlive)
{
    if (_closed) {
        return;
    }
    _phase = Phase::writing;
    setDeadline(_server.limits().writeTime);
    http::async_write(_socket, *response,
                      [self = shared_from_this(), response, keepAlive](const ErrorCode &error, std::size_t) {
                          if (!self->proceed(error)) {
                              return;
                          }
                          ++self->_served;
                          if (!keepAlive) {
                              self->linger();
                              return;
                          }
                          self->_server.connectionSlots().waiting(self->_slot);
                          self->awaitRequest();
                      });
}

void HttpConnection::refuse(int status)
{
    write(std::make_shared<HttpResponse>(makeResponse(HttpRequest(), refusalReply(status), false)), false);
}

void HttpConnection::linger()
{
    _phase = Phase::lingering;
    ErrorCode ignored;
    _socket.shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    _buffer.consume(_buffer.size());
    setDeadline(kLingerTime);
    drain();
}

void HttpConnection::drain()
{
    _socket.async_read_some(_buffer.prepare(kReadSize),
                            [self = shared_from_this()](const ErrorCode &error, std::size_t) {
                                if (self->proceed(error)) {
                                    self->drain();
                                }
                            });
}

bool HttpConnection::proceed(const ErrorCode &error)
{
    if (_closed) {
        return false;
    }
    if (_late) {
        if (_phase == Phase::reading) {
            refuse(408);
        } else {
            close();
        }
        return false;
    }
    if (error) {
        close();
        return false;
    }
    return true;
}

void HttpConnection::setDeadline(std::chrono::milliseconds from)
{
    _late = false;
    _deadline.expires_after(from);
    _deadline.async_wait([weak = weak_from_this()](const ErrorCode &error) {
        const auto self = weak.lock();
        // A wait that ended just as the deadline was moved is no deadline passing.
        if (error || !self || self->_closed || self->_deadline.expiry() > Clock::now()) {
            return;
        }
        self->_late = true;
        ErrorCode ignored;
        self->_socket.cancel(ignored);
    });
}

void HttpConnection::close()
{
    if (_closed) {
        return;
    }
    _closed = true;
    _deadline.cancel();
    ErrorCode ignored;
    _socket.shutdown(net::ip::tcp::socket::shutdown_both, ignored);
    _socket.close(ignored);
    if (_slot != 0) {
        _server.connectionSlots().release(_slot);
        _slot = 0;
    }
}

} // namespace backend
