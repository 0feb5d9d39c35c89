/*
 * Checks how a restaurant row becomes a model and returns to JSON, using one valid row that each
 * test copies and alters. Reading and writing must lose nothing, including microseconds and key
 * order. Only the lock time is shown to be optional by absence; broken required fields must raise
 * a format error.
 */
#include "features/restaurant/domain/restaurant_model.h"
#include "platform/errors/z_exception.h"

#include <gtest/gtest.h>

namespace {

// Parsed anew on each call, so a test may change its copy without affecting another.
nlohmann::json row()
{
    return nlohmann::json::parse(R"({
        "id": "8f1c2b1e-0000-4000-8000-000000000001",
        "owner_id": "5d3e0c9a-0000-4000-8000-00000000000a",
        "name": "Trattoria <b>Roma</b>",
        "logo_url": null,
        "settings": {"a": 1},
        "locked_at": null,
        "created_at": "2026-03-01T10:00:00.123456+00:00",
        "updated_at": "2026-03-02T10:00:00.654321+00:00"
    })");
}

} // namespace

TEST(RestaurantModel, ReadsARowAndWritesItBackUnchanged)
{
    const auto model = RestaurantModel::fromJson(row());
    EXPECT_EQ(model.name(), QStringLiteral("Trattoria <b>Roma</b>"));
    EXPECT_FALSE(model.lockedAt().has_value());
    // The remainder is the fraction of a second in microseconds; a time kept in milliseconds would
    // give 123000 and fail.
    EXPECT_EQ(model.createdAt().microsecondsSinceEpoch() % 1000000, 123456);
    const auto json = model.toJson();
    // Comparing dumps of ordered JSON makes the order of the keys part of the check, besides their
    // values.
    EXPECT_EQ(json.dump(), nlohmann::ordered_json::parse(R"({"id":"8f1c2b1e-0000-4000-8000-000000000001",
        "owner_id":"5d3e0c9a-0000-4000-8000-00000000000a","name":"Trattoria <b>Roma</b>","logo_url":null,
        "settings":{"a":1},"locked_at":null,"created_at":"2026-03-01T10:00:00.123456+00:00",
        "updated_at":"2026-03-02T10:00:00.654321+00:00"})")
                               .dump());
    EXPECT_EQ(RestaurantModel::fromJson(nlohmann::json::parse(json.dump())), model);
}

TEST(RestaurantModel, LockedAtIsNoneWhenAbsentOrNullAndKeptWhenSet)
{
    auto withoutKey = row();
    withoutKey.erase("locked_at");
    EXPECT_FALSE(RestaurantModel::fromJson(withoutKey).lockedAt().has_value());
    auto locked = row();
    locked["locked_at"] = "2026-04-01T00:00:00.000001+00:00";
    const auto model = RestaurantModel::fromJson(locked);
    ASSERT_TRUE(model.lockedAt().has_value());
    EXPECT_EQ(model.toJson()["locked_at"], "2026-04-01T00:00:00.000001+00:00");
}

TEST(RestaurantModel, EqualityComparesTheSettingsByContent)
{
    const auto a = RestaurantModel::fromJson(row());
    auto other = row();
    // Only the value inside the object differs, 2 against 1, so comparing keys alone would miss
    // it.
    other["settings"] = {{"a", 2}};
    EXPECT_NE(a, RestaurantModel::fromJson(other));
    EXPECT_EQ(a, a.copyWith({}));
    EXPECT_NE(a, a.copyWith({.name = QStringLiteral("Roma")}));
}

TEST(RestaurantModel, MalformedRowsFail)
{
    // One field is spoiled at a time: null where a value is required, a number where text is
    // expected, or a text that is no date.
    const std::vector<std::pair<const char *, nlohmann::json>> cases = {
        {"id", nullptr}, {"owner_id", 7}, {"name", nullptr}, {"created_at", "yesterday"}, {"updated_at", nullptr},
    };
    for (const auto &[key, value] : cases) {
        auto bad = row();
        bad[key] = value;
        EXPECT_THROW(RestaurantModel::fromJson(bad), ZFormatException) << key;
    }
    // An absent key takes a different path from a null one, so it is tried separately; a missing
    // name fails although a missing locked_at does not.
    auto missing = row();
    missing.erase("name");
    EXPECT_THROW(RestaurantModel::fromJson(missing), ZFormatException);
}
