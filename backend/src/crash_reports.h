#pragma once

#include "context.h"
#include "http_reply.h"

#include <map>
#include <string>

namespace backend {

// Serves POST /api/<project>/envelope/: checks the crash-report authentication, splits the envelope and
// records every event item in the context.
HttpReply handleEnvelope(BackendContext &context, const std::string &projectId,
                         const std::map<std::string, std::string> &headers, const std::string &sentryKeyParam,
                         const std::string &body);

} // namespace backend
