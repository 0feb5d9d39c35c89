#include "http_connection.h"

#include "http_server.h"
#include "url_encoding.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/serializer.hpp>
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
// What a lingering connection reads at a time: it keeps no more than this of what it drops.
constexpr std::size_t kDrainSize = 4096;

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

// The origin form ("/path?query") of a request target; an absolute form ("http://host:port/path?query") names its
// path the same way. Nothing for any other form.
std::optional<std::string> originForm(beast::string_view target)
{
    if (!target.empty() && target.front() == '/') {
        return std::string(target);
    }
    for (const beast::string_view scheme : {beast::string_view("http://"), beast::string_view("https://")}) {
        if (target.size() > scheme.size() && beast::iequals(target.substr(0, scheme.size()), scheme)) {
            const beast::string_view rest = target.substr(scheme.size());
            const std::size_t end = std::min(rest.find_first_of("/?#"), rest.size());
            if (end == 0) {
                return std::nullopt;
            }
            const beast::string_view origin = rest.substr(end);
            return origin.empty() || origin.front() != '/' ? "/" + std::string(origin) : std::string(origin);
        }
    }
    return std::nullopt;
}

} // namespace

// An answer on its way, with Beast's serializer, which writes it a piece at a time.
struct HttpConnection::Outgoing {
    Outgoing(HttpResponse answer, bool keep) : response(std::move(answer)), keepAlive(keep) {}

    HttpResponse response;
    http::response_serializer<http::string_body> serializer{response};
    bool keepAlive;
};

HttpConnection::HttpConnection(HttpServer &server, net::ip::tcp::socket socket)
    : _server(server), _socket(std::move(socket)), _deadline(_socket.get_executor()),
      _buffer(server.limits().head.headerBytes + kBufferSlack)
{}

