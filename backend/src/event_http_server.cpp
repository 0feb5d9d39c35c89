/*
 * Moves connections through a cycle of phases: bytes read in serve()'s loop go to the connection's
 * parser, a complete request goes to a worker lane, and the serialized answer comes back through
 * _completions and an eventfd to be written. After that the connection waits for its next request,
 * or lingers and closes. While serving, the connections and their two maps belong to the loop's
 * thread and need no lock; workers hand results back through the mutex-guarded completion list.
 * bind() has to succeed before serve(), and serve() has to return before the object is destroyed.
 */
#include "event_http_server.h"

#include "json_input.h"
#include "text_util.h"
#include "worker_lane.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <thread>

namespace backend {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kLingerTime{2000};
// Serves both as the epoll_wait timeout and as the least time between two deadline scans, so
// deadlines are noticed on a quiet server and a busy one does not scan its connections after every
// batch of events.
constexpr std::chrono::milliseconds kDeadlineCheck{50};

const char *reasonPhrase(int status)
{
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 303:
        return "See Other";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 406:
        return "Not Acceptable";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 413:
        return "Payload Too Large";
    case 414:
        return "URI Too Long";
    case 416:
        return "Range Not Satisfiable";
    case 422:
        return "Unprocessable Entity";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    default:
        // A status without a phrase of its own gets one for its class: 302 gives "Redirect", 418
        // gives "Client Error".
        return status < 300 ? "OK" : status < 400 ? "Redirect" : status < 500 ? "Client Error" : "Server Error";
    }
}

// A header text without line breaks or other control characters, so that no value can start a header of its own.
std::string headerSafe(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // The cast keeps bytes from 0x80 up, such as UTF-8 text, from comparing as negative and
        // being turned into spaces.
        out += static_cast<unsigned char>(c) < 0x20 && c != '\t' ? ' ' : c;
    }
    return out;
}

// Accepts plain digits, so a sign or an inner space gives nullopt. At most 18 digits are allowed,
// which always fit in an unsigned long long, so stoull cannot throw on a huge number.
std::optional<std::size_t> rangeNumber(const std::string &text)
{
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
    reply.contentType.clear();
}

// "bytes=first-last", "bytes=first-" or "bytes=-suffix". Several ranges are refused: building them costs the
// answer's size once per range. A range that does not parse is ignored and the whole body is sent.
void applyByteRange(const std::string &header, HttpReply &reply)
{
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
        if (*last == 0 || length == 0) {
            notSatisfiable(reply, length);
            return;
        }
        // A suffix counts from the end: "bytes=-500" of 2000 bytes gives 1500 to 1999. A suffix
        // longer than the body starts at 0 and sends all of it, still as 206.
        from = length > *last ? length - *last : 0;
        to = length - 1;
    } else if (first) {
        if (last && *last < *first) {
            return;
        }
        // A start at or past the end cannot be met, which also covers every "first-" range of an
        // empty body. Past this check length is at least 1, so length - 1 below cannot wrap
        // around.
        if (*first >= length) {
            notSatisfiable(reply, length);
            return;
        }
        from = *first;
        // An end past the body is cut back: "bytes=1500-9999" of 2000 bytes gives 1500 to 1999.
        to = last ? std::min(*last, length - 1) : length - 1;
    } else {
        return;
    }
    reply.status = 206;
    reply.headers["Content-Range"] =
        "bytes " + std::to_string(from) + "-" + std::to_string(to) + "/" + std::to_string(length);
    // Both ends are inclusive, hence the + 1: 0 to 99 is 100 bytes.
    reply.body = reply.body.substr(from, to - from + 1);
}

HttpReply statusReply(int status, const std::string &message)
{
    HttpReply reply = HttpReply::json(status, Json{{"message", message}});
    if (status == 503) {
        reply.headers["Retry-After"] = "1";
    }
    return reply;
}

