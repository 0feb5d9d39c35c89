/*
 * Turns the bytes of a TZif file into a sorted list of offset changes and converts between UTC and
 * wall-clock seconds with it. Loading checks the identifier, reads the whole file and hands its
 * bytes to the parser, which walks them strictly front to back: header, body, and for version 2
 * and later a second header and body. The fields are assigned only after the last check, so a
 * failed parse leaves the zone as it was. Lookups are binary searches over the transitions, and
 * the way back from local time is built on two such lookups.
 */
#include "time_zone.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace backend {

namespace {

// The loop runs one step past the last character so that the final part is checked like those
// ended by a "/". In "Europe//Berlin" the second slash closes an empty part and the identifier is
// refused.
bool safeIdentifier(const std::string &identifier)
{
    if (identifier.empty() || identifier.size() > 64 || identifier.front() == '/' || identifier.back() == '/') {
        return false;
    }
    std::size_t partStart = 0;
    for (std::size_t i = 0; i <= identifier.size(); ++i) {
        if (i == identifier.size() || identifier[i] == '/') {
            const std::string part = identifier.substr(partStart, i - partStart);
            if (part.empty() || part == "." || part == ".." || part.front() == '.') {
                return false;
            }
            partStart = i + 1;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(identifier[i]);
        if (!std::isalnum(c) && c != '_' && c != '+' && c != '-') {
            return false;
        }
    }
    return true;
}

// A cursor over the bytes that does no bounds checks when it reads, so callers ask has() for a
// whole block first. It keeps a reference, so the string must outlive it.
class Reader {
public:
    explicit Reader(const std::string &bytes) : _bytes(bytes) {}

    bool has(std::size_t count) const { return _position + count <= _bytes.size(); }
    void skip(std::size_t count) { _position += count; }
    std::size_t position() const { return _position; }

    std::int64_t bigEndian(int size)
    {
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i) {
            value = (value << 8) | static_cast<unsigned char>(_bytes[_position++]);
        }
        // A negative value shorter than 8 bytes needs its upper bits filled: the four bytes FF FF
        // F1 F0 have bit 31 set and become -3600. At 8 bytes the value is complete, and a shift by
        // 64 would be undefined.
        if (size < 8 && (value & (std::uint64_t{1} << (size * 8 - 1)))) {
            value |= ~std::uint64_t{0} << (size * 8); // sign extension
        }
        return static_cast<std::int64_t>(value);
    }

    std::uint8_t byte() { return static_cast<unsigned char>(_bytes[_position++]); }

private:
    const std::string &_bytes;
    std::size_t _position = 0;
};

struct Header {
    char version = 0;
    std::int64_t isUtCount = 0;
    std::int64_t isStdCount = 0;
    std::int64_t leapCount = 0;
    std::int64_t timeCount = 0;
    std::int64_t typeCount = 0;
    std::int64_t charCount = 0;
};

// The 44 bytes are the 4 of the magic, the version, 15 reserved ones and six counts of 4 bytes,
// read in the order the file stores them. The bytes passed must be those the reader walks, as the
// magic is compared at its position.
bool readHeader(Reader &reader, const std::string &bytes, Header &header)
{
    if (!reader.has(44) || bytes.compare(reader.position(), 4, "TZif") != 0) {
        return false;
    }
    reader.skip(4);
    header.version = static_cast<char>(reader.byte());
    reader.skip(15);
    header.isUtCount = reader.bigEndian(4);
    header.isStdCount = reader.bigEndian(4);
    header.leapCount = reader.bigEndian(4);
    header.timeCount = reader.bigEndian(4);
    header.typeCount = reader.bigEndian(4);
    header.charCount = reader.bigEndian(4);
    // At least one type is required because the parser takes the first one as the initial offset.
    // At most 256 fit, since transitions name their type by a single byte.
    return header.isUtCount >= 0 && header.isStdCount >= 0 && header.leapCount >= 0 && header.timeCount >= 0
           && header.typeCount > 0 && header.charCount >= 0 && header.typeCount <= 256;
}

// Bytes that follow a header: per transition an instant and a type index, per type 6 bytes, per
// leap second an instant and a 4-byte correction. With 4-byte instants, 2 transitions, 2 types and
// 8 abbreviation characters, that is 8 + 2 + 12 + 8 = 30.
std::int64_t bodySize(const Header &header, int timeSize)
{
    return header.timeCount * timeSize + header.timeCount + header.typeCount * 6 + header.charCount
           + header.leapCount * (timeSize + 4) + header.isStdCount + header.isUtCount;
}

} // namespace

