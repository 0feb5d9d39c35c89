// The seeded feedback tells one story per guest: rating, ticked categories, comment and analysis agree.
#include "support/backend_fixture.h"

#include <gtest/gtest.h>

#include <set>

using test_support::Json;
using test_support::LocalBackend;

namespace {

// Every row is checked against each of these names, both in its two tick lists and in its
// analysis.
const char *const kCategories[] = {"food", "drinks", "service", "atmosphere", "value"};

bool has(const Json &list, const char *category)
{
    // A value that is not an array, such as a null column, counts as nothing ticked.
    return list.is_array() && std::find(list.begin(), list.end(), Json(category)) != list.end();
}

// Every feedback row of the server, read page by page with the service key.
Json allFeedback(const LocalBackend &backend)
{
    Json all = Json::array();
    // Ordering by id keeps the pages from overlapping or skipping rows as the offset moves on.
    for (int offset = 0;; offset += 1000) {
        const Json rows =
            backend
                .serviceRest("GET", QStringLiteral("/rest/v1/feedbacks?select=id,rating,comment,tags,"
                                                   "negative_tags,ai_analysis&order=id&limit=1000&offset=%1")
                                        .arg(offset))
                .json();
        EXPECT_TRUE(rows.is_array()) << rows.dump();
        for (const Json &row : rows) {
            all.push_back(row);
        }
        // A page with fewer than 1000 rows is the last one: 2000 rows would take two full pages
        // and an empty third. A reply that is not an array ends the loop too, which has no
        // condition of its own.
        if (!rows.is_array() || rows.size() < 1000u) {
            return all;
        }
    }
}

TEST(DemoSeed, EveryGuestsRatingTicksCommentAndAnalysisTellOneStory)
{
    for (const char *seed : {"demo", "bench:3000"}) {
        SCOPED_TRACE(seed);
        LocalBackend backend(LocalBackend::Options{.extraArguments = {"--seed", seed}});
        ASSERT_TRUE(backend.isRunning()) << backend.errorText().toStdString();
        const Json rows = allFeedback(backend);
        // Keeps the checks below from passing merely because a seed produced few rows or none.
        ASSERT_GT(rows.size(), 300u);
        // Gathered over all rows of one seed and compared at the end, so a seed that never yields
        // one of the polarities fails.
        std::set<std::string> polarities;
        for (const Json &row : rows) {
            SCOPED_TRACE(row.dump());
            const int rating = row.value("rating", 0);
            // A null comment is read as empty and so falls under the rule for ticks without words.
            const std::string comment = row["comment"].is_string() ? row["comment"].get<std::string>() : "";
            const Json &analysis = row["ai_analysis"];
            for (const char *category : kCategories) {
                const bool praised = has(row["tags"], category);
                const bool blamed = has(row["negative_tags"], category);
                EXPECT_FALSE(praised && blamed) << category;
                // A delighted guest complains about nothing; an unhappy one ticks a category as good only where the
                // comment praises it.
                if (rating == 5) {
                    EXPECT_FALSE(blamed) << category;
                }
                // Keeps this value for a row without an analysis, and such a row adds nothing to
                // the collected polarities.
                std::string polarity = "none";
                if (analysis.is_object()) {
                    const Json &entry = analysis["categories"][category];
                    polarity = entry.value("polarity", "");
                    // The two fields must agree: "none" goes with mentioned being false, and every
                    // other polarity with it being true.
                    EXPECT_EQ(entry.value("mentioned", false), polarity != "none") << category;
                    if (polarity != "none") {
                        // The analysis marks what the comment says.
                        EXPECT_NE(comment.find(entry.value("evidence", "")), std::string::npos) << category;
                        // Searching for an empty string succeeds at position 0, so the check above
                        // would accept empty evidence; this one rules it out.
                        EXPECT_FALSE(entry.value("evidence", "").empty()) << category;
                    }
                    polarities.insert(polarity);
                    if (rating == 5) {
                        EXPECT_TRUE(polarity == "none" || polarity == "positive") << category;
                    }
                    // Where there is an analysis, a category it calls mixed or does not mention
                    // may be ticked neither as good nor as bad.
                    if (praised) {
                        EXPECT_EQ(polarity, "positive") << category;
                    }
                    if (blamed) {
                        EXPECT_EQ(polarity, "negative") << category;
                    }
                }
                // Together the two checks allow only good ticks at a rating of 4 or 5, only bad
                // ones at 1 or 2, and none at 3.
                if (comment.empty()) {
                    // Ticks without words follow the rating.
                    EXPECT_FALSE(praised && rating <= 3) << category;
                    EXPECT_FALSE(blamed && rating >= 3) << category;
                }
                if (rating <= 2 && praised && analysis.is_object()) {
                    EXPECT_EQ(polarity, "positive") << category;
                }
            }
            // An analysis needs words to draw on, so a row without a comment must not have one.
            if (analysis.is_object()) {
                EXPECT_FALSE(comment.empty());
            }
        }
        // Guests praise, complain and are of two minds.
        EXPECT_EQ(polarities, (std::set<std::string>{"none", "positive", "negative", "mixed"}));
    }
}

} // namespace
