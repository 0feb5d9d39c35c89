/*
 * Turns caught exceptions into crash events and uploads them one at a time. A capture builds the
 * event with eventFor; captureEvent then applies the before-send hook, the DSN check, the rate
 * limit and the queue bound, and stores the serialised result. The event loop drives the rest:
 * _scheduleSend posts _sendNext, which starts one request, and _onFinished reads the reply and
 * calls _sendNext again until the queue is empty. _inFlight keeps uploads from overlapping, and a
 * rate limit in a reply empties the queue and blocks later captures until it expires.
 */
#include "platform/crash/crash_reporter.h"

#include "platform/async/owner_guard.h"
#include "platform/config/build_settings.h"
#include "platform/errors/z_exception.h"
#include "platform/modules/transport_module.h"

#include <QCoroTimer>
#include <QDateTime>
#include <QElapsedTimer>
#include <QUuid>

#include <QtDebug>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

constexpr int kMaxChainedExceptions = 10;
constexpr qint64 kDefaultRateLimitSeconds = 60;

QString sentAt() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs); }

// Finds the cause by rethrowing: an exception made with std::throw_with_nested rethrows its stored
// cause, which the inner handler picks up as the current exception. Null means nothing is nested
// or the thrown object is not a std::exception, and ends the chain.
std::exception_ptr nestedCause(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        try {
            std::rethrow_if_nested(e);
        } catch (...) {
            return std::current_exception();
        }
    } catch (...) {}
    return nullptr;
}

// The longest limit in "X-Sentry-Rate-Limits: <secs>:<categories>:<scope>..., ..." that covers error events
// (empty categories cover all of them).
std::optional<qint64> errorRateLimitSeconds(const QByteArray &header)
{
    std::optional<qint64> longest;
    for (const QByteArray &entry : header.split(',')) {
        const QList<QByteArray> fields = entry.trimmed().split(':');
        if (fields.isEmpty())
            continue;
        bool ok = false;
        const double seconds = fields.at(0).trimmed().toDouble(&ok);
        if (!ok || seconds < 0)
            continue;
        const QByteArray categories = fields.size() > 1 ? fields.at(1).trimmed() : QByteArray();
        bool coversErrors = categories.isEmpty();
        for (const QByteArray &category : categories.split(';')) {
            const QByteArray name = category.trimmed();
            if (name == "error" || name == "default")
                coversErrors = true;
        }
        // Fractions round up and the longest covering entry wins: "0.5:error:org, 60:session:org"
        // gives 1, since 0.5 + 0.999 is cut to 1 and the session entry is passed over, while
        // "60::org" gives 60.
        if (coversErrors)
            longest = std::max(longest.value_or(0), static_cast<qint64>(seconds + 0.999));
    }
    return longest;
}

} // namespace

ZCrashReporter &ZCrashReporter::instance()
{
    // Never destroyed: hooks may still report while the process winds down.
    static auto *reporter = new ZCrashReporter();
    return *reporter;
}

ZCrashReporter::ZCrashReporter(QObject *parent) : QObject(parent) {}

ZCrashReporter::~ZCrashReporter() = default;

void ZCrashReporter::init(ZCrashReporterOptions options)
{
    _options = std::move(options);
    if (_options.release.isEmpty())
        _options.release = QStringLiteral("quenlar@") + ZBuildSettings::appVersion();
    if (_options.environment.isEmpty())
        _options.environment = QStringLiteral("production");
    // A bound of zero would make captureEvent refuse every event.
    _options.maxQueuedEvents = std::max(1, _options.maxQueuedEvents);
    if (_options.requestTimeout <= 0ms)
        _options.requestTimeout = 10s;
    _dsn = ZCrashDsn::parse(_options.dsn);
    // A default-constructed deadline has already expired, so a limit set by the previous endpoint
    // does not hold back the new one.
    _rateLimitedUntil = QDeadlineTimer();
    if (!_dsn && !_options.dsn.trimmed().isEmpty())
        _diagnose(ZCrashDiagnosticLevel::warning, QStringLiteral("the DSN is malformed; nothing will be sent"));
}

QCoro::Task<void> ZCrashReporter::captureException(std::exception_ptr error, QString stackTrace,
                                                   std::optional<Tags> tags)
{
    capture(error, stackTrace, tags);
    co_return;
}

bool ZCrashReporter::capture(std::exception_ptr error, const QString &stackTrace, const std::optional<Tags> &tags,
                             const QString &mechanism)
{
    // The caller is already dealing with a failure, so an exception from building, serialising or
    // queueing the event ends here as false.
    try {
        return captureEvent(eventFor(error, stackTrace, tags, mechanism));
    } catch (...) {
        _diagnose(ZCrashDiagnosticLevel::error, QStringLiteral("could not build an event"));
        return false;
    }
}

