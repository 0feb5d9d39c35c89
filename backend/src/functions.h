#pragma once

#include "context.h"
#include "http_reply.h"

#include <string>

namespace backend {

// Serves POST /functions/v1/<name>: the account functions, the issue theme and the weekly summary trigger.
HttpReply handleFunction(BackendContext &context, const std::string &name, const std::string &authorization,
                         const std::string &body);

} // namespace backend
