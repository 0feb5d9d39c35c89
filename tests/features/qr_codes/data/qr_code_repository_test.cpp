/*
 * Runs the table repository against a local backend as a signed-in owner and checks three sides of
 * each call: the models it returns, the requests it sends and the rows that are stored afterwards.
 * Foreign rows are put in through the backend itself, around the repository, because the signed-in
 * owner is not allowed to write them. Faulty or shortened answers are injected for a single
 * request, so the requests after it get real answers again. Several checks read the request log,
 * which is cleared right before the call they are about.
 */
#include "features/qr_codes/data/qr_code_repository.h"

#include "platform/errors/postgrest_exception.h"
#include "platform/errors/z_exception.h"
#include "providers/data_providers.h"

#include "support/app/owner_fixture.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrlQuery>

#include <gtest/gtest.h>

using test_support::Json;
using test_support::runTask;

namespace {

class QRCodeRepositoryTest : public test_support::OwnerFixture {
protected:
    // The owner and the restaurant are created before the app starts and signs in; the repository
    // is then taken from that app's container and so acts as this owner.
    void SetUp() override
    {
        OwnerFixture::SetUp();
        owner = createOwner(QStringLiteral("tables@example.test"));
        restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
        auto &app = start();
        signIn(app, QStringLiteral("tables@example.test"));
        repo = app.container().read(qrCodeRepositoryProvider);
    }
    // Keeps the order of the tables, so a comparison of labels also checks the order in which they
    // were returned.
    static QStringList labels(const QList<TableModel> &tables)
    {
        QStringList out;
        for (const TableModel &t : tables)
            out << t.label();
        return out;
    }

