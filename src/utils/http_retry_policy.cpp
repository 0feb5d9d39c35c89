/*
 * Supplies ready-made retry settings; singleAttempt() relies on the struct's defaults.
 */
#include "utils/http_retry_policy.h"

QSet<int> ZHttpRetryPolicy::defaultRetryableStatusCodes() { return {408, 425, 429, 500, 502, 503, 504}; }

ZHttpRetryPolicy ZHttpRetryPolicy::singleAttempt() { return {}; }

// Two 4 s attempts and one pause add up to 8.15 s.
ZHttpRetryPolicy ZHttpRetryPolicy::logoDownload()
{
    ZHttpRetryPolicy policy;
    policy.maxAttempts = 2;
    policy.delay = std::chrono::milliseconds(150);
    policy.attemptTimeout = std::chrono::seconds(4);
    return policy;
}
