#pragma once

#include "platform/state/provider_container.h"

#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>

class ZConnection;
class ZDesign;
class ZSharedPrefsDataSource;
class ZSupabaseDataSource;
class QuenlarLogger;

// What the feed page benchmarks share: the owner's session on the backend that bench/run starts (read from
// QUENLAR_BACKEND_URL, QUENLAR_BACKEND_ANON_KEY and QUENLAR_BENCH_SESSION), the design applied, and a provider
// container over them for each round.
class FeedPageSession {
public:
    FeedPageSession();
    ~FeedPageSession();

    // False without the backend's settings (the benchmark is then skipped).
    bool isReady() const { return _ready; }
    // A container of the console's providers over this session.
    std::unique_ptr<ZProviderContainer> container() const;

    // The feedbacks the feed holds now.
    static int listed(ZProviderContainer &container);
    // Runs the event loop until `done` holds, checking after every event (no polling interval in the figures).
    static bool runUntil(const std::function<bool()> &done, std::chrono::seconds limit);

private:
    bool _ready = false;
    std::shared_ptr<QuenlarLogger> _logger;
    std::shared_ptr<ZSupabaseDataSource> _dataSource;
    QTemporaryDir _dir;
    std::shared_ptr<ZSharedPrefsDataSource> _prefs;
    std::shared_ptr<ZDesign> _design;
    std::shared_ptr<ZConnection> _connection;
};
