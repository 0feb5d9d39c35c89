/*
 * Runs a backend server as a child process on a temporary data folder and talks to it over HTTP on
 * 127.0.0.1. The constructor blocks in start(), which reads the port, keys and paths from the
 * lines the server prints; the other methods depend on those values. Requests end up in
 * requestFrom(), which opens a new socket for each one and parses the raw answer. rest() and
 * serviceRest() add key headers on the way there, while control() adds none and serves the
 * /__test/ routes. A failed start leaves the port at 0, and requests then return status 0 without
 * connecting.
 */
#include "backend_fixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>

namespace test_support {

namespace {

// Bounds that only stop a hang: a busy machine (a sanitizer build, many tests at once) may be slow to answer.
constexpr int kStartTimeoutMs = 120000;
// One budget for a whole request: connecting and reading the answer draw on the same deadline.
constexpr int kRequestTimeoutMs = 120000;

QByteArray toBytes(const Json &value) { return QByteArray::fromStdString(value.dump()); }

} // namespace

// The last argument turns exceptions off, so an empty or malformed body gives a discarded value.
// That value is neither an object nor an array, which is why callers test is_object() or
// is_array() before reading members.
Json BackendResponse::json() const { return Json::parse(body.toStdString(), nullptr, false); }

LocalBackend::LocalBackend() : LocalBackend(Options{}) {}

// A failed start does not throw. Check isRunning() after construction and read errorText() for the
// reason.
LocalBackend::LocalBackend(Options options) { start(options); }

// Asks the server to end and kills it only after 5 s without an exit. The process must be gone
// before the members are destroyed: _process goes first, then _dir, which removes the data folder
// the server was writing to.
LocalBackend::~LocalBackend()
{
    if (_process && _process->state() != QProcess::NotRunning) {
        _process->terminate();
        if (!_process->waitForFinished(5000)) {
            _process->kill();
            _process->waitForFinished(2000);
        }
    }
}

// Waits for the exit, so isRunning() is normally false on return. The port, keys and data folder
// stay as they were, so the files can still be examined until the fixture is destroyed.
void LocalBackend::kill()
{
    if (_process && _process->state() != QProcess::NotRunning) {
        _process->kill();
        _process->waitForFinished(10000);
    }
}

// Both conditions matter: the process already runs while start() is still waiting for its port,
// and the port keeps its value after kill().
bool LocalBackend::isRunning() const { return _process && _process->state() == QProcess::Running && _port != 0; }

// Each early return leaves _port at 0 and a reason in _error, which is how a failure shows to
// callers.
void LocalBackend::start(const Options &options)
{
    _dir = std::make_unique<QTemporaryDir>();
    if (!_dir->isValid()) {
        _error = "cannot create a temporary folder";
        return;
    }
    // Port 0 lets the system pick a free port, so several backends can run side by side. The
    // chosen number comes back in the "listening port=" line below.
    QStringList arguments{"--port", "0", "--data-dir", _dir->path(), "--test-controls", "--password-iterations",
                          "1000"};
    if (options.seedDemo) {
        arguments << "--seed"
                  << "demo";
    }
    arguments << options.extraArguments;
    _process = std::make_unique<QProcess>();
    if (options.logFile.isEmpty()) {
        // Only standard error is forwarded to the test's own. Standard output must stay readable
        // here, because the startup lines arrive on it.
        _process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    } else {
        _process->setStandardErrorFile(options.logFile);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child inherits the test's environment except for these variables, so values set in a
    // developer's shell do not reach the server.
    environment.remove("QUENLAR_BACKEND_JWT_SECRET");
    environment.remove("QUENLAR_BACKEND_ANON_KEY");
    environment.remove("QUENLAR_BACKEND_SERVICE_KEY");
    environment.remove("QUENLAR_BACKEND_DEMO_PASSWORD");
    _process->setProcessEnvironment(environment);
    _process->start(QStringLiteral(QUENLAR_BACKEND_EXECUTABLE), arguments);
    if (!_process->waitForStarted(kStartTimeoutMs)) {
        _error = "cannot start " QUENLAR_BACKEND_EXECUTABLE ": " + _process->errorString();
        return;
    }
    QDeadlineTimer deadline(kStartTimeoutMs);
    QByteArray pending;
    bool ready = false;
    while (!ready && !deadline.hasExpired()) {
        // Lines already buffered are taken first; waiting for new data while the last line is
        // already here would stall until the deadline. A false return from the wait means either
        // that the process ended, which stops the loop, or that time ran out, which the loop
        // condition catches.
        if (!_process->canReadLine() && !_process->waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            if (_process->state() == QProcess::NotRunning) {
                break;
            }
            continue;
        }
        while (_process->canReadLine()) {
            const QString line = QString::fromUtf8(_process->readLine()).trimmed();
            // Skips the key and its "=": for "db=/tmp/x" the key has 2 characters, so mid(3) gives
            // "/tmp/x". Later "=" characters stay in the value.
            const auto value = [&line](const char *key) { return line.mid(static_cast<int>(qstrlen(key)) + 1); };
            if (line.startsWith("listening port=")) {
                // 15 is the length of "listening port=". Text that is not a number gives 0, which
                // the check after the loop treats as a failed start.
                _port = static_cast<quint16>(line.mid(15).toUInt());
            } else if (line.startsWith("base_url=")) {
                _baseUrl = value("base_url");
            } else if (line.startsWith("anon_key=")) {
                _anonKey = value("anon_key");
            } else if (line.startsWith("crash_key=")) {
                _crashKey = value("crash_key");
            } else if (line.startsWith("service_key=")) {
                _serviceKey = value("service_key");
            } else if (line.startsWith("db=")) {
                _databasePath = value("db");
            } else if (line.startsWith("storage=")) {
                _storageDir = value("storage");
            } else if (line.startsWith("demo_email=")) {
                _demoEmail = value("demo_email");
            } else if (line.startsWith("demo_password=")) {
                _demoPassword = value("demo_password");
            } else if (line == "ready") {
                ready = true;
            }
        }
    }
    // The port may have been read before the wait failed. Setting it back to 0 makes isRunning()
    // false and stops requests even if the process is still alive; the destructor ends it later.
    if (!ready || _port == 0) {
        _error = "the backend did not report ready within the start time";
        _port = 0;
    }
}

QString LocalBackend::crashDsn() const { return QString("http://%1@127.0.0.1:%2/1").arg(_crashKey).arg(_port); }

BackendResponse LocalBackend::request(const QByteArray &method, const QString &pathAndQuery, const QByteArray &body,
                                      const QList<QPair<QByteArray, QByteArray>> &headers) const
{
    return requestFrom({}, method, pathAndQuery, body, headers);
}

// Status 0 covers a server that never started, a failed bind or connect, and an answer whose
// headers never ended. An empty sourceAddress skips the bind and leaves the choice of local
// address to the system.
BackendResponse LocalBackend::requestFrom(const QString &sourceAddress, const QByteArray &method,
                                          const QString &pathAndQuery, const QByteArray &body,
                                          const QList<QPair<QByteArray, QByteArray>> &headers) const
{
    BackendResponse response;
    if (_port == 0) {
        return response;
    }
    QTcpSocket socket;
    if (!sourceAddress.isEmpty() && !socket.bind(QHostAddress(sourceAddress))) {
        return response;
    }
    socket.connectToHost(QStringLiteral("127.0.0.1"), _port);
    QDeadlineTimer deadline(kRequestTimeoutMs);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
        return response;
    }
    // "Connection: close" is what lets the read loop find the end of the answer: it reads until
    // the server closes, without looking at Content-Length.
    QByteArray head = method + ' ' + pathAndQuery.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(_port)
                      + "\r\nConnection: close\r\n";
    for (const auto &[name, value] : headers) {
        head += name + ": " + value + "\r\n";
    }
    // POST, PATCH and PUT state a length even when it is 0, so the server need not guess whether a
    // body follows. Other methods state one only when they carry a body.
    if (!body.isEmpty() || method == "POST" || method == "PATCH" || method == "PUT") {
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    }
    head += "\r\n";
    socket.write(head + body);
    QByteArray raw;
    while (!deadline.hasExpired()) {
        // A false wait ends the loop only once the connection is no longer open; otherwise the
        // deadline decides. An answer cut off by the deadline is still parsed with whatever
        // arrived.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            if (socket.state() != QAbstractSocket::ConnectedState) {
                break;
            }
            continue;
        }
        raw += socket.readAll();
    }
    // Picks up bytes that came in together with the close.
    raw += socket.readAll();
    const int split = raw.indexOf("\r\n\r\n");
    if (split < 0) {
        return response;
    }
    const QList<QByteArray> lines = raw.left(split).split('\n');
    // "HTTP/1.1 201 Created" splits into three or more parts and part 1 gives 201. A missing or
    // non-numeric part gives 0, the same as no answer.
    const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
    response.status = statusLine.value(1).toInt();
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon > 0) {
            // Names are stored in lower case because header() looks them up that way. A header
            // that occurs twice keeps its last value.
            response.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
    }
    response.body = raw.mid(split + 4);
    // Joins the chunks so that callers see the plain body. Sizes are hexadecimal: "1a" means 26
    // bytes. For "5\r\nhello\r\n0\r\n\r\n" the size line ends at 1, the data starts at 3, and the
    // next position is 1 + 2 + 5 + 2 = 10, where size 0 ends the loop.
    if (response.headers.value("transfer-encoding").contains("chunked")) {
        QByteArray decoded;
        int pos = 0;
        while (pos < response.body.size()) {
            const int lineEnd = response.body.indexOf("\r\n", pos);
            if (lineEnd < 0) {
                break;
            }
            const int size = response.body.mid(pos, lineEnd - pos).trimmed().toInt(nullptr, 16);
            if (size <= 0) {
                break;
            }
            decoded += response.body.mid(lineEnd + 2, size);
            pos = lineEnd + 2 + size + 2;
        }
        response.body = decoded;
    }
    return response;
}