HttpConnection::~HttpConnection()
{
    endHold();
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
            net::post(self->_socket.get_executor(), [self] { self->evicted(); });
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
    _room.reset();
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
    if (!originForm(target)) {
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
    _request.target = *originForm(head.target());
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
    _bodyLimit = limit;
    const HttpServer::Routes &routes = _server.routes();
    const bool budgeted = !routes.bodyBudgeted || routes.bodyBudgeted(_request);
    if (budgeted && length && *length > 0) {
        claimRoom(static_cast<std::size_t>(*length));
        return;
    }
    // A chunked body claims its room once it is more than what claims nothing.
    if (!budgeted || !_parser->chunked()) {
        _room.emplace(BodyBudget::Claim::none());
    }
    readBodyWithRoom();
}

void HttpConnection::claimRoom(std::size_t bytes)
{
    BodyBudget &budget = _server.bodyBudget();
    if (std::optional<BodyBudget::Claim> claim = budget.tryClaim(bytes)) {
        _room.emplace(std::move(*claim));
        readBodyWithRoom();
        return;
    }
    // The wait keeps the connection, which has nothing else under way meanwhile.
    _wait = budget.await(bytes, [self = shared_from_this()](BodyBudget::Claim claim) {
        net::post(self->_socket.get_executor(),
                  [self, claim = std::move(claim)]() mutable { self->roomCame(std::move(claim)); });
    });
    if (_wait == 0) {
        refuse(503);
        return;
    }
    // Nothing of the body is read meanwhile; the client's bytes wait in its socket.
    _phase = Phase::holding;
    setDeadline(budget.limits().wait);
}

void HttpConnection::roomCame(BodyBudget::Claim claim)
{
    if (_closed || _phase != Phase::holding) {
        return; // the wait ended first: the room goes back
    }
    _wait = 0;
    _room.emplace(std::move(claim));
    _phase = Phase::reading;
    setDeadline(_server.limits().readTime);
    readBodyWithRoom();
}

void HttpConnection::endHold()
{
    if (_wait != 0) {
        _server.bodyBudget().cancel(_wait);
        _wait = 0;
    }
}

void HttpConnection::readBodyWithRoom()
{
    const auto &head = _parser->get();
    const auto length = _parser->content_length();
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
    const auto done = [self = shared_from_this()](const ErrorCode &error, std::size_t) {
        if (parseFailure(error) && !self->_late && !self->_closed && !self->_evicted) {
            self->refuse(refusalStatus(error));
        } else if (self->proceed(error)) {
            if (!self->_room && self->_parser->get().body().size() > self->_server.bodyBudget().limits().freeBytes) {
                self->claimRoom(self->_bodyLimit);
            } else {
                self->readBody();
            }
        }
    };
    if (_room) {
        http::async_read(_socket, _buffer, *_parser, done);
    } else {
        // What the body holds so far is looked at after each read.
        http::async_read_some(_socket, _buffer, *_parser, done);
    }
}

void HttpConnection::dispatch()
{
    _phase = Phase::serving;
    _deadline.cancel();
    _server.connectionSlots().serving(_slot);
    _request.body = std::move(_parser->release().body());
    ErrorCode unknownPeer;
    const net::ip::tcp::endpoint peer = _socket.remote_endpoint(unknownPeer);
    _request.clientAddress = unknownPeer ? std::string() : peer.address().to_string();
    const bool keepAlive = _request.keepAlive() && _served + 1 < _server.limits().requestsPerConnection;
    const auto request = std::make_shared<HttpRequest>(std::move(_request));
    _request = HttpRequest();
    // The body's room is held until its request has been handled.
    auto room = std::make_shared<std::optional<BodyBudget::Claim>>();
    if (_room) {
        room->emplace(std::move(*_room));
        _room.reset();
    }
    const HttpServer::Routes &routes = _server.routes();
    const HttpServer::Lane lane = routes.lane ? routes.lane(*request) : HttpServer::Lane::quick;
    const std::string client = routes.client ? routes.client(*request) : std::string();
    const auto strand = _socket.get_executor();
    const bool posted = _server.run(lane, client, [self = shared_from_this(), strand, request, room, keepAlive] {
        HttpReply reply;
        try {
            reply = self->_server.routes().handle(*request);
        } catch (...) {
            reply = statusReply(500, "internal error");
        }
        room->reset();
        auto outgoing = std::make_shared<Outgoing>(makeResponse(*request, std::move(reply), keepAlive), keepAlive);
        net::post(strand, [self, outgoing] { self->write(outgoing); });
    });
    if (!posted) {
        write(std::make_shared<Outgoing>(makeResponse(*request, refusalReply(503), keepAlive), keepAlive));
    }
}

void HttpConnection::write(std::shared_ptr<Outgoing> outgoing)
{
    if (_closed) {
        return;
    }
    _phase = Phase::writing;
    _writeEnd = Clock::now() + _server.limits().writeTime;
    writeSome(std::move(outgoing));
}

void HttpConnection::writeSome(std::shared_ptr<Outgoing> outgoing)
{
    // A client that takes nothing of its answer for the stall time is let go, and so is one that takes it too slowly.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(_writeEnd - Clock::now());
    setDeadline(std::clamp(left, std::chrono::milliseconds(1), _server.limits().writeStall));
    http::async_write_some(_socket, outgoing->serializer,
                           [self = shared_from_this(), outgoing](const ErrorCode &error, std::size_t) {
                               if (!self->proceed(error)) {
                                   return;
                               }
                               if (!outgoing->serializer.is_done()) {
                                   self->writeSome(outgoing);
                                   return;
                               }
                               ++self->_served;
                               // A connection that lost its slot ends with this answer.
                               if (!outgoing->keepAlive || self->_slot == 0) {
                                   self->linger();
                                   return;
                               }
                               self->_server.connectionSlots().waiting(self->_slot);
                               self->awaitRequest();
                           });
}

void HttpConnection::refuse(int status)
{
    endHold();
    _room.reset();
    // A client that is still sending a body of an acceptable length would not read its answer before it has sent
    // it all: that much more is read and dropped before the connection's end is sent.
    _dropBody = 0;
    if (_parser && _parser->is_header_done() && !_parser->is_done() && _parser->content_length()
        && *_parser->content_length() <= _bodyLimit) {
        _dropBody = *_parser->content_length_remaining();
    }
    write(std::make_shared<Outgoing>(makeResponse(HttpRequest(), refusalReply(status), false), false));
}

void HttpConnection::evicted()
{
    _slot = 0; // the newer connection has it
    if (_closed) {
        return;
    }
    switch (_phase) {
    case Phase::waiting:
    case Phase::reading:
        // The read under way ends, and its request is answered that the server is busy.
        _evicted = true;
        {
            ErrorCode ignored;
            _socket.cancel(ignored);
        }
        break;
    case Phase::holding:
        refuse(503);
        break;
    case Phase::serving:
    case Phase::writing:
    case Phase::lingering:
        break; // its answer is on its way, and the connection ends after it
    }
}

void HttpConnection::linger()
{
    _phase = Phase::lingering;
    _dropBody -= std::min<std::uint64_t>(_dropBody, _buffer.size());
    if (_dropBody == 0) {
        ErrorCode ignored;
        _socket.shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    }
    _buffer.consume(_buffer.size());
    _buffer.shrink_to_fit();
    _parser.reset();
    setDeadline(kLingerTime);
    drain();
}

void HttpConnection::drain()
{
    _socket.async_read_some(_buffer.prepare(kDrainSize),
                            [self = shared_from_this()](const ErrorCode &error, std::size_t bytes) {
                                if (self->proceed(error)) {
                                    if (self->_dropBody > 0) {
                                        self->_dropBody -= std::min<std::uint64_t>(self->_dropBody, bytes);
                                        if (self->_dropBody == 0) {
                                            ErrorCode ignored;
                                            self->_socket.shutdown(net::ip::tcp::socket::shutdown_send, ignored);
                                        }
                                    }
                                    self->drain();
                                }
                            });
}

bool HttpConnection::proceed(const ErrorCode &error)
{
    if (_closed) {
        return false;
    }
    if (_evicted) {
        _evicted = false;
        refuse(503);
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
        if (self->_phase == Phase::holding) {
            // No room came for the body in time.
            self->refuse(503);
            return;
        }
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
    endHold();
    _room.reset();
    ErrorCode ignored;
    _socket.shutdown(net::ip::tcp::socket::shutdown_both, ignored);
    _socket.close(ignored);
    if (_slot != 0) {
        _server.connectionSlots().release(_slot);
        _slot = 0;
    }
}

} // namespace backend
