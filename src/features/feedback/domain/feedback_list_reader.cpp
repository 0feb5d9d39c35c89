/*
 * Turns a JSON list of feedback rows into FeedbackModel records in one pass over the bytes, driven
 * by the SAX events of nlohmann::json. The start and end events move the Reader between levels,
 * key() picks the field, and scalar() stores the value at the current level and key. When a row
 * closes, finishRow() checks that its required keys were seen and appends the record. A callback
 * that returns false ends the parse at once, and read() then empties the vector, so a half-read
 * body leaves no records behind.
 */
#include "features/feedback/domain/feedback_list_reader.h"

#include <nlohmann/json.hpp>

#include <array>
#include <limits>
#include <map>
#include <string>

namespace {

using Json = nlohmann::json;

// Must equal the number of categories in FeedbackCategoryX::all(), which is indexed up to this
// count. With a shorter list the index would run past its end, and with a longer one the last
// categories would be unknown to the reader.
constexpr size_t kCategoryCount = 5;

// The category ids in category order, as the stored JSON spells them.
const std::array<std::string, kCategoryCount> &categoryIds()
{
    // Built on the first call and kept, so the ids are converted to std::string once and compare
    // directly with the strings the parser hands over.
    static const std::array<std::string, kCategoryCount> ids = [] {
        std::array<std::string, kCategoryCount> spelled;
        const QList<FeedbackCategory> &all = FeedbackCategoryX::all();
        for (size_t i = 0; i < kCategoryCount; ++i)
            spelled[i] = FeedbackCategoryX::id(all[qsizetype(i)]).toStdString();
        return spelled;
    }();
    return ids;
}

// The index is at once the position in FeedbackCategoryX::all(), the slot in Analysis::categories
// and the bit in seenCategories. The callers treat -1 differently: key() refuses the body, while a
// tag list drops the element.
int categoryIndex(const std::string &id)
{
    const auto &ids = categoryIds();
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == id)
            return int(i);
    }
    return -1;
}

// The keys of a row, of its analysis and of a category entry; each bit of a "seen" mask is one key.
enum RowKey {
    // The values count up from 0, so id is bit 0 and createdAt bit 9 of Row::seen. All of them
    // must stay below the bit width of unsigned.
    id,
    restaurantId,
    tableId,
    rating,
    comment,
    ipHash,
    tags,
    negativeTags,
    aiAnalysis,
    createdAt
};
const std::map<std::string, int> &rowKeys()
{
    static const std::map<std::string, int> keys{{"id", id},
                                                 {"restaurant_id", restaurantId},
                                                 {"table_id", tableId},
                                                 {"rating", rating},
                                                 {"comment", comment},
                                                 {"ip_hash", ipHash},
                                                 {"tags", tags},
                                                 {"negative_tags", negativeTags},
                                                 {"ai_analysis", aiAnalysis},
                                                 {"created_at", createdAt}};
    return keys;
}
enum AnalysisKey {
    summary,
    categories
};
enum EntryKey {
    mentioned,
    polarity,
    confidence,
    evidence
};

// Where the reader stands: each level is an object or list it has entered.
enum class Level {
    top,
    list,
    row,
    tagList,
    analysis,
    categoryMap,
    entry
};

// No stack of levels is needed, because each level can be entered from one other level only, so an
// end event knows where to return. A Reader serves one body: `done` and the level are not set back
// for a second.
class Reader : public nlohmann::json_sax<Json> {
public:
    explicit Reader(std::vector<FeedbackModel> &feedbacks) : _feedbacks(feedbacks) {}

    // Set when the outer list closes; read() asks for it besides the parser's own success.
    bool done = false;

    bool null() override { return scalar(Json::value_t::null, nullptr); }
    bool boolean(bool v) override { return scalar(Json::value_t::boolean, nullptr, v); }
    bool number_integer(number_integer_t v) override
    {
        // A whole number is passed in both forms, because the key decides which one is used:
        // rating takes `whole`, confidence takes `number`. A -3 arrives as -3 and as -3.0.
        return scalar(Json::value_t::number_integer, nullptr, false, v, double(v));
    }
    bool number_unsigned(number_unsigned_t v) override
    {
        // A value above 9223372036854775807 would change in the cast to qint64. The test comes
        // before the level is looked at, so such a number ends the reading at whatever key it
        // stands.
        if (v > number_unsigned_t(std::numeric_limits<qint64>::max()))
            return false;
        return scalar(Json::value_t::number_unsigned, nullptr, false, qint64(v), double(v));
    }
    bool number_float(number_float_t v, const string_t &) override
    {
        // The 0 for `whole` is a filler that is not read: rating, its one user, refuses this type.
        return scalar(Json::value_t::number_float, nullptr, false, 0, v);
    }
    bool string(string_t &v) override { return scalar(Json::value_t::string, &v); }
    bool binary(binary_t &) override { return false; }
    // Returning false makes malformed text an ordinary refusal, with no exception for the caller
    // to handle.
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override { return false; }