ZCrashEvent ZCrashReporter::eventFor(const std::exception_ptr &error, const QString &stackTrace,
                                     const std::optional<Tags> &tags, const QString &mechanism) const
{
    ZCrashEvent event;
    event.eventId = QUuid::createUuid().toString(QUuid::Id128).toLower();
    event.timestamp = QDateTime::currentDateTimeUtc();
    event.thrownText = errorText(error);
    event.tags = tags;
    event.release =
        _options.release.isEmpty() ? QStringLiteral("quenlar@") + ZBuildSettings::appVersion() : _options.release;
    event.environment = _options.environment.isEmpty() ? QStringLiteral("production") : _options.environment;
    event.stackTrace = stackTrace;

    std::exception_ptr current = error;
    // The body runs before the test, so even a null error yields one entry. If A wraps B and B
    // wraps C, the list ends as C, B, A; a longer chain stops after ten entries and loses its
    // innermost causes.
    do {
        ZCrashException exception;
        exception.type = errorTypeName(current);
        exception.value = errorText(current);
        exception.thrownText = exception.value;
        exception.mechanism = mechanism;
        // Chained failures go oldest first: the cause before the failure that wraps it.
        event.exceptions.prepend(exception);
        current = current ? nestedCause(current) : nullptr;
    } while (current && event.exceptions.size() < kMaxChainedExceptions);
    return event;
}

bool ZCrashReporter::captureEvent(ZCrashEvent event)
{
    if (_options.beforeSend) {
        std::optional<ZCrashEvent> kept;
        try {
            kept = _options.beforeSend(std::move(event));
        } catch (...) {
            _diagnose(ZCrashDiagnosticLevel::error, QStringLiteral("the before-send hook failed; event dropped"));
            return false;
        }
        if (!kept) {
            _diagnose(ZCrashDiagnosticLevel::debug, QStringLiteral("event dropped by the before-send hook"));
            return false;
        }
        event = std::move(*kept);
    }
    if (!_dsn)
        return false;
    if (!_rateLimitedUntil.hasExpired()) {
        _diagnose(ZCrashDiagnosticLevel::info, QStringLiteral("event dropped: rate limited"));
        return false;
    }
    // An upload under way counts too: with a bound of 30, one in flight and 29 waiting already
    // refuse the next event. The new event is dropped, not the oldest.
    if (pendingCount() >= _options.maxQueuedEvents) {
        _diagnose(ZCrashDiagnosticLevel::warning, QStringLiteral("event dropped: the queue is full"));
        return false;
    }
    if (event.eventId.isEmpty())
        event.eventId = QUuid::createUuid().toString(QUuid::Id128).toLower();
    if (!event.timestamp.isValid())
        event.timestamp = QDateTime::currentDateTimeUtc();
    const std::string payload = event.toJson(QString::fromLatin1(kSdkName), ZBuildSettings::appVersion()).dump();
    // The payload is final and the DSN is copied, so a later init changes neither the content nor
    // the destination of a queued event.
    _queue.push_back({event.eventId, QByteArray::fromStdString(payload), *_dsn});
    _scheduleSend();
    return true;
}

int ZCrashReporter::pendingCount() const { return static_cast<int>(_queue.size()) + (_inFlight ? 1 : 0); }

QCoro::Task<bool> ZCrashReporter::flush(std::chrono::milliseconds timeout)
{
    // The reporter can be destroyed while the coroutine sleeps, so the guard is tested before a
    // member is read again. A reporter that is gone counts as flushed.
    const ZOwnerGuard alive(this);
    QElapsedTimer elapsed;
    elapsed.start();
    while (alive && pendingCount() > 0 && std::chrono::milliseconds(elapsed.elapsed()) < timeout) {
        const auto left = timeout - std::chrono::milliseconds(elapsed.elapsed());
        // Polls in steps of at most 10 ms: a timeout of 25 ms sleeps about 10, 10 and 5. The clock
        // is read twice per round, so the remainder can reach zero; the lower bound keeps the
        // sleep positive.
        co_await QCoro::sleepFor(std::clamp(left, 1ms, 10ms));
    }
    co_return !alive || pendingCount() == 0;
}

void ZCrashReporter::_scheduleSend()
{
    // One posted call serves several captures, and during an upload none is needed because
    // _onFinished moves on to the next event.
    if (_sendScheduled || _inFlight)
        return;
    _sendScheduled = true;
    // Uploads start from the event loop, never inside the hook that captured the failure.
    QMetaObject::invokeMethod(
        this,
        [this] {
            _sendScheduled = false;
            _sendNext();
        },
        Qt::QueuedConnection);
}

