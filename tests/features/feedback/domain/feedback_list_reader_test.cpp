/*
 * Checks that FeedbackListReader::read, which turns the bytes of a list body straight into
 * records, gives the same records as the general reading, which parses the body with nlohmann and
 * hands each row to FeedbackModel::fromJson. readEachRow is the yardstick, and both tests compare
 * against it by model equality. The first test walks hand-written bodies: those the reader must
 * take, and those it must turn down with false and an empty vector. The second builds pages of
 * random rows, all of a shape the reader must take.
 */
#include "features/feedback/domain/feedback_list_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// What the general reading gives for a list body.
std::vector<FeedbackModel> readEachRow(const std::string &body)
{
    // A refused row or broken JSON throws here instead of giving a shorter list, so this is called
    // only for bodies that are expected to be read.
    std::vector<FeedbackModel> feedbacks;
    for (const Json &row : Json::parse(body))
        feedbacks.push_back(FeedbackModel::fromJson(row));
    return feedbacks;
}

// The pieces join into one object without spaces. The replacements in the first test look for its
// exact text, so a change of spelling here has to be made there too.
const char *const kPlainRow = R"({"id":"f-1","restaurant_id":"r-1","table_id":null,"rating":4,"comment":"Soup",)"
                              R"("tags":["food"],"negative_tags":null,"ai_analysis":null,)"
                              R"("created_at":"2026-03-07T09:05:00.123456+00:00"})";