    QString owner;
    QString restaurant;
    // Shared with the container it was read from.
    std::shared_ptr<ZQRCodeRepository> repo;
};

TEST_F(QRCodeRepositoryTest, TablesAreCreatedWithDistinctRandomTokensAndLabelsAsGiven)
{
    QSet<QString> tokens;
    // A random UUID in lower case: the third group starts with 4 for the version, the fourth with
    // 8, 9, a or b for the variant.
    const QRegularExpression v4(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    for (int i = 0; i < 20; ++i) {
        const TableModel created = runTask(repo->createTable(restaurant, QStringLiteral("  Table %1 ").arg(i)));
        EXPECT_EQ(created.restaurantId(), restaurant);
        // The spaces are kept: the repository passes a label on as it is, so trimming is up to its
        // callers.
        EXPECT_EQ(created.label(), QStringLiteral("  Table %1 ").arg(i));
        EXPECT_TRUE(v4.match(created.qrCodeToken()).hasMatch()) << created.qrCodeToken().toStdString();
        tokens.insert(created.qrCodeToken());
    }
    // A set drops duplicates, so 20 entries mean 20 different tokens.
    EXPECT_EQ(tokens.size(), 20);
    const Json sent = bodiesOf(QStringLiteral("/rest/v1/restaurant_tables"), QStringLiteral("POST"))[0];
    std::vector<std::string> keys;
    for (const auto &[key, value] : sent.items())
        keys.push_back(key);
    // The exact list shows that no other field is sent. The names are compared in the order of the
    // body, which is not alphabetical, so the order of the fields counts too.
    EXPECT_EQ(keys, (std::vector<std::string>{"restaurant_id", "label", "qr_code_token"}));
    EXPECT_EQ(runTask(repo->getTables(restaurant)).rows.size(), 20);
}

TEST_F(QRCodeRepositoryTest, BulkLabelsContinueAfterTheHighestAutomaticNumber)
{
    for (const QString &label :
         {QStringLiteral("Table 3"), QStringLiteral("Tisch 7"), QStringLiteral("Bar"), QStringLiteral("Table 10")})
        runTask(repo->createTable(restaurant, label));
    // The numbers found are 3, 7 and 10, whatever word stands before them, and "Bar" has none. The
    // highest is 10, so three new labels run from 11 to 13 although their prefix is a new one. The
    // numbers must be compared as numbers: as text, "3" would come after "10".
    const QList<TableModel> created = runTask(repo->createBulkTables(restaurant, 3, QStringLiteral("Mesa")));
    EXPECT_EQ(labels(created),
              (QStringList{QStringLiteral("Mesa 11"), QStringLiteral("Mesa 12"), QStringLiteral("Mesa 13")}));
    const Json call =
        bodiesOf(QStringLiteral("/rest/v1/rpc/create_restaurant_tables_bulk"), QStringLiteral("POST")).back();
    // All labels travel in a single call, and comparing the dumps covers the order of the fields
    // as well.
    EXPECT_EQ(
        call.dump(),
        (Json{{"p_restaurant_id", restaurant.toStdString()}, {"p_labels", {"Mesa 11", "Mesa 12", "Mesa 13"}}}).dump());
    EXPECT_EQ(labels(runTask(repo->getTables(restaurant)).rows),
              (QStringList{QStringLiteral("Table 3"), QStringLiteral("Tisch 7"), QStringLiteral("Bar"),
                           QStringLiteral("Table 10"), QStringLiteral("Mesa 11"), QStringLiteral("Mesa 12"),
                           QStringLiteral("Mesa 13")}));

    // Zero sends an empty list; a negative count sends nothing at all.
    EXPECT_TRUE(runTask(repo->createBulkTables(restaurant, 0, QStringLiteral("Table"))).isEmpty());
    EXPECT_EQ(bodiesOf(QStringLiteral("/rest/v1/rpc/create_restaurant_tables_bulk"), QStringLiteral("POST"))
                  .back()["p_labels"],
              Json::array());
    // Cleared so that the empty log below proves that a negative count is refused before any
    // request, even a read of the existing labels.
    backend.clearRequestLog();
    EXPECT_THROW(runTask(repo->createBulkTables(restaurant, -1, QStringLiteral("Table"))), ZArgumentError);
    EXPECT_TRUE(backend.requestLog().empty());

    // An answer that is not a list fails.
    backend.inject({.path = QStringLiteral("/rest/v1/rpc/create_restaurant_tables_bulk"),
                    .status = 200,
                    .body = R"({"id":"x"})",
                    .times = 1});
    // The status is 200, so it is the shape of the body alone that makes the call fail.
    EXPECT_THROW(runTask(repo->createBulkTables(restaurant, 1, QStringLiteral("Table"))), ZFormatException);
}

TEST_F(QRCodeRepositoryTest, RenameAndDeleteWorkOnlyOnOwnTables)
{
    const TableModel own = runTask(repo->createTable(restaurant, QStringLiteral("Bar")));
    EXPECT_EQ(runTask(repo->updateTableLabel(own.id(), QStringLiteral("Terrace"))).label(), QStringLiteral("Terrace"));

    const QString mallory = createOwner(QStringLiteral("mallory@example.test"));
    const QString foreign = insertRestaurant(mallory, QStringLiteral("Mallory's"));
    // Inserted through the backend, since the signed-in owner may not create a table in this
    // restaurant, as the checks below show.
    const Json foreignTable =
        backend.insertRows(QStringLiteral("restaurant_tables"),
                           Json::array({Json{{"restaurant_id", foreign.toStdString()},
                                             {"label", "Secret"},
                                             {"qr_code_token", "5c1e8a1d-3b7f-4c2e-9d6a-1f0e2d3c4b5a"}}}));
    ASSERT_EQ(foreignTable.size(), 1u);
    const QString foreignId = QString::fromStdString(foreignTable[0]["id"].get<std::string>());

    // Reading another owner's tables is no error: the answer is simply empty. Renaming and
    // creating there do fail.
    EXPECT_TRUE(runTask(repo->getTables(foreign)).rows.isEmpty());
    EXPECT_THROW(runTask(repo->updateTableLabel(foreignId, QStringLiteral("Mine"))), PostgrestException);
    EXPECT_THROW(runTask(repo->createTable(foreign, QStringLiteral("Intruder"))), PostgrestException);
    EXPECT_THROW(runTask(repo->createBulkTables(foreign, 1, QStringLiteral("Table"))), PostgrestException);
    runTask(repo->deleteTable(foreignId)); // matches none of this owner's rows: succeeds, removes nothing
    // One row with its old label shows that none of the calls above renamed, added or removed
    // anything.
    EXPECT_EQ(rows(QStringLiteral("/rest/v1/restaurant_tables?select=label&restaurant_id=eq.") + foreign),
              (Json::array({Json{{"label", "Secret"}}})));

    runTask(repo->deleteTable(own.id()));
    EXPECT_TRUE(runTask(repo->getTables(restaurant)).rows.isEmpty());
}

// Every table of the restaurant, far more than one answer of the backend holds, also when the backend cuts an
// answer short of the rows it was asked for (and says so in its Content-Range); a row of an unexpected shape is
// left out and counted.
TEST_F(QRCodeRepositoryTest, TheTablesAreReadWholePageByPageAndAnOddRowIsLeftOut)
{
    Json inserted = Json::array();
    const QDateTime createdAt(QDate(2025, 3, 5), QTime(10, 0), Qt::UTC);
    for (int i = 1; i <= 2500; ++i) {
        // Each table gets a creation time one second after the one before, so that sorting by time
        // gives exactly Table 1 to Table 2500. Equal times would leave the order to the ids.
        inserted.push_back(Json{{"restaurant_id", restaurant.toStdString()},
                                {"label", QStringLiteral("Table %1").arg(i).toStdString()},
                                {"created_at", createdAt.addSecs(i).toString(Qt::ISODate).toStdString()}});
    }
    ASSERT_EQ(backend.insertRows(QStringLiteral("restaurant_tables"), inserted).size(), inserted.size());
    ZRowList<TableModel> tables = runTask(repo->getTables(restaurant));
    EXPECT_EQ(tables.skipped, 0);
    // Must be fatal, because the loop below reads 2500 rows by index.
    ASSERT_EQ(tables.rows.size(), 2500);
    for (int i = 0; i < 2500; ++i)
        ASSERT_EQ(tables.rows[i].label(), QStringLiteral("Table %1").arg(i + 1)) << i;

    // The first `count` rows, and the first read's first page answered with them alone.
    const auto firstRows = [&](int count) {
        // Uses the order the repository's rows are expected in, so an injected page holds the same
        // rows a real first page would.
        return rows(QStringLiteral("/rest/v1/restaurant_tables?select=*&restaurant_id=eq.") + restaurant
                    + QStringLiteral("&order=created_at.asc,id.asc&limit=") + QString::number(count));
    };
    const auto answerFirstPageWith = [&](const Json &page) {
        // Matches just the request that starts at row 0; other pages come from the backend. The
        // range follows from the page given: 600 rows are announced as 0-599/2500, which tells the
        // reader that the answer is short and how many rows there are in all.
        backend.inject({.path = QStringLiteral("/rest/v1/restaurant_tables"),
                        .method = QStringLiteral("GET"),
                        .queryContains = QStringLiteral("offset=0&"),
                        .status = 206,
                        .body = QByteArray::fromStdString(page.dump()),
                        .headers = {{QStringLiteral("Content-Range"),
                                     QStringLiteral("0-%1/2500").arg(qsizetype(page.size()) - 1)}},
                        .times = 1});
    };

    // The first answer stops after 600 rows: the rest of its page is asked for before the pages after it are read.
    const Json first = firstRows(600);
    ASSERT_EQ(first.size(), 600u);
    answerFirstPageWith(first);
    // Cleared after the first 600 rows were fetched, so that this read's own requests are the ones
    // examined.
    backend.clearRequestLog();
    tables = runTask(repo->getTables(restaurant));
    ASSERT_EQ(tables.rows.size(), 2500);
    for (int i = 0; i < 2500; ++i)
        ASSERT_EQ(tables.rows[i].label(), QStringLiteral("Table %1").arg(i + 1)) << i;
    QStringList asked;
    for (const Json &entry : backend.requestLog(QStringLiteral("/rest/v1/restaurant_tables"))) {
        const QUrlQuery query(QString::fromStdString(entry["query"].get<std::string>()));
        // Written as offset+limit, so "600+400" asks for 400 rows from row 600 on.
        asked << query.queryItemValue(QStringLiteral("offset")) + QLatin1Char('+')
                     + query.queryItemValue(QStringLiteral("limit"));
    }
    // Sorted because the order in which the pages are asked for is not what is checked here. As
    // text, "600+400" comes last.
    asked.sort();
    // The first page brought 600 of 1000 rows, so the missing 400 are asked for on their own. The
    // pages at 1000 and 2000 keep their places, and no row is read twice or left out.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("0+1000"), QStringLiteral("1000+1000"), QStringLiteral("2000+1000"),
                                  QStringLiteral("600+400")}));

    // A table whose label is a number is no table the console can show: it is left out, the others are read.
    Json odd = firstRows(1000);
    ASSERT_EQ(odd.size(), 1000u);
    // Index 4 is Table 5. Its row is skipped and counted, which leaves 2499 rows and moves Table 6
    // up to index 4.
    odd[4]["label"] = 5;
    answerFirstPageWith(odd);
    tables = runTask(repo->getTables(restaurant));
    EXPECT_EQ(tables.skipped, 1);
    ASSERT_EQ(tables.rows.size(), 2499);
    EXPECT_EQ(tables.rows[4].label(), QStringLiteral("Table 6"));
}

} // namespace
