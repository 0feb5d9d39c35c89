// The benchmarks' seed: `--seed bench:N` gives the demo owner one restaurant with N feedbacks of the last six days.
#include "settings.h"

#include "support/backend_fixture.h"

#include <gtest/gtest.h>

#include <QDateTime>

using test_support::Json;
using test_support::LocalBackend;

// Pages through all feedbacks as the owner would see them, checking the age of each row and
// counting them.
TEST(BenchSeed, TheOwnerSeesOneRestaurantWithExactlyTheAskedFeedbacksInsideTheLastSixDays)
{
    // Starts a server of its own, because the seed is a command-line argument and has to be there
    // at launch.
    LocalBackend backend(LocalBackend::Options{.extraArguments = {"--seed", "bench:1500"}});
    ASSERT_TRUE(backend.isRunning()) << backend.errorText().toStdString();
    const auto owner = backend.signIn(backend.demoEmail(), backend.demoPassword());
    ASSERT_FALSE(owner.accessToken.isEmpty());

    const Json restaurants =
        backend.rest("GET", "/rest/v1/restaurants?select=id,name", nullptr, owner.accessToken).json();
    ASSERT_EQ(restaurants.size(), 1u) << restaurants.dump();
    EXPECT_EQ(restaurants[0].value("name", ""), "Bench Kitchen");
    const QString restaurantId = QString::fromStdString(restaurants[0].value("id", ""));

    // The seed ran a little before this moment, so its oldest rows may lie slightly more than six
    // days back. The extra minute allows for that.
    const QDateTime sixDaysAgo = QDateTime::currentDateTimeUtc().addDays(-6).addSecs(-60);
    int seen = 0;
    // Pages of 1000 rows: offset 0 gives 1000, offset 1000 gives the remaining 500, and that short
    // page ends the loop. A total that is a multiple of 1000 would end on an empty page.
    for (int offset = 0;; offset += 1000) {
        const Json rows = backend
                              .rest("GET",
                                    QStringLiteral("/rest/v1/feedbacks?select=created_at&restaurant_id=eq.%1"
                                                   "&order=created_at.desc&limit=1000&offset=%2")
                                        .arg(restaurantId)
                                        .arg(offset),
                                    nullptr, owner.accessToken)
                              .json();
        // An error reply is an object, and iterating it would go over its members as if they were
        // rows.
        ASSERT_TRUE(rows.is_array()) << rows.dump();
        for (const Json &row : rows) {
            const QDateTime createdAt =
                QDateTime::fromString(QString::fromStdString(row.value("created_at", "")), Qt::ISODateWithMs);
            ASSERT_TRUE(createdAt.isValid()) << row.dump();
            EXPECT_GE(createdAt, sixDaysAgo) << row.dump();
        }
        seen += int(rows.size());
        if (rows.size() < 1000u)
            break;
    }
    EXPECT_EQ(seen, 1500);
}

TEST(BenchSeed, OnlyAWholeCountFromOneToAMillionIsAccepted)
{
    // Covers both edges of the range (1 and 1000000 pass, 0 and 1000001 do not), trailing
    // characters, a missing number and one too large for a 32-bit int.
    const struct {
        const char *value;
        int feedbacks; // 0: refused
    } cases[] = {
        {"bench:1", 1},       {"bench:1000000", 1000000}, {"bench:0", 0},           {"bench:", 0}, {"bench:-5", 0},
        {"bench:1000001", 0}, {"bench:12x", 0},           {"bench:99999999999", 0}, {"bench", 0},  {"other", 0}};
    for (const auto &c : cases) {
        // Fresh for each case, so a count accepted earlier cannot show up in a refused one, which
        // must leave 0.
        backend::Settings settings;
        std::string error;
        const bool accepted = backend::parseArguments({"--seed", c.value}, settings, error);
        EXPECT_EQ(accepted, c.feedbacks > 0) << c.value;
        EXPECT_EQ(settings.benchFeedbacks, c.feedbacks) << c.value;
        EXPECT_FALSE(settings.seedDemo) << c.value;
        // An error text is set exactly when the argument is refused.
        EXPECT_EQ(error.empty(), accepted) << c.value << ": " << error;
    }
}