void ZCrashReporter::_sendNext()
{
    if (_inFlight)
        return;
    if (_queue.empty()) {
        Q_EMIT drained();
        return;
    }
    QueuedEvent next = std::move(_queue.front());
    _queue.pop_front();
    if (!_network) {
        try {
            _network = ZTransportModule::api().makeManager();
        } catch (const ZException &failure) {
            _diagnose(ZCrashDiagnosticLevel::error, QStringLiteral("no upload: %1").arg(failure.message()));
            // Without a network manager nothing queued can go out, so all of it is dropped; a
            // later capture tries to make the manager again.
            _queue.clear();
            Q_EMIT drained();
            return;
        }
    }

    ZNetworkRequest request;
    request.method = QByteArrayLiteral("POST");
    request.url = next.dsn.envelopeUrl();
    request.headers = {
        {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-sentry-envelope")},
        {QByteArrayLiteral("User-Agent"), _clientName().toUtf8()},
        {QByteArrayLiteral("X-Sentry-Auth"), next.dsn.authHeader(_clientName()).toUtf8()},
    };
    request.body = _envelope(next);
    request.transferTimeout = _options.requestTimeout;
    ZNetworkReply::Events events;
    events.finished = [this] { _onFinished(); };
    _inFlight = _network->send(request, std::move(events));
}

void ZCrashReporter::_onFinished()
{
    // Destroyed once read: the reply itself goes from the event loop.
    const std::unique_ptr<ZNetworkReply> reply = std::move(_inFlight);
    // Moving the reply out has left _inFlight null; otherwise the _sendNext below would return at
    // once and the queue would stall.
    if (!reply)
        return;
    const int status = reply->statusCode().value_or(0);
    // Must come before _sendNext, so that a limit empties the queue before another upload can
    // start.
    _applyRateLimits(*reply);
    if (reply->failure() != ZNetworkFailure::none || status < 200 || status >= 300)
        _diagnose(ZCrashDiagnosticLevel::warning,
                  QStringLiteral("upload failed (status %1, %2)").arg(status).arg(reply->errorString()));
    _sendNext();
}

void ZCrashReporter::_applyRateLimits(const ZNetworkReply &reply)
{
    const int status = reply.statusCode().value_or(0);
    std::optional<qint64> seconds;
    if (reply.hasRawHeader("X-Sentry-Rate-Limits"))
        seconds = errorRateLimitSeconds(reply.rawHeader("X-Sentry-Rate-Limits"));
    // A 429 without a usable limit for errors falls back to Retry-After in whole seconds, and to
    // 60 when that is absent, negative or not a number.
    if (!seconds && status == 429) {
        bool ok = false;
        const qint64 retryAfter = reply.rawHeader("Retry-After").trimmed().toLongLong(&ok);
        seconds = ok && retryAfter >= 0 ? retryAfter : kDefaultRateLimitSeconds;
    }
    if (seconds && *seconds > 0) {
        _rateLimitedUntil = QDeadlineTimer(std::chrono::seconds(*seconds));
        // Whatever waits in the queue would only be refused as well.
        _queue.clear();
    }
}

QByteArray ZCrashReporter::_envelope(const QueuedEvent &event) const
{
    nlohmann::ordered_json header;
    header["event_id"] = event.eventId.toStdString();
    header["sent_at"] = sentAt().toStdString();
    header["sdk"] = {{"name", kSdkName}, {"version", ZBuildSettings::appVersion().toStdString()}};
    nlohmann::ordered_json item;
    item["type"] = "event";
    // Counts bytes of the stored UTF-8 payload, not characters: an unescaped "é" adds two.
    item["length"] = event.payload.size();
    item["content_type"] = "application/json";

    // Envelope header, item header and payload take one line each. dump() without indentation
    // writes line breaks inside texts as escapes, so each JSON part stays on its own line.
    QByteArray body = QByteArray::fromStdString(header.dump());
    body += '\n';
    body += QByteArray::fromStdString(item.dump());
    body += '\n';
    body += event.payload;
    body += '\n';
    return body;
}

QString ZCrashReporter::_clientName() const
{
    return QString::fromLatin1(kSdkName) + QLatin1Char('/') + ZBuildSettings::appVersion();
}

void ZCrashReporter::_diagnose(ZCrashDiagnosticLevel level, const QString &text) const
{
    // Levels compare in declaration order, debug lowest: with the default threshold of error, the
    // warning about a full queue stays silent. Lines that pass go out through qWarning whatever
    // their level.
    if (level < _options.diagnosticLevel)
        return;
    qWarning().noquote() << "ZCrashReporter:" << text;
}

#include "moc_crash_reporter.cpp"
