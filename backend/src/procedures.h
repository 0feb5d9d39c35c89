#pragma once

#include "caller.h"
#include "context.h"
#include "http_reply.h"

#include <string>

namespace backend {

// Serves POST /rest/v1/rpc/<name>: the feed page, restaurant deletion, bulk tables and the QR design calls.
HttpReply handleProcedure(BackendContext &context, const Caller &caller, const std::string &name,
                          const std::string &body, const std::string &accept);

} // namespace backend