TimeZone TimeZone::load(const std::string &identifier, const std::string &root)
{
    TimeZone zone;
    if (identifier == "Etc/UTC" || !safeIdentifier(identifier)) {
        return zone;
    }
    std::ifstream in(root + "/" + identifier, std::ios::binary);
    if (!in) {
        return zone;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The result can be ignored: a failed parse leaves the zone at its default, UTC.
    zone.parse(bytes.str());
    return zone;
}

bool TimeZone::parse(const std::string &bytes)
{
    Reader reader(bytes);
    Header header;
    if (!readHeader(reader, bytes, header)) {
        return false;
    }
    int timeSize = 4;
    if (header.version >= '2') {
        // The second part of a version 2+ file repeats the data with 64-bit instants; it is the one to read.
        const std::int64_t skip = bodySize(header, 4);
        if (!reader.has(static_cast<std::size_t>(skip))) {
            return false;
        }
        reader.skip(static_cast<std::size_t>(skip));
        if (!readHeader(reader, bytes, header)) {
            return false;
        }
        timeSize = 8;
    }
    // Checked before the vectors are allocated, so a count in the header cannot ask for more
    // entries than the file has bytes for, and the reads below need no checks of their own.
    if (!reader.has(static_cast<std::size_t>(bodySize(header, timeSize)))) {
        return false;
    }
    std::vector<std::int64_t> transitions(static_cast<std::size_t>(header.timeCount));
    for (auto &transition : transitions) {
        transition = reader.bigEndian(timeSize);
    }
    std::vector<std::uint8_t> typeIndices(static_cast<std::size_t>(header.timeCount));
    for (auto &index : typeIndices) {
        index = reader.byte();
        // The types come later in the file, so the index is checked against the header's count.
        if (index >= header.typeCount) {
            return false;
        }
    }
    std::vector<std::int32_t> typeOffsets(static_cast<std::size_t>(header.typeCount));
    for (auto &offset : typeOffsets) {
        offset = static_cast<std::int32_t>(reader.bigEndian(4));
        reader.skip(2); // is-dst flag and abbreviation index
        if (offset < -25 * 3600 || offset > 26 * 3600) {
            return false;
        }
    }
    // The binary search in offsetAt needs ascending instants.
    if (!std::is_sorted(transitions.begin(), transitions.end())) {
        return false;
    }
    _transitions = std::move(transitions);
    _offsets.clear();
    for (const std::uint8_t index : typeIndices) {
        _offsets.push_back(typeOffsets[index]);
    }
    // Instants before the first transition use the first local time type.
    _initialOffset = typeOffsets.front();
    return true;
}

std::int64_t TimeZone::offsetAt(std::int64_t utcSeconds) const
{
    // Finds the first transition later than the instant; the one before it is in force. With
    // transitions at 100 and 200, the instant 100 already uses the offset at index 0, and 99 the
    // initial one.
    const auto after = std::upper_bound(_transitions.begin(), _transitions.end(), utcSeconds);
    if (after == _transitions.begin()) {
        return _initialOffset;
    }
    return _offsets[static_cast<std::size_t>(after - _transitions.begin() - 1)];
}

std::int64_t TimeZone::toUtc(std::int64_t localSeconds) const
{
    // No zone changes its offset twice within a day: the offsets in force a day either side are the only
    // candidates.
    constexpr std::int64_t kDay = 86'400;
    const std::int64_t before = offsetAt(localSeconds - kDay);
    const std::int64_t after = offsetAt(localSeconds + kDay);
    const std::int64_t first = localSeconds - before;
    const std::int64_t second = localSeconds - after;
    const bool firstFits = offsetAt(first) == before;
    const bool secondFits = offsetAt(second) == after;
    // Both fit when the clocks go back. For 02:30 on a night going from +2 to +1 at 01:00 UTC, the
    // candidates are 00:30 and 01:30 UTC, and the smaller is the first occurrence.
    if (firstFits && secondFits) {
        return std::min(first, second);
    }
    if (secondFits) {
        return second;
    }
    // Valid with the earlier offset, or inside a gap: read with the offset before the jump.
    return first;
}

} // namespace backend
