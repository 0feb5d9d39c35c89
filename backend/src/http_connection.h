#pragma once

#include "body_budget.h"
#include "connection_slots.h"
#include "http_request.h"
#include "http_response.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace backend {

class HttpServer;

// One client connection of HttpServer, on a strand of its own: it reads one request at a time with Beast's parser
// (the head first, then the body within the route's limit, once the body budget has room for it), hands it to a
// worker lane and writes the answer, in the order the requests came. A head must arrive whole within the read time
// from its first byte, however it trickles; a connection waits for its next request for the idle time; the client
// must take an answer within the write time and some of its bytes within the write stall time. A request that was
// refused, or whose connection lost its slot, is answered (503 when the server is busy) and the connection closes.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    HttpConnection(HttpServer &server, boost::asio::ip::tcp::socket socket);
    ~HttpConnection();
    HttpConnection(const HttpConnection &) = delete;
    HttpConnection &operator=(const HttpConnection &) = delete;

    // Serves the connection in the slot it was given.
    void start(std::uint64_t slot);
    // Answers 503 and closes: there was no slot for it.
    void refuseBusy();
    // What ends the connection when a newer one takes its slot (callable from any thread).
    ConnectionSlots::Evict evicter();

private:
    using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;
    using Clock = std::chrono::steady_clock;

    enum class Phase {
        waiting, // for the first byte of the next request
        reading,
        holding, // the head is in; its body waits for room in the body budget
        serving, // a worker lane has the request
        writing,
        lingering // the answer is out; what the client still sends is dropped until it closes
    };
    struct Outgoing;

    void awaitRequest();
    void readHead();
    void headArrived();
    // The status a head that Beast parsed is refused with, or 0.
    int headFault() const;
    // Reads the body once it has room: now, or when the budget gives it.
    void claimRoom(std::size_t bytes);
    void roomCame(BodyBudget::Claim claim);
    void endHold();
    void readBodyWithRoom();
    void readBody();
    void dispatch();
    void write(std::shared_ptr<Outgoing> outgoing);
    void writeSome(std::shared_ptr<Outgoing> outgoing);
    void refuse(int status);
    void evicted();
    void linger();
    void drain();
    void close();
    // A read or write ended: false, with the connection refused or closed, when it failed, the connection closed,
    // lost its slot or its deadline passed.
    bool proceed(const boost::system::error_code &error);
    void setDeadline(std::chrono::milliseconds from);

    HttpServer &_server;
    boost::asio::ip::tcp::socket _socket;
    boost::asio::steady_timer _deadline;
    boost::beast::flat_buffer _buffer;
    std::optional<Parser> _parser;
    std::string _head; // the bytes of the head that the parser took so far
    HttpRequest _request;
    std::size_t _bodyLimit = 0;
    std::optional<BodyBudget::Claim> _room; // the body's room in the budget; none yet for a chunked body
    std::uint64_t _wait = 0; // the budget's number for the wait for room
    std::uint64_t _dropBody = 0; // what a refused request's body still has to come
    Clock::time_point _writeEnd;
    std::uint64_t _slot = 0;
    std::size_t _served = 0;
    Phase _phase = Phase::waiting;
    bool _late = false; // the deadline passed
    bool _evicted = false; // the slot went to a newer connection while a read was under way
    bool _closed = false;
};

} // namespace backend
