#pragma once

#include "http_reply.h"
#include "http_request.h"

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include <string>

namespace backend {

using HttpResponse = boost::beast::http::response<boost::beast::http::string_body>;

// The answer to `request` as it goes on the wire. A single byte range of a GET is answered with 206, several ranges
// with 416; HEAD answers carry no body; no header text can start a header of its own.
HttpResponse makeResponse(const HttpRequest &request, HttpReply reply, bool keepAlive);

// A JSON {"message"} answer of the HTTP layer itself; 503 asks the client to come back in a second.
HttpReply statusReply(int status, const std::string &message);
// What the HTTP layer answers a request it refuses before a handler sees it.
HttpReply refusalReply(int status);

} // namespace backend
