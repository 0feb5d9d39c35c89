#pragma once

#include "context.h"
#include "http_reply.h"
#include "request_log.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace backend {

// A scripted answer or delay for one route.
struct Injection {
    std::int64_t id = 0;
    std::string method; // empty: any method
    std::string path; // exact path, or a prefix when it ends in '*'
    std::string queryContains; // empty: any query; else only requests whose raw query holds this text
    std::int64_t delayMs = 0;
    std::int64_t replyDelayMs = 0; // after the real handler ran: the request takes effect, its answer comes late
    std::optional<int> status;
    // With a status: the real handler runs first (the request takes effect) and the scripted answer replaces its own.
    bool afterHandler = false;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
    std::map<std::string, std::string> headers;
    std::int64_t remaining = -1; // -1: every matching request
    // Waits (before the handler, after any delay) until the injection is released, cleared or the server stops:
    // a request that stays in flight exactly as long as a test needs.
    bool held = false;
    // Holds the request inside its write, just before it commits (its writes done, the write lock held), until
    // released as above.
    bool heldBeforeCommit = false;
};

// What the test controls keep beside the context.
struct ControlState {
    RequestLog log;

    // The first injection for the request, consuming one use of it.
    std::optional<Injection> take(const std::string &method, const std::string &path, const std::string &query);
    // Adds an injection and returns its id.
    std::int64_t addInjection(Injection injection);
    // Clearing also releases every request held so far.
    void clearInjections();

    // Blocks a request held by injection `id` until release(id), clearInjections() or endHolds().
    void hold(std::int64_t id);
    void release(std::int64_t id);
    // Releases every hold, now and later (the server stops).
    void endHolds();
    // How many requests are held right now.
    int holding() const;

private:
    bool released(std::int64_t id) const;

    mutable std::mutex _mutex; // injections are taken while other requests run
    std::vector<Injection> _injections;
    std::int64_t _nextInjectionId = 1;
    std::set<std::int64_t> _released; // guarded by _mutex
    std::int64_t _releasedBelow = 0; // ids below it are released
    int _holding = 0; // guarded by _mutex
    std::condition_variable _holdWake;
};

// Whether a test control only touches the holds and the write lock's queue, and so may run beside requests that are
// held (the other test controls run alone).
bool testControlRunsBesideRequests(const std::string &method, const std::string &path);

// Serves /__test/... (only when the server runs with --test-controls).
HttpReply handleTestControl(BackendContext &context, ControlState &controls, const std::string &method,
                            const std::string &path, const std::map<std::string, std::string> &params,
                            const std::string &body);

} // namespace backend
