#pragma once

#include "database.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace backend {

// Where the pages of a read begin, remembered from the pages served before: the sort key of the row just before
// each one. A page far into a long list is then found from the end of an earlier page instead of by stepping over
// every row before it. What is remembered holds for one state of the database (ReadTransaction::state) only.
class PageAnchors {
public:
    // Reads remembered at most (beyond them the one used longest ago goes), and starts per read (beyond them the
    // first goes).
    static constexpr std::size_t kMaxReads = 32;
    static constexpr std::size_t kMaxStarts = 4096;

    struct Start {
        long long offset = 0; // of the page's first row
        std::vector<SqlValue> keyBefore; // the sort key of the row at offset - 1
    };

    // The latest remembered start at or before `offset` (and after 0) of `read` (the statement's text and bound
    // values, see readKey) in `state`.
    std::optional<Start> find(const std::string &read, std::uint64_t state, long long offset);
    void remember(const std::string &read, std::uint64_t state, Start start);
    void clear();
    // A statement's text and bound values as one key.
    static std::string readKey(const std::string &sql, const std::vector<SqlValue> &binds);

private:
    struct Read {
        std::map<long long, std::vector<SqlValue>> starts;
        std::uint64_t used = 0;
    };

    std::mutex _mutex;
    std::uint64_t _state = 0;
    std::uint64_t _uses = 0;
    std::map<std::string, Read> _reads;
};

} // namespace backend
