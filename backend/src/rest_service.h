#pragma once

#include "caller.h"
#include "context.h"
#include "http_reply.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace backend {

class ApiError;
class DbError;

struct RestRequest {
    std::string method; // GET, HEAD, POST, PATCH, DELETE
    std::string table;
    std::vector<std::pair<std::string, std::string>> params;
    std::string body;
    std::string accept;
    std::vector<std::string> prefer;
    std::string range;
};

// The most rows one request may insert, update or delete. A write is one transaction and holds the database's
// write lock from its first row to its commit; the bound keeps every other owner's write waiting behind it for a
// short while (tens of milliseconds on an idle machine). A larger write is refused whole, before anything is written.
inline constexpr long long kMaxWriteRows = 10000;

// The most bytes one request may write: rows times the bytes each of them gets. An update applies its body to every
// row it selects, so a small body may name hundreds of megabytes; as many as the largest body holds are let through.
inline constexpr long long kMaxWriteBytes = 16 * 1024 * 1024;

// Serves /rest/v1/<table> for the caller: reads, inserts, upserts, updates and deletes under row security.
HttpReply handleRest(BackendContext &context, const Caller &caller, const RestRequest &request);

// Turns a constraint failure into the database's error answer.
ApiError mapDbError(const DbError &error, const std::string &table);
// Whether the Accept header asks for one object instead of an array.
bool wantsSingleObject(const std::string &accept);
// Answers a JSON array of rows as an array or, when asked for, as exactly one object (406 otherwise).
HttpReply rowsReply(int status, const Json &rows, bool single);

} // namespace backend
