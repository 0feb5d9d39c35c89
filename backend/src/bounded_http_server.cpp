/*
 * Serves each connection in one loop that waits for a request under the idle limit, gives it a
 * fresh read deadline and has the library answer it, then closes the socket itself.
 */
#include "bounded_http_server.h"

#include "deadline_socket_stream.h"
#include "elastic_task_queue.h"

#include <sys/socket.h>
#include <unistd.h>

namespace backend {

BoundedHttpServer::BoundedHttpServer(Limits limits) : _limits(limits)
{
    new_task_queue = [limits = _limits] { return new ElasticTaskQueue(limits.minThreads, limits.maxThreads); };
    // Answers go out in more than one write; without this the second waits for the client's delayed ACK.
    set_tcp_nodelay(true);
}

void BoundedHttpServer::widenListenBacklog()
{
    // The socket is invalid until bound, so an earlier call does nothing; listening again on a
    // bound one just replaces its backlog.
    if (const socket_t listener = svr_sock_; listener != INVALID_SOCKET) {
        ::listen(listener, SOMAXCONN);
    }
}

bool BoundedHttpServer::process_and_close_socket(socket_t sock)
{
    using Clock = DeadlineSocketStream::Clock;
    DeadlineSocketStream stream(sock, svr_sock_, _limits.writeTime);
    bool served = false;
    for (std::size_t count = 0; count < _limits.requestsPerConnection; ++count) {
        if (!stream.waitForRequest(Clock::now() + _limits.idleTime)) {
            break;
        }
        stream.startRequest(Clock::now() + _limits.readTime);
        bool connectionClosed = false;
        // With a limit of 1000, count 999 is the last, and the library is told to close so the
        // client expects no further answer.
        const bool last = count + 1 == _limits.requestsPerConnection;
        served = process_request(stream, last, connectionClosed, nullptr);
        if (!served || connectionClosed) {
            break;
        }
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}

} // namespace backend
