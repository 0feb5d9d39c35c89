/*
 * Checks how typed columns treat input: values of another type or out of range are refused with
 * the database's error code, and values at the edges are stored in one normal form. The refusals
 * are driven by the backend's own schema, so each table it lists is tried with the bad values kept
 * here per column type. The remaining tests write chosen values and read them back, and cover the
 * accepted spellings of a uuid, both in the parser alone and through the HTTP interfaces.
 */
#include "backend_test_support.h"

#include "crypto.h"
#include "schema.h"

#include <map>
#include <vector>

namespace backend_tests {
namespace {

// Values that a column of each type refuses, with the code the hosted database answers. Text and JSON columns take
// every JSON value.
struct Refused {
    Json value;
    const char *code;
};

// Built once and returned by reference, so lookups and end() of separate calls belong to the same
// map. A column type without an entry is skipped by the test.
const std::map<backend::ColumnType, std::vector<Refused>> &refusedByType()
{
    using T = backend::ColumnType;
    // For dates and times the codes separate two failures: 22007 for input that does not read as a
    // date at all, such as "abc" or 5, and 22008 for one of the right shape that names no valid
    // moment, such as 30 February or hour 25. The years 294277 and 5874898 are each one past the
    // last that PostgreSQL's timestamp and date can hold.
    static const std::map<T, std::vector<Refused>> refused = {
        {T::integer, {{"abc", "22P02"}, {"", "22P02"}, {true, "22P02"}, {2.5, "22P02"}, {Json::object(), "22P02"}}},
        {T::real, {{"abc", "22P02"}, {true, "22P02"}, {Json::array(), "22P02"}}},
        {T::boolean, {{"abc", "22P02"}, {Json::object(), "22P02"}}},
        {T::uuid, {{"abc", "22P02"}, {5, "22P02"}}},
        {T::timestamp,
         {{"abc", "22007"},
          {5, "22007"},
          {"0000-01-01T00:00:00Z", "22008"},
          {"0000-06-15", "22008"},
          {"2026-13-01T00:00:00Z", "22008"},
          {"2026-02-30T12:00:00Z", "22008"},
          {"2026-03-01T25:00:00Z", "22008"},
          {"294277-01-01T00:00:00Z", "22008"}}},
        {T::date,
         {{"abc", "22007"},
          {5, "22007"},
          {"0000-01-01", "22008"},
          {"2026-02-30", "22008"},
          {"5874898-01-01", "22008"}}},
    };
    return refused;
}

class ColumnTypes : public BackendTest {
protected:
    // A refusal in the table interface's error shape, with `code`.
    static void expectRefused(const BackendResponse &reply, const char *code)
    {
        // A failed ASSERT leaves only this helper, not the calling test, so the loop goes on with
        // the next column and reports every mismatch.
        ASSERT_EQ(reply.status, 400) << reply.body.toStdString();
        const Json error = reply.json();
        ASSERT_TRUE(error.is_object()) << reply.body.toStdString();
        EXPECT_EQ(error.value("code", ""), code);
        EXPECT_FALSE(error.value("message", "").empty());
        EXPECT_TRUE(error.contains("details") && error.contains("hint")) << error.dump();
    }
};

// Walks tables, columns and bad values and sends each combination as an insert and as an update.
// New tables and columns in the schema are covered without a change here, as long as their type
// has an entry in the map.
TEST_F(ColumnTypes, EveryTypedColumnRefusesValuesOfAnotherTypeWithTheHostedCode)
{
    const BackendSession owner = newOwner("types@example.test");
    const QString restaurant = createRestaurant(owner, "Typed");
    int checked = 0;
    for (const backend::Table &table : backend::restTables()) {
        for (const backend::Column &column : table.columns) {
            const auto cases = refusedByType().find(column.type);
            if (cases == refusedByType().end())
                continue;
            for (const Refused &c : cases->second) {
                // The body holds only the column under test. Other columns a table may require are
                // missing, so the type has to be checked before such a gap is reported, or the
                // code would differ.
                const Json body{{column.name, c.value}};
                SCOPED_TRACE(table.name + "." + column.name + " = " + c.value.dump());
                // The service key writes past row security, and is refused all the same; so is a change of a row.
                for (const auto &[method, path] :
                     {std::pair<QByteArray, QString>{"POST", QString::fromStdString("/rest/v1/" + table.name)},
                      {"PATCH", QString::fromStdString("/rest/v1/" + table.name + "?" + table.uniqueKeys[0][0]
                                                       + "=eq.00000000-0000-4000-8000-000000000000")}}) {
                    // Together with the outer trace this names table, column, value and method in
                    // a failure, which the helper's own line number could not tell.
                    SCOPED_TRACE(method.toStdString());
                    expectRefused(server().serviceRest(method, path, body), c.code);
                }
                // Counts pairs of column and value, not requests: each pair is sent twice.
                ++checked;
            }
        }
    }
    // Guards against a pass without any work: an empty schema or a map that matches no column
    // would otherwise check nothing.
    EXPECT_GT(checked, 50);

    // The owner's own settings row, as the console writes it.
    const BackendResponse threshold =
        server().rest("POST", "/rest/v1/user_settings?on_conflict=user_id",
                      Json{{"user_id", owner.userId.toStdString()}, {"critical_rating_threshold", "abc"}},
                      owner.accessToken, {{"Prefer", "resolution=merge-duplicates"}});
    expectRefused(threshold, "22P02");
    const BackendResponse lockedAt = server().rest("PATCH", "/rest/v1/restaurants?id=eq." + restaurant,
                                                   Json{{"locked_at", "0000-01-01T00:00:00Z"}}, owner.accessToken);
    expectRefused(lockedAt, "22008");
    // Nothing of a refused write was stored.
    for (const Json &row : server().serviceRest("GET", "/rest/v1/user_settings?user_id=eq." + owner.userId).json())
        EXPECT_NE(row["critical_rating_threshold"], "abc");
    // The column was never set successfully, so it must still be null, which nullptr stands for in
    // Json.
    EXPECT_EQ(
        server().serviceRest("GET", "/rest/v1/restaurants?select=locked_at&id=eq." + restaurant).json()[0]["locked_at"],
        nullptr);
}

TEST_F(ColumnTypes, ValuesOfTheColumnsTypeAreTakenUpToTheEdgesOfTheRange)
{
    const BackendSession owner = newOwner("edges@example.test");
    const QString restaurant = createRestaurant(owner, "Edges");
    // Each row gives the value sent and the value expected back. A number without a fraction
    // counts as an integer (599.0 becomes 599, while 2.5 is refused above), and timestamps come
    // back in UTC: 10:00 at +02:00 is stored as 08:00 at +00:00.
    const struct {
        const char *column;
        Json value;
        Json stored;
    } cases[] = {
        {"critical_rating_threshold", 4, 4},
        // Digits in a text are the integer they spell, as the hosted database reads them.
        {"critical_rating_threshold", "3", 3},
        {"weekly_summary_time_minutes", "600", 600},
        {"weekly_summary_time_minutes", 599.0, 599},
        {"newsletter_subscribed", "true", true},
        {"updated_at", "0001-01-01T00:00:00Z", "0001-01-01T00:00:00+00:00"},
        {"updated_at", "9999-12-31T23:59:59.999999Z", "9999-12-31T23:59:59.999999+00:00"},
        {"updated_at", "2026-03-01T10:00:00+02:00", "2026-03-01T08:00:00+00:00"},
    };
    // All cases write the same settings row, since the conflict on user_id merges into it. Each
    // sends one column and reads that column from the returned object.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.value.dump());
        const BackendResponse reply =
            server().rest("POST", "/rest/v1/user_settings?on_conflict=user_id&select=*",
                          Json{{"user_id", owner.userId.toStdString()}, {c.column, c.value}}, owner.accessToken,
                          {{"Prefer", "resolution=merge-duplicates,return=representation"},
                           {"Accept", "application/vnd.pgrst.object+json"}});
        // Accepts any success status, because an upsert may either create the row or change it.
        ASSERT_LT(reply.status, 300) << reply.body.toStdString();
        EXPECT_EQ(reply.json()[c.column], c.stored);
    }
    // The select limits the reply to the two dates, so the row can be compared as a whole below.
    // No single object is requested here, hence the index into an array.
    const BackendResponse date = server().serviceRest("POST", "/rest/v1/ai_summaries?select=period_start,period_end",
                                                      Json{{"restaurant_id", restaurant.toStdString()},
                                                           {"period_type", "weekly"},
                                                           {"period_start", "0001-01-01"},
                                                           {"period_end", "9999-12-31"}},
                                                      {{"Prefer", "return=representation"}});
    ASSERT_EQ(date.status, 201) << date.body.toStdString();
    EXPECT_EQ(date.json()[0], (Json{{"period_start", "0001-01-01"}, {"period_end", "9999-12-31"}}));
}

// A uuid is read in every form the database reads: any letter case, in braces, with a hyphen after any group of
// four digits or none; it is written and compared in its one form.
TEST(UuidInput, EveryFormTheDatabaseReadsNamesTheSameUuid)
{
    const std::string uuid = "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11";
    // The last form has a hyphen after every second group of four digits, which shows that the
    // hyphens need not follow the usual 8-4-4-4-12 layout.
    for (const char *form : {"a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11", "A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11",
                             "{a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11}", "a0eebc999c0b4ef8bb6d6bb9bd380a11",
                             "{a0eebc999c0b4ef8bb6d6bb9bd380a11}", "a0ee-bc99-9c0b-4ef8-bb6d-6bb9-bd38-0a11",
                             "{a0eebc99-9c0b4ef8-bb6d6bb9-bd380a11}"}) {
        EXPECT_EQ(backend::crypto::canonicalUuid(form), uuid) << form;
    }
    // In order: a brace missing on either side, a hyphen at the end or the start, one after seven
    // digits, two in a row, only 31 digits, no digits with and without braces, and a letter that
    // is not hexadecimal. Refusal is an empty optional, not an empty string.
    for (const char *refused :
         {"{a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11", "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11}",
          "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11-", "-a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11",
          "a0eebc9-99c0b-4ef8-bb6d-6bb9bd380a11", "a0eebc99--9c0b-4ef8-bb6d-6bb9bd380a11",
          "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a1", "{}", "", "g0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11"}) {
        EXPECT_EQ(backend::crypto::canonicalUuid(refused), std::nullopt) << refused;
    }
}

// Sends one alternative spelling through a filter, an insert, an rpc call and a function, since
// each of them takes the id from a different place in the request.
TEST_F(ColumnTypes, AUuidInBracesNamesTheRowItSpells)
{
    const BackendSession owner = newOwner("braces@example.test");
    const QString restaurant = createRestaurant(owner, "Braces");
    // Changes letter case and adds braces at once, so a plain text comparison with the stored id
    // would find nothing.
    const QString braced = "{" + restaurant.toUpper() + "}";
    // Braces have to be percent-encoded in a URL; in the JSON bodies below the same text is sent
    // as it is.
    const Json found =
        server().rest("GET", "/rest/v1/restaurants?select=id&id=eq." + enc(braced), nullptr, owner.accessToken).json();
    EXPECT_EQ(found, (Json::array({Json{{"id", restaurant.toStdString()}}})));
    const BackendResponse inserted = server().rest("POST", "/rest/v1/feedbacks?select=restaurant_id",
                                                   Json{{"restaurant_id", braced.toStdString()}, {"rating", 4}},
                                                   owner.accessToken, {{"Prefer", "return=representation"}});
    ASSERT_EQ(inserted.status, 201) << inserted.body.toStdString();
    // The row must hold the plain form, not the spelling that was sent, or later comparisons by
    // text would miss it.
    EXPECT_EQ(inserted.json()[0]["restaurant_id"], restaurant.toStdString());
    const BackendResponse feed = server().rest("POST", "/rest/v1/rpc/feedback_feed_page",
                                               Json{{"p_restaurant_id", braced.toStdString()}}, owner.accessToken);
    // The single row is the feedback inserted just before, so this also shows that the insert was
    // filed under the same restaurant.
    EXPECT_EQ(feed.json().size(), 1u) << feed.body.toStdString();
    const BackendResponse trigger = server().rest("POST", "/functions/v1/summary-generate-weekly-trigger",
                                                  Json{{"restaurantId", braced.toStdString()}}, owner.accessToken);
    EXPECT_EQ(trigger.status, 200) << trigger.body.toStdString();
}

} // namespace
} // namespace backend_tests