    bool start_array(std::size_t) override
    {
        if (_level == Level::top) {
            _level = Level::list;
            return true;
        }
        // No key event comes inside a list, so _key still names the tag list while its elements
        // arrive, and scalar() picks the target by it. A list within a tag list fails this test
        // and ends the reading.
        if (_level == Level::row && (_key == tags || _key == negativeTags)) {
            _level = Level::tagList;
            return true;
        }
        return false;
    }

    bool end_array() override
    {
        if (_level == Level::tagList) {
            _level = Level::row;
            return true;
        }
        if (_level == Level::list) {
            _level = Level::top;
            done = true;
            return true;
        }
        return false;
    }

    bool start_object(std::size_t) override
    {
        switch (_level) {
        case Level::list:
            // A fresh Row clears the mask and the optional fields. Without it, a row that leaves
            // out "table_id" would keep the table of the row before, and its "id" would count as
            // repeated.
            _row = Row{};
            _level = Level::row;
            return true;
        case Level::row:
            if (_key != aiAnalysis)
                return false;
            // Set for an empty object too, so {} gives an analysis with default verdicts, while
            // null gives none.
            _row.hasAnalysis = true;
            _analysis = Analysis{};
            _level = Level::analysis;
            return true;
        case Level::analysis:
            if (_key != categories)
                return false;
            _level = Level::categoryMap;
            return true;
        case Level::categoryMap:
            _entry = Entry{};
            // Kept apart because the keys inside the entry overwrite _key before end_object()
            // needs the category.
            _category = _key;
            _level = Level::entry;
            return true;
        default:
            return false;
        }
    }

    bool end_object() override
    {
        switch (_level) {
        case Level::row:
            return finishRow();
        case Level::analysis:
            _level = Level::row;
            return true;
        case Level::categoryMap:
            _level = Level::analysis;
            return true;
        case Level::entry:
            // A verdict is stored only when its entry closes. Categories the map does not name
            // keep the default-constructed one from the fresh Analysis.
            _analysis.categories[size_t(_category)] =
                FeedbackCategoryAnalysis(_entry.mentioned, _entry.polarity, _entry.confidence, _entry.evidence);
            _level = Level::categoryMap;
            return true;
        default:
            return false;
        }
    }

    bool key(string_t &name) override
    {
        int found = -1;
        // Points at the mask of the object now open, so one check below serves all four kinds. In
        // an entry, "confidence" is 2 and sets the bit of value 4; a second "confidence" finds it
        // set and ends the reading.
        unsigned *seen = nullptr;
        switch (_level) {
        case Level::row: {
            const auto known = rowKeys().find(name);
            found = known == rowKeys().end() ? -1 : known->second;
            seen = &_row.seen;
            break;
        }
        case Level::analysis:
            found = name == "summary" ? summary : name == "categories" ? categories : -1;
            seen = &_analysis.seen;
            break;
        case Level::categoryMap:
            found = categoryIndex(name);
            seen = &_analysis.seenCategories;
            break;
        case Level::entry:
            found = name == "mentioned"    ? mentioned
                    : name == "polarity"   ? polarity
                    : name == "confidence" ? confidence
                    : name == "evidence"   ? evidence
                                           : -1;
            seen = &_entry.seen;
            break;
        default:
            return false;
        }
        // A key of another shape, or one given twice: the general reading decides what it means.
        if (found < 0 || (*seen & (1u << found)))
            return false;
        *seen |= 1u << found;
        _key = found;
        return true;
    }

private:
    struct Row {
        unsigned seen = 0;
        QString id;
        QString restaurantId;
        std::optional<QString> tableId;
        qint64 rating = 0;
        std::optional<QString> comment;
        std::optional<QString> ipHash;
        QList<FeedbackCategory> tags;
        QList<FeedbackCategory> negativeTags;
        bool hasAnalysis = false;
        // Held as raw text until finishRow() parses it.
        std::string createdAt;
    };
    struct Analysis {
        unsigned seen = 0;
        unsigned seenCategories = 0;
        QString summary;
        std::array<FeedbackCategoryAnalysis, kCategoryCount> categories;
    };
    struct Entry {
        unsigned seen = 0;
        bool mentioned = false;
        FeedbackPolarity polarity = FeedbackPolarity::none;
        double confidence = 0.0;
        std::optional<QString> evidence;
    };

    static QString text(const std::string &value) { return QString::fromStdString(value); }

