#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// Test fixture around the local stand-in backend (backend/, executable quenlar-backend).
//
//     test_support::LocalBackend backend;            // fresh database, free port, test controls on
//     ASSERT_TRUE(backend.isRunning()) << backend.errorText();
//     const QString ownerId = backend.createUser("owner@example.test", "secret-pass");
//     const auto session = backend.signIn("owner@example.test", "secret-pass");
//     auto reply = backend.rest("GET", "/rest/v1/restaurants?select=*", nullptr, session.accessToken);
//
// The server starts in the constructor (bounded wait of 15 s) and stops in the destructor. All helpers are
// synchronous and use a blocking socket, so they never spin the Qt event loop; each waits at most 10 s.
// Point the console at baseUrl() and anonKey().
namespace test_support {

using Json = nlohmann::ordered_json;

struct BackendResponse {
    int status = 0; // 0: no answer (connection failed or timed out)
    QByteArray body;
    QMap<QByteArray, QByteArray> headers; // lower-case names

    Json json() const; // the body parsed as JSON (discarded value when it is not JSON)
    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
};

struct BackendSession {
    QString accessToken;
    QString refreshToken;
    QString userId;
    Json raw; // the whole token answer
};

// A scripted answer or delay for requests whose path equals `path` (or starts with it when it ends in '*').
struct RouteInjection {
    QString path;
    QString method; // empty: every method
    QString queryContains; // empty: every query; else only requests whose query (as sent, encoded) holds this text
    int delayMs = 0; // wait before answering (a wait longer than a client's deadline = a hang)
    int replyDelayMs = 0; // wait after the real handler ran: the request takes effect, its answer comes late
    std::optional<int> status; // answer with this status and `body` instead of the real handler
    bool afterHandler = false; // with a status: the real handler runs first (the request takes effect)
    QByteArray body;
    QByteArray contentType = "application/json; charset=utf-8";
    QMap<QString, QString> headers;
    int times = -1; // how many requests it applies to; -1 = all
    // The request waits (after any delay, before being answered) until LocalBackend::release(id) or clearInjections():
    // "still in flight" for exactly as long as the test needs, however slow the machine.
    bool held = false;
    // The request runs, and waits inside its write just before it commits (its writes done, every other writer
    // waiting behind it) until released as above.
    bool heldBeforeCommit = false;
};

// Deleted restaurants whose rows are still stored (they are purged behind the deletion).
struct PurgeBacklog {
    int restaurants = 0;
    int rows = 0;
};

// The server's write lock right now.
struct WriterQueue {
    int waiting = 0; // writers waiting for the lock
    int held = 0; // requests held by an injection
};

class LocalBackend {
public:
    struct Options {
        bool seedDemo = false; // start with the demo data (owner, restaurants, feedback...)
        QStringList extraArguments; // passed through to the server
        QString logFile; // when set, the server's log (its standard error) goes to this file instead of the test's
    };

    LocalBackend();
    explicit LocalBackend(Options options);
    ~LocalBackend();
    LocalBackend(const LocalBackend &) = delete;
    LocalBackend &operator=(const LocalBackend &) = delete;

    bool isRunning() const;
    // Ends the server at once (SIGKILL), as a crash or a power cut would: nothing of it runs afterwards.
    void kill();
    QString errorText() const { return _error; }

    QString baseUrl() const { return _baseUrl; } // "http://127.0.0.1:<port>"
    quint16 port() const { return _port; }
    QString anonKey() const { return _anonKey; }
    QString serviceKey() const { return _serviceKey; } // bypasses row security
    QString crashKey() const { return _crashKey; } // the project key crash reports must name
    QString storageDir() const { return _storageDir; }
    QString databasePath() const { return _databasePath; } // the server's SQLite file
    qint64 processId() const { return _process ? _process->processId() : 0; }
    QString demoEmail() const { return _demoEmail; } // set when seeded
    QString demoPassword() const { return _demoPassword; } // set when seeded
    // The crash-report DSN that points at this server.
    QString crashDsn() const;

