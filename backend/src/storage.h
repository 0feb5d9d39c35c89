#pragma once

#include "context.h"
#include "http_reply.h"

#include <string>

namespace backend {

// Serves GET /storage/v1/object/public/<bucket>/<path> from the storage folder (<folder>/<bucket>/<path>).
HttpReply handlePublicObject(const BackendContext &context, const std::string &objectPath);

} // namespace backend
