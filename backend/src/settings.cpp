/*
 * Settles the start-up settings from three sources: the command line, the environment and a JSON
 * settings file. parseArguments checks the arguments and stores them as given; resolveSettings
 * then derives the paths still empty, creates folders and settles the keys and the demo password.
 * It has to come second, because an empty field is its sign that nothing was asked for. Values it
 * makes at random go back into the settings file, so that the next start reads the same ones.
 */
#include "settings.h"

#include "crypto.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace backend {

namespace {

// Has seven digits, as many as the length check on the text after "bench:" lets through; a larger
// bound needs that check widened too.
constexpr int kMaxBenchFeedbacks = 1'000'000;

std::string env(const char *name)
{
    // getenv gives null for an unset variable, which must not reach std::string. Unset and
    // set-but-empty come out the same, and callers treat both as not given.
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// With neither XDG_DATA_HOME nor HOME set, the folder is ./.local/share/quenlar-backend, relative
// to the working directory.
std::string defaultDataDir()
{
    std::string base = env("XDG_DATA_HOME");
    if (base.empty()) {
        const std::string home = env("HOME");
        base = (home.empty() ? std::string(".") : home) + "/.local/share";
    }
    return base + "/quenlar-backend";
}

} // namespace

// Stops at the first bad argument with its message in `error`; settings stored from the arguments
// before it stay changed, so the caller should not go on with them. An option given twice keeps
// its last value, except --allow-redirect, which collects.
bool parseArguments(const std::vector<std::string> &args, Settings &settings, std::string &error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // Takes the following argument and moves `i` onto it, so that the loop does not read the
        // value as an option. `arg` stays bound to the option itself, which is why messages made
        // after the move still name it.
        const auto next = [&](std::string &out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // A whole number of at least `least`.
        const auto nextCount = [&](int &out, int least) {
            std::string text;
            if (!next(text)) {
                return false;
            }
            // stoi throws on text without a number and on one too large for int. Both become
            // `least - 1`, so that the single range check below reports them: for
            // --max-connections, "abc" becomes 7 and is refused as below 8.
            try {
                out = std::stoi(text);
            } catch (...) {
                out = least - 1;
            }
            if (out < least) {
                error = arg + " must be at least " + std::to_string(least);
                return false;
            }
            return true;
        };
        std::string value;
        if (arg == "--port") {
            if (!next(value)) {
                return false;
            }
            // As in nextCount, a failed parse becomes a value outside the range, here -1. Port 0
            // passes, since Server::bind takes it as a request for a free port.
            try {
                settings.port = std::stoi(value);
            } catch (...) {
                settings.port = -1;
            }
            if (settings.port < 0 || settings.port > 65535) {
                error = "bad port: " + value;
                return false;
            }
        } else if (arg == "--db") {
            if (!next(settings.dbPath)) {
                return false;
            }
        } else if (arg == "--data-dir") {
            if (!next(settings.dataDir)) {
                return false;
            }
        } else if (arg == "--storage") {
            if (!next(settings.storageDir)) {
                return false;
            }
        } else if (arg == "--settings") {
            if (!next(settings.settingsPath)) {
                return false;
            }
        } else if (arg == "--site-url") {
            if (!next(settings.siteUrl)) {
                return false;
            }
        } else if (arg == "--seed") {
            if (!next(value)) {
                return false;
            }
            const std::string benchPrefix = "bench:";
            if (value.rfind(benchPrefix, 0) == 0) {
                const std::string count = value.substr(benchPrefix.size());
                // Digits only and at most seven of them, so stoi can neither throw nor overflow.
                // Anything else counts as 0 and fails the range check: "bench:500" gives 500,
                // while "bench:", "bench:-5" and "bench:12345678" are refused.
                const bool digits =
                    !count.empty() && count.size() <= 7 && count.find_first_not_of("0123456789") == std::string::npos;
                const int feedbacks = digits ? std::stoi(count) : 0;
                if (feedbacks < 1 || feedbacks > kMaxBenchFeedbacks) {
                    error =
                        "bad seed: " + value + " (bench:N with N from 1 to " + std::to_string(kMaxBenchFeedbacks) + ")";
                    return false;
                }
                settings.benchFeedbacks = feedbacks;
            } else if (value == "demo") {
                settings.seedDemo = true;
            } else {
                error = "unknown seed: " + value + " (\"demo\" or \"bench:N\")";
                return false;
            }
        } else if (arg == "--demo-password") {
            if (!next(settings.demoPassword)) {
                return false;
            }
        } else if (arg == "--password-iterations") {
            if (!nextCount(settings.passwordIterations, 1000)) {
                return false;
            }
        } else if (arg == "--allow-redirect") {
            if (!next(value)) {
                return false;
            }
            settings.allowedRedirects.push_back(value);
        } else if (arg == "--read-timeout-ms") {
            if (!nextCount(settings.readTimeoutMs, 100)) {
                return false;
            }
        } else if (arg == "--max-connections") {
            if (!nextCount(settings.maxConnections, 8)) {
                return false;
            }
        } else if (arg == "--confirmations") {
            settings.confirmations = true;
        } else if (arg == "--reset") {
            settings.reset = true;
        } else if (arg == "--test-controls") {
            settings.testControls = true;
        } else {
            error = "unknown argument: " + arg;
            return false;
        }
    }
    return true;
}

// The order matters: the other default paths are built from dataDir, and the settings file can be
// read only once its path is known. Throws when a folder cannot be created or the settings file
// cannot be used or written.
void resolveSettings(Settings &settings)
{
    if (settings.dataDir.empty()) {
        settings.dataDir = defaultDataDir();
    }
    std::filesystem::create_directories(settings.dataDir);
    if (settings.dbPath.empty()) {
        settings.dbPath = settings.dataDir + "/backend.sqlite3";
    }
    if (settings.storageDir.empty()) {
        settings.storageDir = settings.dataDir + "/storage";
    }
    if (settings.settingsPath.empty()) {
        settings.settingsPath = settings.dataDir + "/settings.json";
    }
    std::filesystem::create_directories(settings.storageDir);

    // Starts as an empty object, so that a first start without a file finds no keys and generates
    // them all.
    nlohmann::json stored = nlohmann::json::object();
    if (std::ifstream in(settings.settingsPath); in) {
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions turned off, broken JSON yields a discarded value, which is no object
        // either, so both cases end in the throw below. Going on instead would replace the file
        // and lose the keys it held.
        stored = nlohmann::json::parse(text.str(), nullptr, false);
        if (!stored.is_object()) {
            throw std::runtime_error("settings file is not a JSON object: " + settings.settingsPath);
        }
    }
    bool changed = false;
    // Overwrites `target` in any case. A value from the environment is used but not stored, so
    // removing the variable brings back the key in the file. An entry that is empty or not a
    // string counts as missing and is replaced. The prefix goes only on generated keys.
    const auto pick = [&](std::string &target, const char *envName, const char *key, const std::string &prefix) {
        target = env(envName);
        if (!target.empty()) {
            return;
        }
        if (stored.contains(key) && stored[key].is_string() && !stored[key].get<std::string>().empty()) {
            target = stored[key].get<std::string>();
            return;
        }
        target = prefix + crypto::randomToken(32);
        stored[key] = target;
        changed = true;
    };
    pick(settings.jwtSecret, "QUENLAR_BACKEND_JWT_SECRET", "jwt_secret", "");
    pick(settings.anonKey, "QUENLAR_BACKEND_ANON_KEY", "anon_key", "anon_");
    pick(settings.serviceKey, "QUENLAR_BACKEND_SERVICE_KEY", "service_key", "service_");
    pick(settings.crashKey, "QUENLAR_BACKEND_CRASH_KEY", "crash_key", "");
    // The demo owner's password is no constant of the program either; it is printed at start instead.
    if (const std::string password = env("QUENLAR_BACKEND_DEMO_PASSWORD"); !password.empty()) {
        // The environment wins even over --demo-password. A password from either of them is not
        // written to the settings file.
        settings.demoPassword = password;
    } else if (settings.demoPassword.empty()) {
        if (stored.contains("demo_password") && stored["demo_password"].is_string()
            && !stored["demo_password"].get<std::string>().empty()) {
            settings.demoPassword = stored["demo_password"].get<std::string>();
        } else {
            settings.demoPassword = "demo-" + crypto::randomToken(12);
            stored["demo_password"] = settings.demoPassword;
            changed = true;
        }
    }
    // The whole object is dumped, so entries this code does not know survive the rewrite. When
    // nothing was generated, the file is left untouched.
    if (changed) {
        // Written beside the target, so that the rename stays within one file system and swaps the
        // file in one step: a reader finds the old content or the new, not half of it.
        const std::string temp = settings.settingsPath + ".tmp";
        const std::string text = stored.dump(2) + "\n";
        // The mode given to open counts only when the file is created. A .tmp left from an earlier
        // run keeps its old mode, hence the fchmod before any secret is written.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) {
            throw std::runtime_error("cannot write " + temp);
        }
        ::fchmod(fd, 0600);
        // A short write counts as a failure too. The throw comes before the rename, so the
        // existing settings file stays as it was.
        const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        if (!written) {
            throw std::runtime_error("cannot write " + temp);
        }
        std::filesystem::rename(temp, settings.settingsPath);
    }
}

} // namespace backend