BackendResponse LocalBackend::rest(const QByteArray &method, const QString &pathAndQuery, const Json &body,
                                   const QString &bearer, const QList<QPair<QByteArray, QByteArray>> &headers) const
{
    // The apikey header stays the anon key even when a user's bearer token is given; only
    // Authorization changes. Extra headers are appended, not merged, so repeating one of these
    // names sends it twice.
    QList<QPair<QByteArray, QByteArray>> all{
        {"apikey", _anonKey.toUtf8()}, {"Authorization", "Bearer " + (bearer.isEmpty() ? _anonKey : bearer).toUtf8()}};
    QByteArray payload;
    // Only a JSON null means no body. An empty object is still sent, as "{}".
    if (!body.is_null()) {
        payload = toBytes(body);
        all.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    }
    all.append(headers);
    return request(method, pathAndQuery, payload, all);
}

BackendResponse LocalBackend::serviceRest(const QByteArray &method, const QString &pathAndQuery, const Json &body,
                                          const QList<QPair<QByteArray, QByteArray>> &headers) const
{
    QList<QPair<QByteArray, QByteArray>> all{{"apikey", _serviceKey.toUtf8()},
                                             {"Authorization", "Bearer " + _serviceKey.toUtf8()}};
    QByteArray payload;
    if (!body.is_null()) {
        payload = toBytes(body);
        all.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    }
    all.append(headers);
    return request(method, pathAndQuery, payload, all);
}