TEST(FeedbackListReader, GivesTheRecordsOfEachRowOrLeavesTheBodyToTheGeneralReading)
{
    const std::string plain = kPlainRow;
    // One vector for every body, as page after page: nothing of an earlier body stays in it.
    std::vector<FeedbackModel> feedbacks;
    // Bodies read straight into records: the same records as row by row.
    const std::vector<std::string> read = {
        "[]",
        " [ " + plain + " , " + plain + " ] ",
        R"([{"created_at":"2026-01-05T12:00:00Z","rating":18446744073,"restaurant_id":"r","id":"a",)"
        R"("tags":["value","food","nonsense",3,null,"food"],"negative_tags":[],"ip_hash":"h",)"
        R"("ai_analysis":{"summary":null,"categories":{"food":{"mentioned":1,"polarity":"Positive",)"
        R"("confidence":1,"evidence":null},"drinks":7,"service":{"mentioned":true,"polarity":"mixed",)"
        R"("confidence":0.35,"evidence":"Slow \u00fc \ud83d\ude00"}}}},)"
        R"({"id":"b","restaurant_id":"r","rating":-2,"created_at":"2026-01-05","ai_analysis":"none",)"
        R"("comment":""},)"
        R"({"id":"c","restaurant_id":"r","rating":0,"created_at":"2026-01-05T12:00:00+02:00",)"
        R"("ai_analysis":{"categories":"none"}},)"
        R"({"id":"d","restaurant_id":"r","rating":5,"created_at":"2026-01-05T12:00:00Z",)"
        R"("ai_analysis":{"categories":{"atmosphere":{},"value":{"polarity":null,"confidence":null}}}})"
        "]",
    };
    // The long body packs several edge cases into four rows: the rating 18446744073 needs more
    // than 32 bits, the tags hold an unknown word, a number and a null, the times come with Z,
    // with an offset and as a bare date, and the evidence ends in a surrogate pair that stands for
    // one character.
    for (const std::string &body : read) {
        SCOPED_TRACE(body);
        ASSERT_TRUE(FeedbackListReader::read(QByteArray::fromStdString(body), feedbacks));
        EXPECT_EQ(feedbacks, readEachRow(body));
    }

    // Bodies of another shape, or that the general reading refuses or reads in its own way: nothing.
    const auto with = [&plain](const std::string &replaced, const std::string &by) {
        // The replaced text must occur in the plain row: otherwise find gives npos and replace
        // throws std::out_of_range. Replacing "rating":4 by "rating":4.5, for example, gives a
        // list of one row that differs from the plain one in that number alone.
        std::string changed = plain;
        changed.replace(changed.find(replaced), replaced.size(), by);
        return "[" + changed + "]";
    };
    // False does not mean that the row is bad. The general reading cuts a rating of 4.5 to 4 and
    // takes a summary of 3 as absent, yet the reader leaves both to it. The border is narrow:
    // categories given as a text are read directly above, while categories given as a list are
    // left.
    const std::vector<std::string> left = {
        "",
        "[",
        "{}",
        "42",
        "[1]",
        "[[]]",
        "[" + plain + "] x",
        "[" + plain + ",]",
        with(R"("rating":4)", R"("rating":4.5)"),
        with(R"("rating":4)", R"("rating":"4")"),
        with(R"("rating":4)", R"("rating":18446744073709551615)"),
        with(R"("rating":4,)", ""),
        with(R"("id":"f-1")", R"("id":1)"),
        with(R"("comment":"Soup")", R"("comment":false)"),
        with(R"("comment":"Soup")", R"("comment":"Soup","comment":"Stew")"),
        with(R"("comment":"Soup")", R"("comment":"Soup","extra":1)"),
        with(R"("tags":["food"])", R"("tags":"food")"),
        with(R"("tags":["food"])", R"("tags":[["food"]])"),
        with(R"("ai_analysis":null)", R"("ai_analysis":[])"),
        with(R"("ai_analysis":null)", R"("ai_analysis":{"summary":3})"),
        with(R"("ai_analysis":null)", R"("ai_analysis":{"categories":[]})"),
        with(R"("ai_analysis":null)", R"("ai_analysis":{"categories":{"food":{"polarity":1}}})"),
        with(R"("ai_analysis":null)", R"("ai_analysis":{"categories":{"food":{"confidence":"high"}}})"),
        with(R"("ai_analysis":null)", R"("ai_analysis":{"categories":{"food":{"evidence":[]}}})"),
        with(R"("ai_analysis":null)", R"("ai_analysis":{"categories":{"dessert":{}}})"),
        with(R"("2026-03-07T09:05:00.123456+00:00")", R"("yesterday")"),
    };
    for (const std::string &body : left) {
        SCOPED_TRACE(body);
        // Fills the vector with one record first. Without this the check for emptiness below would
        // also pass if a refused body left the vector untouched.
        ASSERT_TRUE(FeedbackListReader::read(QByteArray::fromStdString("[" + plain + "]"), feedbacks));
        EXPECT_FALSE(FeedbackListReader::read(QByteArray::fromStdString(body), feedbacks));
        EXPECT_TRUE(feedbacks.empty());
    }
}

