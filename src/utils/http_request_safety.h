#pragma once

// Whether a request may be sent more than once. Only an idempotent request may have more than one attempt.
enum class ZHttpRequestSafety {
    unsafe,
    idempotent
};