HttpReply busyReply() { return statusReply(503, "The server is busy; try again in a moment"); }

} // namespace

// State of one client socket. Code that may close the connection destroys this object, so callers
// look it up again by id before using it further.
struct EventHttpServer::Connection {
    enum class Phase {
        waiting, // for the next request
        reading,
        busy, // a worker serves the request
        writing,
        lingering // the answer is out; the rest of what the client sends is dropped until it closes
    };

    Connection(int descriptor, std::uint64_t connectionId, HttpRequestParser requestParser)
        : fd(descriptor), id(connectionId), parser(std::move(requestParser))
    {}

    int fd;
    // Never reused, unlike fd, which the system may give to a new client after a close. A worker's
    // answer is addressed by this id and so cannot reach a different client.
    std::uint64_t id;
    Phase phase = Phase::waiting;
    // Received bytes the parser has not consumed yet; they may already hold the start of a
    // following request.
    std::string input;
    HttpRequestParser parser;
    std::string output;
    std::size_t written = 0;
    bool closeAfterWrite = false;
    // Its meaning follows the phase: the end of idle, read, write or linger time. It is not
    // checked while the connection is busy.
    Clock::time_point deadline;
    Clock::time_point waitingSince;
    std::size_t served = 0;
    bool gone = false; // the client hung up while a worker served it
    // False once the descriptor was taken out of epoll; watch() and closeConnection() then make no
    // epoll call for it.
    bool registered = true;
    // The mask last set in epoll, kept so that watch() can skip a system call that changes
    // nothing.
    std::uint32_t events = EPOLLIN;
};

std::string serializeReply(const HttpRequest &request, HttpReply reply, bool keepAlive)
{
    // Ranges apply to a plain 200 answer of a GET; errors and redirects go out whole.
    if (request.method == "GET" && reply.status == 200) {
        const std::string range = request.header("range");
        if (lowerText(range).rfind("bytes=", 0) == 0) {
            applyByteRange(range, reply);
        }
    }
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonPhrase(reply.status) + "\r\n";
    for (const auto &[name, value] : reply.headers) {
        out += headerSafe(name) + ": " + headerSafe(value) + "\r\n";
    }
    // 1xx, 204 and 304 answers have no body by definition, so they get neither a body nor the
    // headers describing one.
    const bool bodyAllowed = reply.status >= 200 && reply.status != 204 && reply.status != 304;
    if (bodyAllowed) {
        if (!reply.body.empty() || !reply.contentType.empty()) {
            out += "Content-Type: "
                   + headerSafe(reply.contentType.empty() ? "application/octet-stream" : reply.contentType) + "\r\n";
        }
        // Written for HEAD as well, where it tells the size the GET answer would have although no
        // body follows.
        out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    }
    if (!keepAlive) {
        out += "Connection: close\r\n";
    } else if (request.minorVersion == 0) {
        out += "Connection: keep-alive\r\n";
    }
    out += "\r\n";
    if (bodyAllowed && request.method != "HEAD") {
        out += reply.body;
    }
    return out;
}

