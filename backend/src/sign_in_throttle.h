#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace backend {

// Counts failed password sign-ins per address and per client (the peer address of the connection) over a sliding
// window, so that guessing is refused before it costs a password hash. A sign-in is admitted only while both of its
// counts are below their limits; it counts from its admission (so that sign-ins running side by side cannot pass the
// limit together) and is forgiven once it turns out not to be a wrong password. Used from any thread.
class SignInThrottle {
public:
    struct Limits {
        std::int64_t perAddress;
        std::int64_t perClient;
        std::int64_t windowMicros;
    };

    // An admitted sign-in, to be forgiven when its password was not wrong.
    struct Admission {
        std::string address;
        std::string client;
        std::int64_t at = 0;
    };

    // The admission, or the seconds until the first count of a full limit leaves the window.
    struct Decision {
        std::optional<Admission> admitted;
        std::int64_t retryAfterSeconds = 0;
    };

    Decision admit(const std::string &address, const std::string &client, std::int64_t nowMicros, const Limits &limits);
    void forgive(const Admission &admission);
    void clear();

private:
    using Counts = std::unordered_map<std::string, std::deque<std::int64_t>>;

    // The count of `key` within the window (older entries dropped); keys without any go once the map grows.
    std::deque<std::int64_t> &current(Counts &counts, const std::string &key, std::int64_t since);
    static void forgiveIn(Counts &counts, const std::string &key, std::int64_t at);

    std::mutex _mutex;
    Counts _byAddress;
    Counts _byClient;
};

} // namespace backend
