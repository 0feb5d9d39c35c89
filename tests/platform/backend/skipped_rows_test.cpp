#include "platform/backend/skipped_rows.h"

#include "platform/crash/crash_reporter.h"
#include "platform/errors/z_exception.h"

#include "support/fake_crash_endpoint.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QList>

#include <vector>

using namespace std::chrono_literals;
using test_support::runTask;
using test_support::waitUntil;

namespace {

int numberOf(const nlohmann::json &row)
{
    if (!row.is_number_integer())
        throw ZFormatException(QStringLiteral("not a number: ") + QString::fromStdString(row.dump()));
    return row.get<int>();
}

// The process-wide crash client, pointed at a loopback stand-in for the test and reset after it.
class SkippedRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZCrashReporterOptions options;
        options.dsn = endpoint.dsn();
        options.diagnosticLevel = ZCrashDiagnosticLevel::fatal;
        ZCrashReporter::instance().init(std::move(options));
    }
    void TearDown() override { ZCrashReporter::instance().init({}); }

    void settle() { ASSERT_TRUE(runTask(ZCrashReporter::instance().flush(5s))); }

    FakeCrashEndpoint endpoint;
};

TEST_F(SkippedRowsTest, RowsThatThrowAreLeftOutCountedAndReportedOncePerRead)
{
    struct Case {
        const char *name;
        nlohmann::json rows;
        std::vector<int> read;
        int skipped;
    };
    const std::vector<Case> cases{
        {"all readable", nlohmann::json::array({1, 2, 3}), {1, 2, 3}, 0},
        {"odd ones beside good ones", nlohmann::json::array({1, "two", 3, nullptr, 5}), {1, 3, 5}, 2},
        {"none readable", nlohmann::json::array({"a", "b"}), {}, 2},
        {"no rows", nlohmann::json::array(), {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = endpoint.events().size();
        const ZRowList<int> list = ZSkippedRows::readList<int>(c.rows, QStringLiteral("Numbers.read"), numberOf);
        // As a vector: Qt compares two empty lists through a null pointer.
        EXPECT_EQ(std::vector<int>(list.rows.begin(), list.rows.end()), c.read);
        EXPECT_EQ(list.skipped, c.skipped);
        EXPECT_EQ(list.received(), qsizetype(c.rows.size()));
        settle();
        const std::vector<nlohmann::json> events = endpoint.events();
        ASSERT_EQ(events.size(), before + (c.skipped > 0 ? 1 : 0));
        if (c.skipped == 0)
            continue;
        // The first failure of the read, with the read's name and the count.
        const nlohmann::json &event = events.back();
        EXPECT_EQ(event["tags"],
                  (nlohmann::json{{"row_read", "Numbers.read"}, {"skipped_rows", std::to_string(c.skipped)}}));
        const std::string value = event["exception"]["values"][0]["value"].get<std::string>();
        const std::string first = "not a number: " + c.rows[c.read.empty() ? 0 : 1].dump();
        EXPECT_NE(value.find(first), std::string::npos) << value;
    }
}

TEST_F(SkippedRowsTest, AReadIsReportedOnlyOnceHoweverOftenItIsAsked)
{
    ZSkippedRows skipped(QStringLiteral("Pages.read"));
    for (const nlohmann::json &row : nlohmann::json::array({"x", 1, "y"}))
        skipped.attempt([&] { numberOf(row); });
    EXPECT_EQ(skipped.count(), 2);
    skipped.report();
    skipped.report();
    settle();
    ASSERT_TRUE(waitUntil([&] { return endpoint.events().size() == 1; }));
    settle();
    EXPECT_EQ(endpoint.events().size(), 1u);
}

} // namespace