// A descriptor that could not be created stays -1 here, and serve() reports it by returning false.
EventHttpServer::EventHttpServer(Limits limits, Routes routes)
    : _limits(limits), _routes(std::move(routes)), _epoll(::epoll_create1(EPOLL_CLOEXEC)),
      _wakeup(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{}

EventHttpServer::~EventHttpServer()
{
    // Sets the flag and wakes the loop but does not wait for it; a serve() still running on
    // another thread would go on using the descriptors closed below.
    stop();
    for (const auto &[id, connection] : _connections) {
        ::close(connection->fd);
    }
    for (const int fd : {_listener, _epoll, _wakeup}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

int EventHttpServer::bind(int port)
{
    // Non-blocking, because acceptConnections() accepts until nothing is pending and would
    // otherwise hang there.
    _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (_listener < 0) {
        return -1;
    }
    // Lets a restarted server bind the port while old connections on it are still in TIME_WAIT.
    const int yes = 1;
    ::setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(_listener, SOMAXCONN) != 0) {
        ::close(_listener);
        _listener = -1;
        return -1;
    }
    // Reads the address back, since with port 0 the system has picked the number.
    socklen_t length = sizeof address;
    ::getsockname(_listener, reinterpret_cast<sockaddr *>(&address), &length);
    return ntohs(address.sin_port);
}

bool EventHttpServer::serve()
{
    if (_listener < 0 || _epoll < 0 || _wakeup < 0) {
        return false;
    }
    epoll_event listen{};
    listen.events = EPOLLIN;
    listen.data.fd = _listener;
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.fd = _wakeup;
    if (::epoll_ctl(_epoll, EPOLL_CTL_ADD, _listener, &listen) != 0
        || ::epoll_ctl(_epoll, EPOLL_CTL_ADD, _wakeup, &wake) != 0) {
        return false;
    }
    const std::size_t hashingWorkers = _limits.hashingWorkers > 0
                                           ? _limits.hashingWorkers
                                           : std::max<std::size_t>(2, std::thread::hardware_concurrency() / 2);
    _quick = std::make_unique<WorkerLane>(_limits.quickWorkers, _limits.quickQueue);
    // Hashing takes whole processors for a while; at a lower priority it cannot slow everything else down.
    _hashing = std::make_unique<WorkerLane>(hashingWorkers, _limits.hashingQueue, 10);
    std::vector<epoll_event> events(256);
    Clock::time_point lastCheck = Clock::now();
    while (!_stopping) {
        const int count = ::epoll_wait(_epoll, events.data(), static_cast<int>(events.size()),
                                       static_cast<int>(kDeadlineCheck.count()));
        if (count < 0 && errno != EINTR) {
            break;
        }
        for (int i = 0; i < count; ++i) {
            const int fd = events[static_cast<std::size_t>(i)].data.fd;
            const std::uint32_t what = events[static_cast<std::size_t>(i)].events;
            if (fd == _listener) {
                acceptConnections();
                continue;
            }
            if (fd == _wakeup) {
                std::uint64_t ignored = 0;
                // Drained before the completions are taken: a worker that adds one afterwards
                // signals again, whereas draining last could swallow that signal. Left unread, the
                // eventfd would wake the loop without pause.
                while (::read(_wakeup, &ignored, sizeof ignored) > 0) {}
                deliverCompletions();
                continue;
            }
            const auto found = _byDescriptor.find(fd);
            // An earlier event of the same batch may have closed this connection, for instance
            // when makeRoom() let it go.
            if (found == _byDescriptor.end()) {
                continue;
            }
            Connection &connection = *_connections.at(found->second);
            switch (connection.phase) {
            case Connection::Phase::busy:
                // epoll reports EPOLLHUP and EPOLLERR even with an empty mask, and would repeat
                // them each round, so the descriptor is taken out. The connection itself stays
                // until the worker's completion arrives and deliverCompletions() closes it.
                if (what & (EPOLLHUP | EPOLLERR)) {
                    connection.gone = true;
                    ::epoll_ctl(_epoll, EPOLL_CTL_DEL, connection.fd, nullptr);
                    connection.registered = false;
                }
                break;
            case Connection::Phase::writing:
                writeTo(connection);
                break;
            default:
                readFrom(connection);
                break;
            }
        }
        if (Clock::now() - lastCheck >= kDeadlineCheck) {
            lastCheck = Clock::now();
            checkDeadlines();
        }
    }
    // Workers finish what they run (the handlers' waits end when the server stops); nothing more is answered.
    _quick->stop();
    _hashing->stop();
    // The ids are copied first because closeConnection() erases from the map being walked.
    std::vector<std::uint64_t> ids;
    for (const auto &[id, connection] : _connections) {
        ids.push_back(id);
    }
    for (const std::uint64_t id : ids) {
        closeConnection(id);
    }
    ::close(_listener);
    // Keeps the destructor from closing the same number again, which might by then belong to
    // another file.
    _listener = -1;
    return true;
}

void EventHttpServer::stop()
{
    // Set before the write, so that the loop sees the flag when the eventfd wakes it.
    _stopping = true;
    if (_wakeup >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(_wakeup, &one, sizeof one);
    }
}

void EventHttpServer::acceptConnections()
{
    for (;;) {
        const int fd = ::accept4(_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // An interrupted call or a client that gave up before being accepted does not end the
            // loop; the next pending one is tried.
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return;
        }
        // makeRoom() runs only at the limit. If it finds no idle connection, the newcomer gets one
        // attempt at sending a 503 and is closed without ever entering the maps.
        if (_connections.size() >= _limits.maxConnections && !makeRoom()) {
            const std::string refusal = serializeReply(HttpRequest(), busyReply(), false);
            [[maybe_unused]] const auto sent = ::send(fd, refusal.data(), refusal.size(), MSG_NOSIGNAL);
            ::close(fd);
            continue;
        }
        // Sends small answers at once instead of holding them back until earlier data is
        // acknowledged.
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        const std::uint64_t id = _nextId++;
        auto connection = std::make_unique<Connection>(fd, id, HttpRequestParser(_limits.parsing, _routes.bodyLimit));
        connection->waitingSince = Clock::now();
        connection->deadline = connection->waitingSince + _limits.idleTime;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        // Registered before it enters the maps, so on failure there is just the descriptor to
        // close.
        if (::epoll_ctl(_epoll, EPOLL_CTL_ADD, fd, &event) != 0) {
            ::close(fd);
            continue;
        }
        _byDescriptor[fd] = id;
        _connections[id] = std::move(connection);
    }
}

// Scans for the connection that has waited longest without sending anything of a next request.
// Connections being read, served or written are never chosen; if there are no others it returns
// false.
bool EventHttpServer::makeRoom()
{
    std::optional<std::uint64_t> oldest;
    Clock::time_point since = Clock::time_point::max();
    for (const auto &[id, connection] : _connections) {
        if (connection->phase == Connection::Phase::waiting && connection->input.empty()
            && connection->waitingSince < since) {
            since = connection->waitingSince;
            oldest = id;
        }
    }
    if (!oldest) {
        return false;
    }
    closeConnection(*oldest);
    return true;
}

void EventHttpServer::readFrom(Connection &connection)
{
    // Kept aside because parseAndDispatch() may destroy the connection, after which the reference
    // must not be used.
    const std::uint64_t id = connection.id;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t received = ::recv(connection.fd, buffer, sizeof buffer, 0);
        if (received < 0 && errno == EINTR) {
            continue;
        }
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        // 0 means the client closed its side, a negative value a broken connection; both end it,
        // even with a request half read.
        if (received <= 0) {
            closeConnection(id);
            return;
        }
        if (connection.phase == Connection::Phase::lingering) {
            continue;
        }
        if (connection.phase == Connection::Phase::waiting) {
            connection.phase = Connection::Phase::reading;
            // Set once, at the first byte of a request, and not extended by later ones, so a
            // client sending a byte at a time still runs out of time.
            connection.deadline = Clock::now() + _limits.readTime;
        }
        connection.input.append(buffer, static_cast<std::size_t>(received));
        parseAndDispatch(connection);
        const auto still = _connections.find(id);
        // Reading goes on only if the connection still exists and wants input. While a worker has
        // the request, further bytes stay in the kernel's buffer, which limits what one client can
        // pile up here.
        if (still == _connections.end()
            || (still->second->phase != Connection::Phase::reading
                && still->second->phase != Connection::Phase::waiting)) {
            return;
        }
    }
}

void EventHttpServer::parseAndDispatch(Connection &connection)
{
    const HttpRequestParser::Progress progress = connection.parser.parse(connection.input);
    // Comes before the switch because a client that sent "Expect: 100-continue" may hold back its
    // body until it gets this interim answer.
    if (connection.parser.takeContinueRequest()) {
        static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        [[maybe_unused]] const auto sent = ::send(connection.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL);
    }
    switch (progress) {
    case HttpRequestParser::Progress::incomplete:
        return;
    case HttpRequestParser::Progress::failed:
        refuse(connection, connection.parser.failureStatus());
        return;
    case HttpRequestParser::Progress::complete:
        dispatch(connection, connection.parser.take());
        return;
    }
}

void EventHttpServer::dispatch(Connection &connection, HttpRequest request)
{
    // The + 1 counts this request: with a limit of 1000, the 1000th sees served == 999 and is
    // answered with "Connection: close".
    const bool keepAlive = request.keepAlive() && connection.served + 1 < _limits.requestsPerConnection;
    connection.phase = Connection::Phase::busy;
    // An empty mask, because epoll would otherwise keep reporting unread input for as long as the
    // worker runs.
    watch(connection, 0);
    // Runs on the loop's thread, so a slow lane function would hold up every connection. Without
    // one, requests go to the quick lane.
    const Lane lane = _routes.lane ? _routes.lane(request) : Lane::quick;
    // Shared between the task and the refusal below, which still needs the request if the lane
    // does not take it.
    auto shared = std::make_shared<HttpRequest>(std::move(request));
    const std::uint64_t id = connection.id;
    // The task gets the id and never the Connection, which belongs to the loop's thread. handle
    // may run on several workers at once and has to allow that.
    const bool posted = (lane == Lane::hashing ? *_hashing : *_quick).tryPost([this, shared, id, keepAlive] {
        HttpReply reply;
        try {
            reply = _routes.handle(*shared);
        } catch (...) {
            reply = statusReply(500, "internal error");
        }
        Completion completion{id, serializeReply(*shared, std::move(reply), keepAlive), !keepAlive};
        {
            std::lock_guard lock(_completionMutex);
            _completions.push_back(std::move(completion));
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(_wakeup, &one, sizeof one);
    });
    // The lane's queue is full, so the 503 is written right here; the connection may stay open for
    // a later try.
    if (!posted) {
        startWriting(connection, serializeReply(*shared, busyReply(), keepAlive), !keepAlive);
    }
}

void EventHttpServer::deliverCompletions()
{
    std::vector<Completion> completions;
    {
        std::lock_guard lock(_completionMutex);
        // Swapped out under the lock, so that workers adding results do not wait while answers are
        // being sent.
        completions.swap(_completions);
    }
    for (Completion &completion : completions) {
        const auto found = _connections.find(completion.id);
        if (found == _connections.end()) {
            continue;
        }
        if (found->second->gone) {
            closeConnection(completion.id);
            continue;
        }
        startWriting(*found->second, std::move(completion.bytes), completion.close);
    }
}

// Tries to send at once; epoll is asked for help only if the socket buffer fills up. The
// connection may be destroyed on return, so callers must not touch it afterwards.
void EventHttpServer::startWriting(Connection &connection, std::string bytes, bool close)
{
    connection.output = std::move(bytes);
    connection.written = 0;
    connection.closeAfterWrite = close;
    connection.phase = Connection::Phase::writing;
    connection.deadline = Clock::now() + _limits.writeTime;
    writeTo(connection);
}

void EventHttpServer::writeTo(Connection &connection)
{
    while (connection.written < connection.output.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the process.
        const ssize_t sent = ::send(connection.fd, connection.output.data() + connection.written,
                                    connection.output.size() - connection.written, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // written keeps the position; serve() calls again when the socket has room, and
            // sending goes on from there.
            watch(connection, EPOLLOUT);
            return;
        }
        if (sent <= 0) {
            closeConnection(connection.id);
            return;
        }
        connection.written += static_cast<std::size_t>(sent);
    }
    finishedWriting(connection);
}

void EventHttpServer::finishedWriting(Connection &connection)
{
    connection.output.clear();
    // Gives the memory of a large answer back while the connection idles.
    connection.output.shrink_to_fit();
    ++connection.served;
    if (connection.closeAfterWrite) {
        linger(connection);
        return;
    }
    connection.phase = Connection::Phase::waiting;
    connection.waitingSince = Clock::now();
    connection.deadline = connection.waitingSince + _limits.idleTime;
    // Comes before the parsing below, since dispatch() may empty the mask again and that has to be
    // the last word.
    watch(connection, EPOLLIN);
    // A client may send its next request without waiting for the answer. Those bytes have already
    // left the socket, so epoll would not report them and they have to be parsed now.
    if (!connection.input.empty()) {
        connection.phase = Connection::Phase::reading;
        connection.deadline = Clock::now() + _limits.readTime;
        parseAndDispatch(connection);
    }
}

// Answers with an empty HttpRequest, as no complete one exists, and closes afterwards, because
// where the next request would begin is unknown.
void EventHttpServer::refuse(Connection &connection, int status)
{
    const char *message = status == 413   ? "The request body is too large"
                          : status == 414 ? "The request target is too long"
                          : status == 431 ? "The request headers are too large or too many"
                          : status == 408 ? "The request did not arrive in time"
                          : status == 501 ? "This transfer coding is not supported"
                                          : "The request is not valid HTTP";
    startWriting(connection, serializeReply(HttpRequest(), statusReply(status, message), false), true);
}

// Ends the sending side but keeps reading. Closing with unread input makes TCP reset the
// connection, and the client could then lose the answer before reading it.
void EventHttpServer::linger(Connection &connection)
{
    ::shutdown(connection.fd, SHUT_WR);
    connection.phase = Connection::Phase::lingering;
    connection.deadline = Clock::now() + kLingerTime;
    connection.input.clear();
    connection.input.shrink_to_fit();
    watch(connection, EPOLLIN);
}

void EventHttpServer::closeConnection(std::uint64_t id)
{
    const auto found = _connections.find(id);
    if (found == _connections.end()) {
        return;
    }
    Connection &connection = *found->second;
    if (connection.registered) {
        ::epoll_ctl(_epoll, EPOLL_CTL_DEL, connection.fd, nullptr);
    }
    ::close(connection.fd);
    // Must precede the next line, which destroys the connection that holds fd.
    _byDescriptor.erase(connection.fd);
    _connections.erase(found);
}

void EventHttpServer::watch(Connection &connection, std::uint32_t events)
{
    if (!connection.registered || connection.events == events) {
        return;
    }
    epoll_event event{};
    event.events = events;
    event.data.fd = connection.fd;
    ::epoll_ctl(_epoll, EPOLL_CTL_MOD, connection.fd, &event);
    connection.events = events;
}

void EventHttpServer::checkDeadlines()
{
    const Clock::time_point now = Clock::now();
    std::vector<std::uint64_t> late;
    for (const auto &[id, connection] : _connections) {
        // Busy connections are left out: how long a handler takes is not the client's doing. Ids
        // are gathered first, since refusing or closing can change the map.
        if (connection->phase != Connection::Phase::busy && connection->deadline < now) {
            late.push_back(id);
        }
    }
    for (const std::uint64_t id : late) {
        const auto found = _connections.find(id);
        if (found == _connections.end()) {
            continue;
        }
        // A half-sent request is told 408, with a new write deadline for that answer; waiting,
        // writing and lingering connections are closed without a word.
        if (found->second->phase == Connection::Phase::reading) {
            refuse(*found->second, 408);
        } else {
            closeConnection(id);
        }
    }
}

} // namespace backend