    // One value that is no object or list, at the key just read (or as an element of a tag list).
    bool scalar(Json::value_t type, std::string *value, bool flag = false, qint64 whole = 0, double number = 0.0)
    {
        const bool isNull = type == Json::value_t::null;
        // `value` points to a string only when this is true; the other callbacks pass nullptr.
        // Each use of *value below must therefore stay behind this test.
        const bool isText = type == Json::value_t::string;
        switch (_level) {
        case Level::row:
            switch (_key) {
            case id:
            case restaurantId:
            case createdAt:
                if (!isText)
                    return false;
                if (_key == id)
                    _row.id = text(*value);
                else if (_key == restaurantId)
                    _row.restaurantId = text(*value);
                else
                    _row.createdAt = std::move(*value);
                return true;
            case tableId:
            case comment:
            case ipHash: {
                if (!isNull && !isText)
                    return false;
                std::optional<QString> read = isNull ? std::nullopt : std::optional<QString>(text(*value));
                (_key == tableId ? _row.tableId : _key == comment ? _row.comment : _row.ipHash) = std::move(read);
                return true;
            }
            case rating:
                // Fractions are left to the general reading.
                if (type != Json::value_t::number_integer && type != Json::value_t::number_unsigned)
                    return false;
                _row.rating = whole;
                return true;
            case tags:
            case negativeTags:
                // Null leaves the list empty, as an absent key does. A real list does not come
                // here but through start_array().
                return isNull;
            case aiAnalysis:
                // Anything but an object is no analysis.
                return true;
            default:
                return false;
            }
        case Level::tagList:
            // Only texts can name a category; other elements are dropped.
            if (isText) {
                const int index = categoryIndex(*value);
                if (index >= 0)
                    (_key == tags ? _row.tags : _row.negativeTags).append(FeedbackCategoryX::all()[index]);
            }
            return true;
        case Level::analysis:
            if (_key == summary) {
                if (!isNull && !isText)
                    return false;
                _analysis.summary = isNull ? QString() : text(*value);
            }
            // "categories" that is no object counts as none.
            return true;
        case Level::categoryMap:
            // An entry that is no object is the default verdict, which the entry already holds.
            return true;
        case Level::entry:
            switch (_key) {
            case mentioned:
                // Any value but a JSON true counts as false and does not end the reading, so
                // neither 1 nor the text "true" marks a category as mentioned.
                _entry.mentioned = type == Json::value_t::boolean && flag;
                return true;
            case polarity:
                if (!isNull && !isText)
                    return false;
                if (isText) {
                    const std::string &word = *value;
                    // The comparison is exact, so "Positive" gives none, like any unknown word.
                    _entry.polarity = word == "positive"   ? FeedbackPolarity::positive
                                      : word == "negative" ? FeedbackPolarity::negative
                                      : word == "mixed"    ? FeedbackPolarity::mixed
                                                           : FeedbackPolarity::none;
                }
                return true;
            case confidence:
                // Null keeps the 0.0 of the fresh Entry.
                if (isNull)
                    return true;
                if (type != Json::value_t::number_integer && type != Json::value_t::number_unsigned
                    && type != Json::value_t::number_float)
                    return false;
                _entry.confidence = number;
                return true;
            case evidence:
                if (!isNull && !isText)
                    return false;
                _entry.evidence = isNull ? std::nullopt : std::optional<QString>(text(*value));
                return true;
            default:
                return false;
            }
        default:
            return false;
        }
    }

    bool finishRow()
    {
        // The bits 0, 1, 3 and 9 add up to 523. A row without "rating" has at most the other three
        // of them, 515, and is refused.
        constexpr unsigned required = (1u << id) | (1u << restaurantId) | (1u << rating) | (1u << createdAt);
        if ((_row.seen & required) != required)
            return false;
        const std::optional<ZInstant> created = ZInstant::tryParse(text(_row.createdAt));
        if (!created)
            return false;
        std::optional<FeedbackAIAnalysis> analysis;
        if (_row.hasAnalysis) {
            std::map<FeedbackCategory, FeedbackCategoryAnalysis> verdicts;
            // Every category gets a verdict, also those the JSON left out, so the map is complete.
            for (size_t i = 0; i < kCategoryCount; ++i)
                verdicts.emplace(FeedbackCategoryX::all()[qsizetype(i)], _analysis.categories[i]);
            analysis.emplace(std::move(_analysis.summary), std::move(verdicts));
        }
        // Moving out of _row is fine here, because start_object() replaces it before the next row
        // is filled.
        _feedbacks.emplace_back(FeedbackModel(std::move(_row.id), std::move(_row.restaurantId), std::move(_row.tableId),
                                              _row.rating, std::move(_row.comment), std::move(_row.ipHash),
                                              std::move(_row.tags), std::move(_row.negativeTags), std::move(analysis),
                                              *created));
        _level = Level::list;
        return true;
    }

    std::vector<FeedbackModel> &_feedbacks;
    Level _level = Level::top;
    // The three key enums share the same small numbers, so this value has a meaning only together
    // with _level: 1 is restaurantId in a row but polarity in an entry.
    int _key = -1;
    int _category = -1;
    Row _row;
    Analysis _analysis;
    Entry _entry;
};

} // namespace

bool FeedbackListReader::read(const QByteArray &body, std::vector<FeedbackModel> &feedbacks)
{
    feedbacks.clear();
    Reader reader(feedbacks);
    if (Json::sax_parse(body.cbegin(), body.cend(), &reader) && reader.done)
        return true;
    // Rows are appended while the parse runs, so if the third row is refused, two records are
    // already in the vector and must go.
    feedbacks.clear();
    return false;
}
