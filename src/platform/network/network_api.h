#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// What the program asks of Qt Network. Qt Network and the libraries it brings (Kerberos, the proxy resolver,
// brotli) live in a module of their own (quenlar_transport), which the program loads with its first use
// (platform/modules/transport_module.h): a start whose first page asks the network nothing, the sign-in page, does not
// map and relocate them before that page is painted.
//
// Only Qt Core types cross between the two; nothing throws across; the objects are made and used on the thread of
// the event loop. The program and the module are built together: the module answers kNetworkApiVersion, and a
// module that answers another version is refused.
inline constexpr int kNetworkApiVersion = 2;
// The module's two entry points (extern "C"): the version it was built with, then its interface.
inline constexpr const char *kNetworkApiVersionSymbol = "quenlar_transport_api_version";
inline constexpr const char *kNetworkApiSymbol = "quenlar_transport_api";

// A reply's transport failure, as the HTTP clients' error rules tell them apart.
enum class ZNetworkFailure {
    none, // no transport failure: the reply carries an HTTP status, which may be an error status
    hostNotFound,
    connectionRefused,
    remoteHostClosed,
    timeout,
    networkUnreachable,
    canceled,
    other, // errorString() tells what
};

// What the platform's reachability checker reports.
enum class ZReachability {
    unknown,
    disconnected,
    local,
    site,
    online
};

// What became of a link handed to the instance that runs already.
enum class ZLinkDelivery {
    taken, // the running instance of this user took it
    noInstance, // nobody listens
    otherUser, // a process of another user listens on the name: it was given nothing
    notSent // too long, or the connection failed on the way
};

// One HTTP request as it is sent: redirects are never followed by the module (the client decides), cookies are
// neither stored nor sent.
struct ZNetworkRequest {
    QByteArray method; // GET, HEAD, POST, PUT, DELETE or any other token
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // A transfer that moves no data for this long fails with `timeout`; zero: no bound.
    std::chrono::milliseconds transferTimeout{0};
};

// One reply. Its events are called from the event loop; destroying it aborts a transfer still running, and no
// event is called after that.
class ZNetworkReply {
public:
    struct Events {
        std::function<void()> headersArrived; // the status line and the headers are in (again, after an interim)
        std::function<void()> readyRead; // more of the body can be read
        std::function<void()> finished; // the exchange is over, with or without a failure
    };

    virtual ~ZNetworkReply() = default;

    // The HTTP status once the status line arrived.
    virtual std::optional<int> statusCode() const = 0;
    virtual QByteArray reasonPhrase() const = 0;
    // The value of a header (the names are compared without case); empty when absent.
    virtual QByteArray rawHeader(const QByteArray &name) const = 0;
    virtual bool hasRawHeader(const QByteArray &name) const = 0;
    // Every header, names as the server sent them.
    virtual QList<QPair<QByteArray, QByteArray>> rawHeaders() const = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray readAll() = 0;
    // Once finished: the transport failure, `none` when the reply carries an HTTP status.
    virtual ZNetworkFailure failure() const = 0;
    virtual QString errorString() const = 0;
};

// A network access manager: keeps connections alive between the requests sent through it.
class ZNetworkManager {
public:
    virtual ~ZNetworkManager() = default;

    virtual std::unique_ptr<ZNetworkReply> send(const ZNetworkRequest &request, ZNetworkReply::Events events) = 0;
    virtual void clearConnectionCache() = 0;
};

// A local socket server on which the running instance takes the links of later starts.
class ZLinkListener {
public:
    virtual ~ZLinkListener() = default;

    virtual bool isListening() const = 0;
};

// The platform's reachability checker, followed for as long as this object lives.
class ZReachabilityWatch {
public:
    virtual ~ZReachabilityWatch() = default;

    virtual ZReachability reachability() const = 0;
    virtual QString backendName() const = 0;
};

// The module's interface.
class ZNetworkApi {
public:
    // The outcome of starting to listen for links: the listener, or else why there is none.
    struct Listening {
        std::unique_ptr<ZLinkListener> listener;
        QString error;
    };

    virtual std::unique_ptr<ZNetworkManager> makeManager() const = 0;

    // Hands `message` (at most `maxBytes` with its line feed, no line feed in it) to the instance listening on
    // `serverName`, unless the listener runs as another user. Blocks for at most `timeout`.
    virtual ZLinkDelivery sendLink(const QString &serverName, const QByteArray &message, qsizetype maxBytes,
                                   std::chrono::milliseconds timeout) const = 0;
    // Listens on `serverName` unless a process answers there already; a socket left behind by a crashed instance is
    // removed first. Each connection of a process of this user delivers one message of at most `maxBytes`, ended by a
    // line feed or by closing the connection, within `connectionLimit`; a longer or later one is dropped, and a peer
    // of another user is heard not at all. A message is handed to `received`.
    virtual Listening listenForLinks(const QString &serverName, qsizetype maxBytes,
                                     std::chrono::milliseconds connectionLimit,
                                     std::function<void(const QByteArray &)> received) const = 0;

    // The platform's reachability checker, its changes handed to `changed`; nothing when the platform has none.
    virtual std::unique_ptr<ZReachabilityWatch> watchReachability(std::function<void(ZReachability)> changed) const = 0;

protected:
    ~ZNetworkApi() = default;
};
