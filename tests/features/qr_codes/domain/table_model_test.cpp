/*
 * Checks how a table row is read from JSON and written back, how its guest link is built on a base
 * address, and how the next automatic table number follows from the labels in use. The two helpers
 * build models that differ only in label and token, so each case shows just the value it is about.
 */
#include "features/qr_codes/domain/table_model.h"

#include "platform/errors/z_exception.h"

#include <gtest/gtest.h>

namespace {

TableModel table(const QString &label, const QString &token = QStringLiteral("0b6d3f3e-8c1a-4e5b-9f7a-2d4c6e8a0b1c"))
{
    return TableModel(QStringLiteral("t"), QStringLiteral("r"), label, token,
                      ZInstant::parse(QStringLiteral("2026-03-01T10:00:00Z")));
}

QList<TableModel> tables(const QStringList &labels)
{
    QList<TableModel> out;
    for (const QString &label : labels)
        out << table(label);
    return out;
}

} // namespace

TEST(TableModel, ReadsARowStrictlyAndWritesItBack)
{
    // The blanks around the label, the microseconds and the +00:00 offset all have to survive the
    // round trip. The result is compared as dumped text with an ordered_json, so the order of the
    // keys counts as well.
    const nlohmann::json row = nlohmann::json::parse(R"({"id":"a1","restaurant_id":"r1","label":" Bar ",
        "qr_code_token":"0b6d3f3e-8c1a-4e5b-9f7a-2d4c6e8a0b1c","created_at":"2026-03-01T10:00:00.123456+00:00"})");
    const TableModel model = TableModel::fromJson(row);
    EXPECT_EQ(model.label(), QStringLiteral(" Bar "));
    EXPECT_EQ(model.toJson().dump(), nlohmann::ordered_json::parse(R"({"id":"a1","restaurant_id":"r1","label":" Bar ",
        "qr_code_token":"0b6d3f3e-8c1a-4e5b-9f7a-2d4c6e8a0b1c","created_at":"2026-03-01T10:00:00.123456+00:00"})")
                                         .dump());
    EXPECT_EQ(TableModel::fromJson(nlohmann::json::parse(model.toJson().dump())), model);

    // Each round starts from copies of the intact row, so a single key is missing or of the wrong
    // type and the exception can be put down to that key.
    for (const char *key : {"id", "restaurant_id", "label", "qr_code_token", "created_at"}) {
        nlohmann::json missing = row;
        missing.erase(key);
        EXPECT_THROW(TableModel::fromJson(missing), ZFormatException) << key;
        nlohmann::json wrongType = row;
        wrongType[key] = 7;
        EXPECT_THROW(TableModel::fromJson(wrongType), ZFormatException) << key;
    }
    nlohmann::json badDate = row;
    badDate["created_at"] = "yesterday";
    EXPECT_THROW(TableModel::fromJson(badDate), ZFormatException);
}

TEST(TableModel, TheGuestLinkKeepsOnlyPortsThatAreNotTheSchemesDefault)
{
    const struct {
        const char *base;
        const char *link;
    } cases[] = {
        {"https://guest.example.test", "https://guest.example.test/feedback/tok"},
        {"https://guest.example.test:443/some/path?q=1#f", "https://guest.example.test/feedback/tok"},
        {"http://guest.example.test:80", "http://guest.example.test/feedback/tok"},
        {"https://guest.example.test:8080/", "https://guest.example.test:8080/feedback/tok"},
        // Another scheme's default port is a real port here.
        {"http://guest.example.test:443", "http://guest.example.test:443/feedback/tok"},
        {"https://guest.example.test:80", "https://guest.example.test:80/feedback/tok"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(table(QStringLiteral("T"), QStringLiteral("tok")).qrUrlOn(QString::fromUtf8(c.base)),
                  QString::fromUtf8(c.link))
            << c.base;
    // Without a base argument only the end of the link is checked, since the host comes from
    // elsewhere.
    EXPECT_TRUE(table(QStringLiteral("T"), QStringLiteral("tok")).qrUrl().endsWith(QStringLiteral("/feedback/tok")));
}

TEST(TableModel, NextAutomaticNumberFollowsTheHighestLabelOfAnyLanguage)
{
    // A label counts when one of the known words is followed by blanks and digits alone. 3, 7 and
    // 10 give 11, and 00012 is read as 12 and gives 13. "Table 3a", "table 5", "Table-9" and "Bar
    // 12" count for nothing, which leaves 1. A number that does not fit, or that has no successor
    // in a qint64, is passed over, so the 2 beside it gives 3.
    const struct {
        QStringList labels;
        qint64 next;
    } cases[] = {
        {{}, 1},
        {{QStringLiteral("Table 3"), QStringLiteral("Tisch 7"), QStringLiteral("Table 10")}, 11},
        {{QStringLiteral("Table 3a"), QStringLiteral("table 5"), QStringLiteral("Table-9"), QStringLiteral("Bar 12"),
          QStringLiteral("Table")},
         1},
        {{QStringLiteral("  Table 4 ")}, 5},
        {{QStringLiteral("Table  4")}, 5},
        {{QStringLiteral("Table\t4")}, 5},
        {{QStringLiteral("Τραπέζι 2"), QStringLiteral("Стол 8")}, 9},
        {{QStringLiteral("Stůl 3"), QStringLiteral("Mesa 4")}, 5},
        {{QStringLiteral("Table 00012")}, 13},
        {{QStringLiteral("Table 99999999999999999999"), QStringLiteral("Table 2")}, 3},
        {{QStringLiteral("Table 9223372036854775807"), QStringLiteral("Table 2")}, 3},
        // Only the digits 0 to 9 count.
        {{QStringLiteral("Table ٣")}, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(nextAutoTableNumber(tables(c.labels)), c.next) << c.labels.join(QLatin1Char('|')).toStdString();
}