// The Prefer header asks for the stored rows in the answer, including columns the server filled
// in. Anything but a 201 with an array gives an empty array, so compare the size with what was
// sent.
Json LocalBackend::insertRows(const QString &table, const Json &rows) const
{
    const BackendResponse reply =
        serviceRest("POST", "/rest/v1/" + table + "?select=*", rows, {{"Prefer", "return=representation"}});
    const Json parsed = reply.json();
    return reply.status == 201 && parsed.is_array() ? parsed : Json::array();
}

// Goes through control(), so no key headers are sent and no sign-in is needed first.
QString LocalBackend::createUser(const QString &email, const QString &password, const Json &metadata,
                                 bool confirmed) const
{
    const BackendResponse reply = control("POST", "/__test/users",
                                          Json{{"email", email.toStdString()},
                                               {"password", password.toStdString()},
                                               {"user_metadata", metadata},
                                               {"confirmed", confirmed}});
    const Json parsed = reply.json();
    if (reply.status != 201 || !parsed.is_object()) {
        return {};
    }
    return QString::fromStdString(parsed.value("id", ""));
}

// Signs in with the anon key, as a client without a session would. On failure the returned session
// keeps its empty strings.
BackendSession LocalBackend::signIn(const QString &email, const QString &password) const
{
    BackendSession session;
    const BackendResponse reply = rest("POST", "/auth/v1/token?grant_type=password",
                                       Json{{"email", email.toStdString()}, {"password", password.toStdString()}});
    const Json parsed = reply.json();
    if (reply.status != 200 || !parsed.is_object()) {
        return session;
    }
    session.raw = parsed;
    session.accessToken = QString::fromStdString(parsed.value("access_token", ""));
    session.refreshToken = QString::fromStdString(parsed.value("refresh_token", ""));
    // Checked first because reading a missing key from a const JSON object is undefined, and
    // value() throws on anything that is not an object.
    if (parsed.contains("user") && parsed["user"].is_object()) {
        session.userId = QString::fromStdString(parsed["user"].value("id", ""));
    }
    return session;
}

// Sends no apikey or Authorization header. Callers that discard the reply, such as reset() or
// clearOutbox(), give the test no sign of a failure.
BackendResponse LocalBackend::control(const QByteArray &method, const QString &path, const Json &body) const
{
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray payload;
    if (!body.is_null()) {
        payload = toBytes(body);
        headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    }
    return request(method, path, payload, headers);
}

Json LocalBackend::outbox(const QString &to) const
{
    const QString query = to.isEmpty() ? QString() : "?to=" + QString::fromUtf8(QUrl::toPercentEncoding(to));
    const Json parsed = control("GET", "/__test/outbox" + query).json();
    return parsed.is_array() ? parsed : Json::array();
}

