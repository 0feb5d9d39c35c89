#pragma once

#include "platform/http/http_response.h"

#include <exception>

// Turns the backend's error answers into typed failures.
class ZBackendErrorParser {
public:
    // An answer of the authentication service with a status outside 200-299: AuthRetryableFetchException for 5xx,
    // AuthWeakPasswordException when the body names weak-password reasons, AuthApiException for other JSON
    // bodies, AuthUnknownException when the body is not JSON.
    static std::exception_ptr authError(const ZHttpResponse &response);
    // A request to the authentication service that did not complete: AuthRetryableFetchException whose message
    // is the text form of `transportError`.
    static std::exception_ptr authTransportError(const std::exception_ptr &transportError);
    // An answer of the table interface with a status outside 200-299: PostgrestException with message, code,
    // details and hint of the body; a body that is not JSON gives its text as message.
    static std::exception_ptr postgrestError(const ZHttpResponse &response);
};
