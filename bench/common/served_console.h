#pragma once

#include "platform/state/override.h"

#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QuenlarLogger;
class ZConnection;
class ZDesign;
class ZSharedPrefsDataSource;
class FeedbackFeedPage;
class ZProviderContainer;
class ZSupabaseDataSource;

// The console's services for a benchmark of its pages against the backend that bench/run starts, signed in with the
// owner's token answer it saved:
//
//     QUENLAR_BACKEND_URL, QUENLAR_BACKEND_ANON_KEY   the backend
//     QUENLAR_BENCH_SESSION                           a file with the owner's token answer
//
// A container made with overrides() reads that backend in the light theme, with preferences of its own.
class ServedConsole {
public:
    // Signed in with the owner's saved answer, or signed out (the pages an e-mail link opens).
    enum class Session {
        owner,
        none
    };

    // Null when the backend is not given.
    static std::unique_ptr<ServedConsole> open(Session session = Session::owner);
    ~ServedConsole();

    std::vector<ZOverride> overrides() const;

private:
    ServedConsole() = default;

    std::shared_ptr<QuenlarLogger> _logger;
    std::shared_ptr<ZSupabaseDataSource> _dataSource;
    QTemporaryDir _dir;
    std::shared_ptr<ZSharedPrefsDataSource> _prefs;
    std::shared_ptr<ZDesign> _design;
    std::shared_ptr<ZConnection> _connection;
};

// Runs the event loop until `done` holds, checking after every event (no polling interval in the figures); false
// when `limit` passes first.
bool runUntil(const std::function<bool()> &done, std::chrono::seconds limit);

// The feedbacks the feed of `container` holds now.
int listedFeedbacks(ZProviderContainer &container);

// Shows `page` at 1280 x 800 and runs the event loop until its first feedbacks are listed; false after a minute.
bool showLoadedFeed(FeedbackFeedPage &page, ZProviderContainer &container);
