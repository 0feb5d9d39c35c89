// Orders of the table interface: nulls where PostgreSQL puts them, ties in the order the rows were written, and
// pages of one order that together hold every row exactly once.
#include "backend_test_support.h"

#include "database.h"
#include "schema.h"

#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

namespace backend_tests {
namespace {

class RestOrder : public BackendTest {};

struct OrderedRow {
    std::string id;
    int instant = 0; // index into the creation times, which rise with it
    int rating = 0;
    std::optional<std::string> comment;
};

// -1, 0 or 1 as PostgreSQL orders two values of one column.
template <typename T>
int compareValues(const T &a, const T &b, bool descending)
{
    const int result = a < b ? -1 : (b < a ? 1 : 0);
    return descending ? -result : result;
}

int compareNullable(const std::optional<std::string> &a, const std::optional<std::string> &b, bool descending,
                    bool nullsFirst)
{
    if (!a || !b) {
        if (!a && !b) {
            return 0;
        }
        return !a == nullsFirst ? -1 : 1;
    }
    return compareValues(*a, *b, descending);
}

struct OrderCase {
    const char *order;
    std::function<int(const OrderedRow &, const OrderedRow &)> compare; // rows it leaves tied keep their write order
};

TEST_F(RestOrder, PagesOfEveryOrderHoldEveryRowOnceInThatOrder)
{
    const BackendSession owner = newOwner("order@example.test");
    const QString restaurant = createRestaurant(owner, "Order");
    // 24 rows written out of time order; every creation time is shared by three rows, every comment by several, and
    // a quarter have no comment. The ids are random, so id order and write order differ.
    Json body = Json::array();
    std::vector<OrderedRow> written;
    for (int i = 0; i < 24; ++i) {
        OrderedRow row;
        row.instant = (i * 5) % 8;
        row.rating = 1 + i % 5;
        if (i % 4 != 0) {
            row.comment = "c" + std::to_string(i % 3);
        }
        char at[64];
        std::snprintf(at, sizeof at, "2026-02-%02dT08:30:00.250000+00:00", 1 + row.instant);
        body.push_back(Json{{"restaurant_id", restaurant.toStdString()},
                            {"rating", row.rating},
                            {"created_at", at},
                            {"comment", row.comment ? Json(*row.comment) : Json(nullptr)}});
        written.push_back(row);
    }
    const Json inserted = server().insertRows("feedbacks", body);
    ASSERT_EQ(inserted.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        written[i].id = inserted[i].value("id", "");
    }

    const auto byTime = [](bool descending) {
        return [descending](const OrderedRow &a, const OrderedRow &b) {
            return compareValues(a.instant, b.instant, descending);
        };
    };
    const OrderCase cases[] = {
        // The dashboard's order: unique through the id.
        {"created_at.asc.nullslast,id.asc.nullslast",
         [&](const OrderedRow &a, const OrderedRow &b) {
             const int time = byTime(false)(a, b);
             return time != 0 ? time : compareValues(a.id, b.id, false);
         }},
        {"created_at.desc,id.desc",
         [&](const OrderedRow &a, const OrderedRow &b) {
             const int time = byTime(true)(a, b);
             return time != 0 ? time : compareValues(a.id, b.id, true);
         }},
        // Ties on the creation time alone keep the write order, in both directions.
        {"created_at.asc", byTime(false)},
        {"created_at.desc.nullsfirst", byTime(true)},
        // A column with nulls: after the others ascending, before them descending, unless asked otherwise.
        {"comment.asc",
         [](const OrderedRow &a, const OrderedRow &b) { return compareNullable(a.comment, b.comment, false, false); }},
        {"comment.desc",
         [](const OrderedRow &a, const OrderedRow &b) { return compareNullable(a.comment, b.comment, true, true); }},
        {"comment.asc.nullsfirst",
         [](const OrderedRow &a, const OrderedRow &b) { return compareNullable(a.comment, b.comment, false, true); }},
        {"comment.desc.nullslast",
         [](const OrderedRow &a, const OrderedRow &b) { return compareNullable(a.comment, b.comment, true, false); }},
        {"rating.desc,comment.asc.nullsfirst",
         [](const OrderedRow &a, const OrderedRow &b) {
             const int rating = compareValues(a.rating, b.rating, true);
             return rating != 0 ? rating : compareNullable(a.comment, b.comment, false, true);
         }},
    };
    for (const OrderCase &c : cases) {
        SCOPED_TRACE(c.order);
        std::vector<OrderedRow> expected = written;
        std::stable_sort(expected.begin(), expected.end(),
                         [&](const OrderedRow &a, const OrderedRow &b) { return c.compare(a, b) < 0; });

        std::vector<std::string> seen;
        for (int offset = 0; offset < 30; offset += 5) {
            const BackendResponse page =
                server().rest("GET",
                              "/rest/v1/feedbacks?select=id&restaurant_id=eq." + restaurant + "&order=" + c.order
                                  + "&limit=5&offset=" + QString::number(offset),
                              nullptr, owner.accessToken, {{"Prefer", "count=exact"}});
            if (offset >= 24) {
                EXPECT_EQ(page.status, 416);
                break;
            }
            const std::size_t size = std::min(5, 24 - offset);
            ASSERT_EQ(page.json().size(), size) << page.body.toStdString();
            EXPECT_EQ(page.status, 206);
            EXPECT_EQ(page.header("content-range").toStdString(),
                      std::to_string(offset) + "-" + std::to_string(offset + int(size) - 1) + "/24");
            for (const Json &row : page.json()) {
                seen.push_back(row.value("id", ""));
            }
        }
        std::vector<std::string> expectedIds;
        for (const OrderedRow &row : expected) {
            expectedIds.push_back(row.id);
        }
        EXPECT_EQ(seen, expectedIds);
        EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), written.size());
    }
}