    // --- plain HTTP ---
    // Sends one request to pathAndQuery (already percent-encoded) with exactly the given headers.
    BackendResponse request(const QByteArray &method, const QString &pathAndQuery, const QByteArray &body = {},
                            const QList<QPair<QByteArray, QByteArray>> &headers = {}) const;
    // The same from another loopback address (e.g. "127.0.0.2"): a client of its own, as the server tells clients.
    BackendResponse requestFrom(const QString &sourceAddress, const QByteArray &method, const QString &pathAndQuery,
                                const QByteArray &body = {},
                                const QList<QPair<QByteArray, QByteArray>> &headers = {}) const;
    // With apikey = anon key, Authorization = Bearer <bearer or anon key>, JSON content type (when a body
    // is given) and the extra headers. A null `body` sends none.
    BackendResponse rest(const QByteArray &method, const QString &pathAndQuery, const Json &body = nullptr,
                         const QString &bearer = {}, const QList<QPair<QByteArray, QByteArray>> &headers = {}) const;
    // As rest(), with the service key (row security off): for arranging rows such as feedbacks.
    BackendResponse serviceRest(const QByteArray &method, const QString &pathAndQuery, const Json &body = nullptr,
                                const QList<QPair<QByteArray, QByteArray>> &headers = {}) const;
    // Inserts rows with the service key and returns them (empty array on failure).
    Json insertRows(const QString &table, const Json &rows) const;

    // --- users ---
    // Creates a user directly (no mail, confirmed unless told otherwise); returns the id or "" on failure.
    QString createUser(const QString &email, const QString &password, const Json &metadata = Json::object(),
                       bool confirmed = true) const;
    // Password sign-in; an empty accessToken when it failed.
    BackendSession signIn(const QString &email, const QString &password) const;

    // --- test controls ---
    Json
    outbox(const QString &to = {}) const; // [{id, kind, to, subject, link, token, token_hash, user_id, created_at}]
    void clearOutbox() const;
    Json requestLog(const QString &path = {}) const; // [{id, method, path, query, params, headers, body, received_at}]
    void clearRequestLog() const;
    int inject(const RouteInjection &injection) const; // returns the injection id
    void clearInjections() const; // also lets every held request go on
    void release(int injectionId) const; // lets the requests held by this injection go on, now and later
    WriterQueue writerQueue() const; // answered also while requests are held inside their writes
    PurgeBacklog purgeBacklog() const;
    void setConfirmationRequired(bool required) const;
    // Seconds; a negative value leaves the setting alone. session = how long a session may be refreshed (0 = no limit),
    // reuse = how long a spent refresh token is still honoured.
    void setTokenLifetimes(int accessSeconds, int sessionSeconds = -1, int reuseSeconds = -1) const;
    void setConfig(const Json &config) const; // raw /__test/config body
    void advanceClock(double seconds) const; // moves the server's clock forward (token expiry, links)
    Json crashEvents() const; // [{project_id, sentry_key, envelope_header, event, received_at}]
    // The password hashes the server has run since it started: {runs, iterations} (every run with its iterations).
    Json passwordHashing() const;
    void reset(bool seedDemo = false) const; // empty database, cleared outbox/log/injections/config
    // Writes a file below the public storage folder, e.g. "quenlar_public/downloads/appcast-windows.xml".
    bool writeStorageFile(const QString &relativePath, const QByteArray &data) const;

private:
    void start(const Options &options);
    BackendResponse control(const QByteArray &method, const QString &path, const Json &body = nullptr) const;

    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<QProcess> _process;
    QString _error;
    QString _baseUrl;
    quint16 _port = 0;
    QString _anonKey;
    QString _serviceKey;
    QString _crashKey;
    QString _storageDir;
    QString _databasePath;
    QString _demoEmail;
    QString _demoPassword;
};

} // namespace test_support
