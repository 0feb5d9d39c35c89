#include "rest_query.h"

#include <gtest/gtest.h>

namespace {

using backend::FilterOp;
using backend::QueryParseError;

TEST(RestQueryParser, ReadsSelectFiltersOrderAndPaging)
{
    const auto query = backend::parseRestQuery({{"select", "id, name,alias:label"},
                                                {"created_at", "gte.2026-01-01T00:00:00+00:00"},
                                                {"created_at", "lte.2026-02-01T00:00:00Z"},
                                                {"period_type", "in.(weekly,current_weekly)"},
                                                {"order", "build_number.desc.nullslast,released_at,id.asc.nullsfirst"},
                                                {"limit", "1000"},
                                                {"offset", "2000"},
                                                {"on_conflict", "user_id"}});
    ASSERT_EQ(query.select.size(), 3u);
    EXPECT_EQ(query.select[2].alias, "alias");
    EXPECT_EQ(query.select[2].column, "label");
    ASSERT_EQ(query.filters.size(), 3u);
    EXPECT_EQ(query.filters[0].op, FilterOp::gte);
    EXPECT_EQ(query.filters[0].value, "2026-01-01T00:00:00+00:00");
    EXPECT_EQ(query.filters[1].op, FilterOp::lte);
    EXPECT_EQ(query.filters[2].list, (std::vector<std::string>{"weekly", "current_weekly"}));
    ASSERT_EQ(query.order.size(), 3u);
    EXPECT_TRUE(query.order[0].descending);
    EXPECT_EQ(query.order[0].nullsFirst, std::optional<bool>(false));
    EXPECT_FALSE(query.order[1].descending);
    EXPECT_FALSE(query.order[1].nullsFirst.has_value());
    EXPECT_EQ(query.order[2].nullsFirst, std::optional<bool>(true));
    EXPECT_EQ(query.limit, 1000);
    EXPECT_EQ(query.offset, 2000);
    EXPECT_EQ(query.onConflict, std::vector<std::string>{"user_id"});
}

TEST(RestQueryParser, TakesTheRestOfAnEqValueLiterally)
{
    // Everything after the operator is the value, including dots, commas, quotes and SQL-looking text.
    const struct {
        const char *text;
        FilterOp op;
        bool negated;
        const char *value;
    } cases[] = {
        {"eq.a.b,c(d)", FilterOp::eq, false, "a.b,c(d)"},
        {"eq.'; DROP TABLE feedbacks; --", FilterOp::eq, false, "'; DROP TABLE feedbacks; --"},
        {"neq.", FilterOp::neq, false, ""},
        {"not.eq.x", FilterOp::eq, true, "x"},
        {"is.NULL", FilterOp::is, false, "null"},
        {"gt.5", FilterOp::gt, false, "5"},
        {"lt.5", FilterOp::lt, false, "5"},
    };
    for (const auto &c : cases) {
        const auto filter = backend::parseFilter("col", c.text);
        EXPECT_EQ(filter.op, c.op) << c.text;
        EXPECT_EQ(filter.negated, c.negated) << c.text;
        EXPECT_EQ(filter.value, c.value) << c.text;
    }
}

TEST(RestQueryParser, SplitsInListsWithQuotingAndEscapes)
{
    const struct {
        const char *text;
        std::vector<std::string> items;
    } cases[] = {
        {"()", {}},
        {"(1,2,3)", {"1", "2", "3"}},
        {R"(("Hebdon,John","Quote:\"x","Back\\slash"))", {"Hebdon,John", "Quote:\"x", "Back\\slash"}},
        {R"(("a.b",plain))", {"a.b", "plain"}},
        {"(a,)", {"a", ""}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(backend::parseInList(c.text), c.items) << c.text;
    }
}

TEST(RestQueryParser, RejectsMalformedInput)
{
    const std::vector<std::pair<std::string, std::string>> bad[] = {
        {{"rating", "equals.5"}},       {{"rating", "5"}},        {{"name", "in.(a,b"}},
        {{"name", R"(in.("open)"}},     {{"limit", "-1"}},        {{"offset", "ten"}},
        {{"order", "name.sideways"}},   {{"order", "name;drop"}}, {{"select", "id,restaurants(*)"}},
        {{"select", "\"id\""}},         {{"na me", "eq.1"}},      {{"or", "(a.eq.1,b.eq.2)"}},
        {{"on_conflict", "user_id;x"}},
    };
    for (const auto &params : bad) {
        EXPECT_THROW(backend::parseRestQuery(params), QueryParseError) << params[0].first << "=" << params[0].second;
    }
}

TEST(RestQueryParser, ReadsPreferencesAndRanges)
{
    const auto prefs =
        backend::parsePreferences({"resolution=merge-duplicates,return=representation", "count=exact, tx=commit"});
    EXPECT_EQ(prefs.returning, backend::ReturnPreference::representation);
    EXPECT_EQ(prefs.resolution, backend::ResolutionPreference::mergeDuplicates);
    EXPECT_TRUE(prefs.countExact);
    EXPECT_EQ(prefs.applied.size(), 3u);

    EXPECT_EQ(backend::parseRangeHeader("0-19"), std::make_pair(0LL, std::optional<long long>(19)));
    EXPECT_EQ(backend::parseRangeHeader("10-"), std::make_pair(10LL, std::optional<long long>()));
    EXPECT_FALSE(backend::parseRangeHeader("5-2").has_value());
    EXPECT_FALSE(backend::parseRangeHeader("-5").has_value());
    EXPECT_FALSE(backend::parseRangeHeader("a-b").has_value());
}

} // namespace
