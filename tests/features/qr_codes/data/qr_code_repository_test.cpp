#include "features/qr_codes/data/qr_code_repository.h"

#include "platform/errors/postgrest_exception.h"
#include "platform/errors/z_exception.h"
#include "providers/data_providers.h"

#include "support/app/owner_fixture.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using test_support::Json;
using test_support::runTask;

namespace {

class QRCodeRepositoryTest : public test_support::OwnerFixture {
protected:
    void SetUp() override
    {
        OwnerFixture::SetUp();
        owner = createOwner(QStringLiteral("tables@example.test"));
        restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
        auto &app = start();
        signIn(app, QStringLiteral("tables@example.test"));
        repo = app.container().read(qrCodeRepositoryProvider);
    }
    static QStringList labels(const QList<TableModel> &tables)
    {
        QStringList out;
        for (const TableModel &t : tables)
            out << t.label();
        return out;
    }

    QString owner;
    QString restaurant;
    std::shared_ptr<ZQRCodeRepository> repo;
};

TEST_F(QRCodeRepositoryTest, TablesAreCreatedWithDistinctRandomTokensAndLabelsAsGiven)
{
    QSet<QString> tokens;
    const QRegularExpression v4(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    for (int i = 0; i < 20; ++i) {
        const TableModel created = runTask(repo->createTable(restaurant, QStringLiteral("  Table %1 ").arg(i)));
        EXPECT_EQ(created.restaurantId(), restaurant);
        EXPECT_EQ(created.label(), QStringLiteral("  Table %1 ").arg(i));
        EXPECT_TRUE(v4.match(created.qrCodeToken()).hasMatch()) << created.qrCodeToken().toStdString();
        tokens.insert(created.qrCodeToken());
    }
    EXPECT_EQ(tokens.size(), 20);
    const Json sent = bodiesOf(QStringLiteral("/rest/v1/restaurant_tables"), QStringLiteral("POST"))[0];
    std::vector<std::string> keys;
    for (const auto &[key, value] : sent.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"restaurant_id", "label", "qr_code_token"}));
    EXPECT_EQ(runTask(repo->getTables(restaurant)).size(), 20);
}

TEST_F(QRCodeRepositoryTest, BulkLabelsContinueAfterTheHighestAutomaticNumber)
{
    for (const QString &label :
         {QStringLiteral("Table 3"), QStringLiteral("Tisch 7"), QStringLiteral("Bar"), QStringLiteral("Table 10")})
        runTask(repo->createTable(restaurant, label));
    const QList<TableModel> created = runTask(repo->createBulkTables(restaurant, 3, QStringLiteral("Mesa")));
    EXPECT_EQ(labels(created),
              (QStringList{QStringLiteral("Mesa 11"), QStringLiteral("Mesa 12"), QStringLiteral("Mesa 13")}));
    const Json call =
        bodiesOf(QStringLiteral("/rest/v1/rpc/create_restaurant_tables_bulk"), QStringLiteral("POST")).back();
    EXPECT_EQ(
        call.dump(),
        (Json{{"p_restaurant_id", restaurant.toStdString()}, {"p_labels", {"Mesa 11", "Mesa 12", "Mesa 13"}}}).dump());
    EXPECT_EQ(labels(runTask(repo->getTables(restaurant))),
              (QStringList{QStringLiteral("Table 3"), QStringLiteral("Tisch 7"), QStringLiteral("Bar"),
                           QStringLiteral("Table 10"), QStringLiteral("Mesa 11"), QStringLiteral("Mesa 12"),
                           QStringLiteral("Mesa 13")}));

    // Zero sends an empty list; a negative count sends nothing at all.
    EXPECT_TRUE(runTask(repo->createBulkTables(restaurant, 0, QStringLiteral("Table"))).isEmpty());
    EXPECT_EQ(bodiesOf(QStringLiteral("/rest/v1/rpc/create_restaurant_tables_bulk"), QStringLiteral("POST"))
                  .back()["p_labels"],
              Json::array());
    backend.clearRequestLog();
    EXPECT_THROW(runTask(repo->createBulkTables(restaurant, -1, QStringLiteral("Table"))), ZArgumentError);
    EXPECT_TRUE(backend.requestLog().empty());

    // An answer that is not a list fails.
    backend.inject({.path = QStringLiteral("/rest/v1/rpc/create_restaurant_tables_bulk"),
                    .status = 200,
                    .body = R"({"id":"x"})",
                    .times = 1});
    EXPECT_THROW(runTask(repo->createBulkTables(restaurant, 1, QStringLiteral("Table"))), ZFormatException);
}

TEST_F(QRCodeRepositoryTest, RenameAndDeleteWorkOnlyOnOwnTables)
{
    const TableModel own = runTask(repo->createTable(restaurant, QStringLiteral("Bar")));
    EXPECT_EQ(runTask(repo->updateTableLabel(own.id(), QStringLiteral("Terrace"))).label(), QStringLiteral("Terrace"));

    const QString mallory = createOwner(QStringLiteral("mallory@example.test"));
    const QString foreign = insertRestaurant(mallory, QStringLiteral("Mallory's"));
    const Json foreignTable =
        backend.insertRows(QStringLiteral("restaurant_tables"),
                           Json::array({Json{{"restaurant_id", foreign.toStdString()},
                                             {"label", "Secret"},
                                             {"qr_code_token", "5c1e8a1d-3b7f-4c2e-9d6a-1f0e2d3c4b5a"}}}));
    ASSERT_EQ(foreignTable.size(), 1u);
    const QString foreignId = QString::fromStdString(foreignTable[0]["id"].get<std::string>());

    EXPECT_TRUE(runTask(repo->getTables(foreign)).isEmpty());
    EXPECT_THROW(runTask(repo->updateTableLabel(foreignId, QStringLiteral("Mine"))), PostgrestException);
    EXPECT_THROW(runTask(repo->createTable(foreign, QStringLiteral("Intruder"))), PostgrestException);
    EXPECT_THROW(runTask(repo->createBulkTables(foreign, 1, QStringLiteral("Table"))), PostgrestException);
    runTask(repo->deleteTable(foreignId)); // matches none of this owner's rows: succeeds, removes nothing
    EXPECT_EQ(rows(QStringLiteral("/rest/v1/restaurant_tables?select=label&restaurant_id=eq.") + foreign),
              (Json::array({Json{{"label", "Secret"}}})));

    runTask(repo->deleteTable(own.id()));
    EXPECT_TRUE(runTask(repo->getTables(restaurant)).isEmpty());
}

} // namespace
