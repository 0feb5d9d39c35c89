/*
 * Keeps sort keys by row offset for a bounded number of reads, all under one mutex. remember files
 * a start under the key made by readKey, and find returns the nearest one at or before the wanted
 * offset. Both compare state numbers: a newer state empties the store, an older one is ignored.
 */
#include "page_anchors.h"

#include <algorithm>
#include <bit>

namespace backend {

std::optional<PageAnchors::Start> PageAnchors::find(const std::string &read, std::uint64_t state, long long offset)
{
    std::lock_guard lock(_mutex);
    if (state != _state) {
        return std::nullopt;
    }
    const auto it = _reads.find(read);
    if (it == _reads.end()) {
        return std::nullopt;
    }
    it->second.used = ++_uses;
    const auto &starts = it->second.starts;
    // upper_bound gives the first start beyond the offset, so the wanted one is just before it.
    // With starts at 20 and 40, offset 45 gives 40, 20 gives 20 and 10 gives none.
    auto start = starts.upper_bound(offset);
    if (start == starts.begin()) {
        return std::nullopt;
    }
    --start;
    return Start{start->first, start->second};
}

void PageAnchors::remember(const std::string &read, std::uint64_t state, Start start)
{
    if (start.offset <= 0) {
        return;
    }
    std::lock_guard lock(_mutex);
    if (state < _state) {
        return;
    }
    if (state > _state) {
        _reads.clear();
        _state = state;
    }
    auto it = _reads.find(read);
    if (it == _reads.end()) {
        if (_reads.size() >= kMaxReads) {
            _reads.erase(std::min_element(_reads.begin(), _reads.end(),
                                          [](const auto &a, const auto &b) { return a.second.used < b.second.used; }));
        }
        it = _reads.emplace(read, Read{}).first;
    }
    Read &entry = it->second;
    entry.used = ++_uses;
    // An offset already present is only overwritten, so nothing has to go for it.
    if (entry.starts.size() >= kMaxStarts && !entry.starts.count(start.offset)) {
        entry.starts.erase(entry.starts.begin());
    }
    entry.starts[start.offset] = std::move(start.keyBefore);
}

void PageAnchors::clear()
{
    std::lock_guard lock(_mutex);
    _reads.clear();
}

std::string PageAnchors::readKey(const std::string &sql, const std::vector<SqlValue> &binds)
{
    // Each value with its kind and length, so that no two lists of values give the same key.
    std::string key = sql;
    for (const SqlValue &value : binds) {
        key += '\0';
        if (std::holds_alternative<std::nullptr_t>(value)) {
            key += 'n';
        } else if (const auto *i = std::get_if<std::int64_t>(&value)) {
            key += 'i' + std::to_string(*i);
        } else if (const auto *d = std::get_if<double>(&value)) {
            // The exact bits, because std::to_string on a double keeps six decimals and would give
            // close values the same key.
            key += 'd' + std::to_string(std::bit_cast<std::uint64_t>(*d));
        } else {
            const auto &text = std::get<std::string>(value);
            key += 't' + std::to_string(text.size()) + ':' + text;
        }
    }
    return key;
}

} // namespace backend
