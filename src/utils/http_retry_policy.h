#pragma once

#include <QSet>

#include <chrono>
#include <optional>

// How often and how far apart ZBoundedHttpClient sends a request again.
struct ZHttpRetryPolicy {
    // Attempts including the first.
    int maxAttempts = 1;
    // The same pause before each further attempt.
    std::chrono::milliseconds delay{0};
    // The limit of one attempt; the overall time-out alone when absent.
    std::optional<std::chrono::milliseconds> attemptTimeout;
    // Response statuses that cause a further attempt (when one is left).
    QSet<int> retryableStatusCodes = defaultRetryableStatusCodes();

    static QSet<int> defaultRetryableStatusCodes();
    // One attempt: the default of post().
    static ZHttpRetryPolicy singleAttempt();
    // The logo download of get(): 2 attempts, 150 ms apart, 4 s each.
    static ZHttpRetryPolicy logoDownload();
};
