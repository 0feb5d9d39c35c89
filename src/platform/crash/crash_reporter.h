#pragma once

#include "platform/crash/crash_dsn.h"
#include "platform/crash/crash_event.h"
#include "platform/network/network_api.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <deque>
#include <exception>
#include <functional>
#include <optional>

// Verbosity of the crash-report client's own diagnostic lines (not of the events it sends).
enum class ZCrashDiagnosticLevel {
    debug,
    info,
    warning,
    error,
    fatal
};

struct ZCrashReporterOptions {
    // Empty: nothing is sent (events are still built and filtered).
    QString dsn;
    // This client records no performance transactions; the rate is kept for the record only.
    double tracesSampleRate = 0.0;
    ZCrashDiagnosticLevel diagnosticLevel = ZCrashDiagnosticLevel::error;
    // Sees every event before it is queued; nothing drops it. A hook that throws drops the event.
    std::function<std::optional<ZCrashEvent>(ZCrashEvent)> beforeSend;
    // Defaults: "quenlar@<version>" and "production".
    QString release;
    QString environment;
    int maxQueuedEvents = 30;
    // Bound of one upload; the queue moves on after it.
    std::chrono::milliseconds requestTimeout = std::chrono::seconds(10);
};

// The crash-report client: builds events from caught failures, runs the before-send hook on each, and uploads
// the survivors one after another as envelopes to the DSN's endpoint. The queue lives in memory only, is bounded
// and nothing is retried. Events carry failure texts, tags and stack text only: no request headers, no tokens.
class ZCrashReporter : public QObject {
    Q_OBJECT

public:
    using Tags = QMap<QString, QString>;

    static constexpr const char *kSdkName = "quenlar.cpp";

    // The process-wide client used by the error hooks, which run outside the provider container.
    static ZCrashReporter &instance();

    explicit ZCrashReporter(QObject *parent = nullptr);
    ~ZCrashReporter() override;

    // (Re)configures the client. Events already queued keep going to the previous endpoint.
    void init(ZCrashReporterOptions options);
    // True when a valid DSN is configured.
    bool isSending() const { return _dsn.has_value(); }

    // Captures a failure with optional scope tags; completes once the event is queued (or dropped).
    QCoro::Task<void> captureException(std::exception_ptr error, QString stackTrace,
                                       std::optional<Tags> tags = std::nullopt);
    // The same for callers that cannot await. `mechanism` names the hook that caught the failure.
    // Returns whether the event was queued for upload.
    bool capture(std::exception_ptr error, const QString &stackTrace, const std::optional<Tags> &tags = std::nullopt,
                 const QString &mechanism = QStringLiteral("generic"));
    // Runs the before-send hook on a prepared event and queues what it returns.
    bool captureEvent(ZCrashEvent event);

    // The event a capture of this failure produces (before the hook).
    ZCrashEvent eventFor(const std::exception_ptr &error, const QString &stackTrace, const std::optional<Tags> &tags,
                         const QString &mechanism = QStringLiteral("generic")) const;

    // Waits until every queued event was uploaded or `timeout` passed; true when nothing is left.
    QCoro::Task<bool> flush(std::chrono::milliseconds timeout);
    // Events queued or in flight.
    int pendingCount() const;

Q_SIGNALS:
    // The queue ran empty (after the last upload finished).
    void drained();

private:
    struct QueuedEvent {
        QString eventId;
        QByteArray payload;
        ZCrashDsn dsn;
    };

    void _scheduleSend();
    void _sendNext();
    void _onFinished();
    void _applyRateLimits(const ZNetworkReply &reply);
    QByteArray _envelope(const QueuedEvent &event) const;
    QString _clientName() const;
    void _diagnose(ZCrashDiagnosticLevel level, const QString &text) const;

    ZCrashReporterOptions _options;
    std::optional<ZCrashDsn> _dsn;
    std::deque<QueuedEvent> _queue;
    std::unique_ptr<ZNetworkManager> _network; // made with the first upload
    std::unique_ptr<ZNetworkReply> _inFlight;
    bool _sendScheduled = false;
    QDeadlineTimer _rateLimitedUntil;
};
