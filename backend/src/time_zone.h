#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The UTC offsets of one zone, read from the system's time-zone database (TZif files under /usr/share/zoneinfo).
// Weekly summaries follow the wall clock of the user's zone, as the console computes them.
namespace backend {

class TimeZone {
public:
    // UTC: the zone for an empty identifier, "Etc/UTC", and every identifier that cannot be read.
    TimeZone() = default;

    // The zone of an identifier such as "Europe/Berlin". Only letters, digits, "_", "+", "-" and "/" between
    // non-empty parts are looked up; anything else (a "..", an absolute path) gives UTC without touching a file.
    static TimeZone load(const std::string &identifier, const std::string &root = "/usr/share/zoneinfo");
    // Reads a TZif file's bytes; false (and the zone unchanged) when they are not one.
    bool parse(const std::string &bytes);

    bool isUtc() const { return _transitions.empty() && _initialOffset == 0; }
    // Seconds east of UTC in force at an instant (seconds since 1970 UTC). After the last transition the file
    // holds, its offset stays in force.
    std::int64_t offsetAt(std::int64_t utcSeconds) const;
    // The instant of a wall-clock time (local seconds since 1970). A time that occurs twice gives the earlier
    // instant; a time skipped by a jump forward gives the instant that many seconds after the jump, so 02:30 on the
    // night the clocks go from 02:00 to 03:00 reads 03:30.
    std::int64_t toUtc(std::int64_t localSeconds) const;

private:
    std::vector<std::int64_t> _transitions; // instants, ascending
    std::vector<std::int32_t> _offsets; // in force from the transition of the same index
    std::int32_t _initialOffset = 0; // before the first transition
};

} // namespace backend