// Random rows of every shape the reader takes: keys in any order, optional keys absent or null, all kinds of
// analysis content. Each page of them gives exactly the records of the general reading.
TEST(FeedbackListReader, RandomRowsGiveTheRecordsOfTheGeneralReading)
{
    // The fixed seed repeats the same rows on each run with the same standard library, so a
    // failing page can be produced again.
    std::mt19937 random(38);
    // Both bounds of the distribution are inclusive, hence the minus one. A pool must not be
    // empty, as size() - 1 would then wrap to a huge index.
    const auto pick = [&random](const std::vector<Json> &values) {
        return values[std::uniform_int_distribution<size_t>(0, values.size() - 1)(random)];
    };
    // The texts must be valid UTF-8, because dump() throws on broken bytes. It writes the
    // non-ASCII letters as they are but the line break as an escape, so both ways through a string
    // are used.
    const std::vector<Json> texts = {"", "Soup", " cold  soup! ", "Ünïcödé \u00df", "\xf0\x9f\x98\x80 great", "a\nb"};
    // The last three entries are not known ids. In a tag list they are merely skipped, whereas an
    // unknown key under categories would make the reader turn the body down, so the category keys
    // below come from a fixed list.
    const std::vector<Json> categoryIds = {"food", "drinks", "service", "atmosphere", "value", "dessert", 4, nullptr};
    const std::vector<Json> polarities = {"positive", "negative", "mixed", "none", "Mixed", nullptr};
    // Holds whole numbers, values outside 0 to 1 and one that is written with an exponent, since
    // each takes another form in the body.
    const std::vector<Json> confidences = {0.0, 0.1, 0.55, 0.99, 1, 2, -0.5, 1e-9, nullptr};
    const std::vector<Json> mentions = {true, false, 1, "yes", nullptr};
    const std::vector<Json> times = {"2026-03-07T09:05:00.123456+00:00", "2026-01-05T12:00:00Z",
                                     "2025-12-31T23:30:00-05:00", "2026-01-05"};
    // Of the four choices, 0 leaves the key out, 1 writes null, and 2 and 3 write the value, so
    // half of the optional keys carry one on average. The value is drawn by the caller even when
    // it is then left out.
    const auto maybe = [&random](Json &object, const char *key, const Json &value) {
        const int choice = std::uniform_int_distribution<int>(0, 3)(random);
        if (choice == 0)
            return;
        object[key] = choice == 1 ? Json(nullptr) : value;
    };
    const auto list = [&](const std::vector<Json> &pool) {
        Json values = Json::array();
        for (int n = std::uniform_int_distribution<int>(0, 4)(random); n > 0; --n)
            values.push_back(pick(pool));
        return values;
    };
    for (int page = 0; page < 20; ++page) {
        std::string body = "[";
        for (int i = 0; i < 50; ++i) {
            Json row = Json::object();
            // A page has 50 rows but the numbers step by 100, so page 0 has f-0 to f-49, page 1
            // starts at f-100, and no id repeats.
            row["id"] = "f-" + std::to_string(page * 100 + i);
            row["restaurant_id"] = "r-1";
            // The four keys set directly are required, so they never go through maybe. The rating
            // stays whole because a fraction would be left to the general reading.
            row["rating"] = std::uniform_int_distribution<int>(-3, 8)(random);
            row["created_at"] = pick(times);
            maybe(row, "table_id", "t-" + std::to_string(i % 7));
            maybe(row, "comment", pick(texts));
            maybe(row, "ip_hash", "abc");
            maybe(row, "tags", list(categoryIds));
            maybe(row, "negative_tags", list(categoryIds));
            Json categories = Json::object();
            for (const char *category : {"food", "drinks", "service", "atmosphere", "value"}) {
                Json entry = Json::object();
                maybe(entry, "mentioned", pick(mentions));
                maybe(entry, "polarity", pick(polarities));
                maybe(entry, "confidence", pick(confidences));
                maybe(entry, "evidence", pick(texts));
                // One draw in six puts the number 3 where an object belongs. The reader has to
                // take such an entry, as it does for drinks in the first test.
                maybe(categories, category, std::uniform_int_distribution<int>(0, 5)(random) ? entry : Json(3));
            }
            Json analysis = Json::object();
            maybe(analysis, "summary", pick(texts));
            maybe(analysis, "categories", categories);
            maybe(row, "ai_analysis", std::uniform_int_distribution<int>(0, 5)(random) ? analysis : Json("x"));
            // The keys in a random order, as another server might write them.
            std::vector<std::string> parts;
            // Json keeps its keys sorted, so dumping the whole row would always give alphabetical
            // order. Joining the members by hand lets them be shuffled; the objects nested inside
            // a value stay sorted.
            for (const auto &[key, value] : row.items())
                parts.push_back(Json(key).dump() + ":" + value.dump());
            std::shuffle(parts.begin(), parts.end(), random);
            body += (i ? ",{" : "{");
            for (size_t p = 0; p < parts.size(); ++p)
                body += (p ? "," : "") + parts[p];
            body += "}";
        }
        body += "]";
        SCOPED_TRACE(body);
        std::vector<FeedbackModel> feedbacks;
        ASSERT_TRUE(FeedbackListReader::read(QByteArray::fromStdString(body), feedbacks));
        EXPECT_EQ(feedbacks, readEachRow(body));
    }
}

} // namespace