// Pages read after others were read continue where the database stands now: rows written or deleted meanwhile
// move the later pages, and a page asked again, or out of turn, is the same slice of the whole list.
TEST_F(RestOrder, PagesAfterAWriteAndOutOfTurnAreSlicesOfTheWholeList)
{
    const BackendSession owner = newOwner("pages@example.test");
    const QString restaurant = createRestaurant(owner, "Pages");
    // Every creation time is shared by three rows.
    const auto rowsAt = [&](int first, int count) {
        Json body = Json::array();
        for (int i = first; i < first + count; ++i) {
            char at[64];
            std::snprintf(at, sizeof at, "2026-03-%02dT12:00:00.000500+00:00", 1 + i / 3);
            body.push_back(
                Json{{"restaurant_id", restaurant.toStdString()}, {"rating", 1 + i % 5}, {"created_at", at}});
        }
        return body;
    };
    ASSERT_EQ(server().insertRows("feedbacks", rowsAt(0, 30)).size(), 30u);
    const QString base = "/rest/v1/feedbacks?select=id,created_at&restaurant_id=eq." + restaurant + "&order=";
    const auto ids = [&](const QString &order, const QString &page) {
        const BackendResponse reply = server().rest("GET", base + order + page, nullptr, owner.accessToken);
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        std::vector<std::string> out;
        for (const Json &row : reply.json()) {
            out.push_back(row.value("id", ""));
        }
        return out;
    };
    const auto page = [&](const QString &order, int offset) {
        return ids(order, "&limit=4&offset=" + QString::number(offset));
    };
    const auto slice = [](const std::vector<std::string> &all, int offset) {
        const auto from = all.begin() + std::min<std::ptrdiff_t>(offset, std::ssize(all));
        return std::vector<std::string>(from, from + std::min<std::ptrdiff_t>(4, all.end() - from));
    };
    // Orders that end at the unique id, ties kept in write order, in both directions.
    for (const QString order : {"created_at.asc,id.asc", "created_at.desc,id.desc", "created_at.asc", "rating.desc"}) {
        SCOPED_TRACE(order.toStdString());
        const std::vector<std::string> all = ids(order, "");
        ASSERT_EQ(all.size(), 30u);
        for (int offset = 0; offset < 16; offset += 4) {
            EXPECT_EQ(page(order, offset), slice(all, offset)) << offset;
        }
        for (const int offset : {12, 4, 14, 9, 0, 28, 16}) {
            EXPECT_EQ(page(order, offset), slice(all, offset)) << offset;
        }
    }
    // Rows written and deleted before the point the pages had reached.
    const std::vector<std::string> before = ids("created_at.asc,id.asc", "");
    ASSERT_EQ(server().insertRows("feedbacks", rowsAt(1, 5)).size(), 5u);
    const BackendResponse removed = server().rest(
        "DELETE", "/rest/v1/feedbacks?id=in.(" + QString::fromStdString(before[2] + "," + before[13]) + ")", nullptr,
        owner.accessToken, {{"Prefer", "return=representation"}});
    ASSERT_EQ(removed.json().size(), 2u) << removed.body.toStdString();
    for (const QString order : {"created_at.asc,id.asc", "created_at.desc,id.desc", "created_at.asc", "rating.desc"}) {
        SCOPED_TRACE(order.toStdString());
        const std::vector<std::string> all = ids(order, "");
        ASSERT_EQ(all.size(), 33u);
        for (const int offset : {16, 20, 24, 28, 32, 8}) {
            EXPECT_EQ(page(order, offset), slice(all, offset)) << offset;
        }
    }
}

// The order leaves out the placement of nulls for columns declared without them, and ends at a unique column: both
// hold only while the stored tables agree with the declared ones.
TEST(RestSchema, StoredTablesAgreeWithTheDeclaredNullsAndUniqueKeys)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    backend::Database db(dir.filePath("schema.sqlite3").toStdString());
    db.exec(backend::schemaSql());
    for (const backend::Table &table : backend::restTables()) {
        SCOPED_TRACE(table.name);
        std::map<std::string, bool> notNull;
        for (const auto &info : db.query("SELECT name, \"notnull\" FROM pragma_table_info(?)", {table.name})) {
            notNull[std::get<std::string>(info[0])] = std::get<std::int64_t>(info[1]) != 0;
        }
        for (const backend::Column &column : table.columns) {
            ASSERT_TRUE(notNull.count(column.name)) << column.name;
            EXPECT_EQ(notNull[column.name], !column.nullable) << column.name;
        }
        std::set<std::string> uniqueColumns;
        for (const auto &index : db.query("SELECT name FROM pragma_index_list(?) WHERE \"unique\" = 1", {table.name})) {
            const auto columns = db.query("SELECT name FROM pragma_index_info(?)", {index[0]});
            if (columns.size() == 1) {
                uniqueColumns.insert(std::get<std::string>(columns[0][0]));
            }
        }
        for (const auto &key : table.uniqueKeys) {
            if (key.size() == 1) {
                EXPECT_TRUE(uniqueColumns.count(key[0])) << key[0];
            }
        }
    }
}

} // namespace
} // namespace backend_tests
