#pragma once

#include "context.h"
#include "http_reply.h"

#include <cstddef>
#include <map>
#include <string>

namespace backend {

// The largest envelope taken (an event item may have up to 1 MB).
inline constexpr std::size_t kMaxEnvelopeBytes = 2 * 1024 * 1024;

// Serves POST /api/<project>/envelope/: checks the crash-report key (the project key printed at start), splits the
// envelope and records every event item in the context as its bytes.
HttpReply handleEnvelope(BackendContext &context, const std::string &projectId,
                         const std::map<std::string, std::string> &headers, const std::string &sentryKeyParam,
                         const std::string &body);

} // namespace backend
