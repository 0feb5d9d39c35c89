// quenlar-backend: a local stand-in for the hosted backend (auth, tables, procedures, edge functions,
// public storage and the crash-report intake), for development and tests.

#include "context.h"
#include "instance_lock.h"
#include "seed.h"
#include "server.h"
#include "settings.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

namespace {

void printUsage()
{
    std::fprintf(stderr,
                 "usage: quenlar-backend [--port N] [--db PATH] [--data-dir DIR] [--storage DIR] [--settings PATH]\n"
                 "                       [--site-url URL] [--seed demo|bench:N] [--demo-password TEXT]\n"
                 "                       [--reset] [--confirmations] [--test-controls] [--password-iterations N] "
                 "[--allow-redirect URL]...\n"
                 "                       [--read-timeout-ms N] [--max-connections N]\n");
}

} // namespace

int main(int argc, char **argv)
{
    backend::Settings settings;
    std::string error;
    if (!backend::parseArguments(std::vector<std::string>(argv + 1, argv + argc), settings, error)) {
        std::fprintf(stderr, "quenlar-backend: %s\n", error.c_str());
        printUsage();
        return 2;
    }
    // Termination signals are taken by one thread, so that the server can shut down cleanly.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        backend::resolveSettings(settings);
        // Before the database is opened (or removed by a reset): a second server on it stops here.
        const backend::InstanceLock claim(settings.dbPath);
        backend::BackendContext context(settings);
        if (settings.reset) {
            context.resetDatabase();
        } else {
            context.openDatabase();
        }
        backend::Server server(context);
        const int port = server.bind(settings.port);
        if (port <= 0) {
            std::fprintf(stderr, "quenlar-backend: cannot bind 127.0.0.1:%d\n", settings.port);
            return 1;
        }
        context.baseUrl = "http://127.0.0.1:" + std::to_string(port);
        if (context.settings.siteUrl.empty()) {
            context.settings.siteUrl = context.baseUrl + "/portal";
        }
        bool seeded = false;
        if (settings.seedDemo || settings.benchFeedbacks > 0) {
            const auto owners = context.db->query("SELECT 1 FROM users WHERE email = ?", {context.settings.demoEmail});
            if (owners.empty() && settings.benchFeedbacks > 0) {
                backend::seedBench(context, settings.benchFeedbacks);
            } else if (owners.empty()) {
                backend::seedDemo(context);
            } else {
                backend::renewDemoOwnerPassword(context);
            }
            seeded = true;
        }
        std::printf("listening port=%d\n", port);
        std::printf("base_url=%s\n", context.baseUrl.c_str());
        std::printf("anon_key=%s\n", context.settings.anonKey.c_str());
        std::printf("crash_key=%s\n", context.settings.crashKey.c_str());
        if (settings.testControls) {
            std::printf("service_key=%s\n", context.settings.serviceKey.c_str());
        }
        std::printf("db=%s\n", context.settings.dbPath.c_str());
        std::printf("storage=%s\n", context.settings.storageDir.c_str());
        // With test controls the demo owner is printed also when the seed comes later, by a reset.
        if (seeded || settings.testControls) {
            std::printf("demo_email=%s\n", context.settings.demoEmail.c_str());
            std::printf("demo_password=%s\n", context.settings.demoPassword.c_str());
        }
        std::printf("ready\n");
        std::fflush(stdout);

        std::thread waiter([&server, signals]() {
            int received = 0;
            sigwait(&signals, &received);
            server.stop();
        });
        const bool ok = server.serve();
        // serve() also returns when the listener fails; wake the signal thread so it can end.
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
        return ok ? 0 : 1;
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "quenlar-backend: %s\n", failure.what());
        return 1;
    }
}