void LocalBackend::clearOutbox() const { control("DELETE", "/__test/outbox"); }

Json LocalBackend::requestLog(const QString &path) const
{
    const QString query = path.isEmpty() ? QString() : "?path=" + QString::fromUtf8(QUrl::toPercentEncoding(path));
    const Json parsed = control("GET", "/__test/requests" + query).json();
    return parsed.is_array() ? parsed : Json::array();
}

void LocalBackend::clearRequestLog() const { control("DELETE", "/__test/requests"); }

// Returns the id that release() takes, or 0 when the answer is not an object or has no id.
int LocalBackend::inject(const RouteInjection &injection) const
{
    Json body{{"path", injection.path.toStdString()},
              {"method", injection.method.toStdString()},
              {"query_contains", injection.queryContains.toStdString()},
              {"delay_ms", injection.delayMs},
              {"reply_delay_ms", injection.replyDelayMs},
              {"times", injection.times},
              {"held", injection.held},
              {"held_before_commit", injection.heldBeforeCommit}};
    // The body, content type and afterHandler are sent only together with a status; without one,
    // setting them in the injection has no effect. The headers below are sent either way.
    if (injection.status) {
        body["status"] = *injection.status;
        body["body"] = injection.body.toStdString();
        body["content_type"] = injection.contentType.toStdString();
        body["after_handler"] = injection.afterHandler;
    }
    Json headers = Json::object();
    for (auto it = injection.headers.begin(); it != injection.headers.end(); ++it) {
        headers[it.key().toStdString()] = it.value().toStdString();
    }
    body["headers"] = headers;
    const Json parsed = control("POST", "/__test/inject", body).json();
    return parsed.is_object() ? parsed.value("id", 0) : 0;
}

void LocalBackend::clearInjections() const { control("DELETE", "/__test/inject"); }

void LocalBackend::release(int injectionId) const { control("POST", "/__test/release", Json{{"id", injectionId}}); }

PurgeBacklog LocalBackend::purgeBacklog() const
{
    const Json backlog = control("GET", "/__test/purges").json();
    // A count absent from the answer becomes -1, so it cannot be mistaken for an empty backlog,
    // which is 0.
    return PurgeBacklog{backlog.value("restaurants", -1), backlog.value("rows", -1)};
}

WriterQueue LocalBackend::writerQueue() const
{
    const Json queue = control("GET", "/__test/writers").json();
    return WriterQueue{queue.value("waiting", 0), queue.value("held", 0)};
}

void LocalBackend::setConfirmationRequired(bool required) const
{
    setConfig(Json{{"confirmation_required", required}});
}

// Only values of 0 or more are put in the request. (60, -1, 0) sends an access lifetime of 60 and
// a reuse interval of 0, and leaves out the session lifetime.
void LocalBackend::setTokenLifetimes(int accessSeconds, int sessionSeconds, int reuseSeconds) const
{
    Json config = Json::object();
    if (accessSeconds >= 0) {
        config["access_token_lifetime"] = accessSeconds;
    }
    if (sessionSeconds >= 0) {
        config["session_lifetime"] = sessionSeconds;
    }
    if (reuseSeconds >= 0) {
        config["refresh_reuse_interval"] = reuseSeconds;
    }
    setConfig(config);
}

void LocalBackend::setConfig(const Json &config) const { control("POST", "/__test/config", config); }

void LocalBackend::advanceClock(double seconds) const
{
    control("POST", "/__test/clock", Json{{"advance_seconds", seconds}});
}

Json LocalBackend::crashEvents() const
{
    const Json parsed = control("GET", "/__test/crash-events").json();
    return parsed.is_array() ? parsed : Json::array();
}

Json LocalBackend::passwordHashing() const { return control("GET", "/__test/password-hashing").json(); }

// Without demo data the request still carries "{}", since an empty object is not null. The server
// process, its port and its keys held here are kept, which lets one backend serve many tests.
void LocalBackend::reset(bool seedDemo) const
{
    control("POST", "/__test/reset", seedDemo ? Json{{"seed", "demo"}} : Json::object());
}

// Writes straight to disk, without a request to the server. It returns false when no storage
// folder was reported at startup, or when the path contains ".." anywhere, even inside a file
// name. Missing parent folders are created and an existing file is replaced.
bool LocalBackend::writeStorageFile(const QString &relativePath, const QByteArray &data) const
{
    if (_storageDir.isEmpty() || relativePath.contains("..")) {
        return false;
    }
    const QString path = _storageDir + "/" + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    return file.write(data) == data.size();
}

} // namespace test_support
