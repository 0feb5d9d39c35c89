/*
 * Checks how saved feedback filters are read from and written to JSON, how the next default name
 * is picked, and how the notifier that lists, saves and deletes them behaves. The first three
 * tests call value functions and one loader coroutine directly and need no app. The others share
 * FeedbackFilterPresetsTest: they create an owner and its restaurants in the backend, sign in,
 * then read or change the list through the app's providers. Delays and bad answers are injected
 * before the request they are meant for. Request logs and direct row reads then show what was sent
 * and stored, apart from what the list displays.
 */
#include "features/feedback/domain/feedback_filter_preset_notifier.h"

#include "features/feedback/data/feedback_filter_preset_repository.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "features/restaurant/domain/selected_restaurant_id_notifier.h"
#include "platform/errors/timeout_exception.h"
#include "platform/errors/z_exception.h"
#include "providers/data_providers.h"

#include "support/app/owner_fixture.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using test_support::AppContainer;
using test_support::Json;
using test_support::runTask;
using test_support::waitUntil;

namespace {

using Presets = ZRowList<FeedbackFilterPreset>;

// Presets built here share one id and one restaurant, so they suit checks that look at names
// alone.
FeedbackFilterPreset presetNamed(const QString &name)
{
    return FeedbackFilterPreset(QStringLiteral("p"), QStringLiteral("r"), name, {}, {}, {});
}

TEST(FeedbackFilterPreset, ReadsItsFiltersLeniently)
{
    // Each field is read on its own: the unknown polarity "sometimes" becomes all and the empty
    // tableId becomes no table, while the valid period, rating and category beside them are kept.
    const FeedbackFiltersState read = FeedbackFiltersState::fromPresetJson(Json::parse(
        R"({"period":"last7Days","rating":"fiveStars","tableId":"","category":"food","polarity":"sometimes"})"));
    EXPECT_EQ(read, FeedbackFiltersState(FeedbackFilter::food, FeedbackPolarityScope::all,
                                         FeedbackRatingScope::fiveStars, FeedbackPeriodScope::last7Days, std::nullopt));
    // Values that are no object give the defaults instead of throwing. In the last case the names
    // are matched by exact case, so "Last7Days" is unknown, and a number is no table id. The dump
    // tells which case failed.
    for (const Json &other :
         {Json(nullptr), Json("filters"), Json::array(), Json::parse(R"({"period":"Last7Days","tableId":7})")})
        EXPECT_EQ(FeedbackFiltersState::fromPresetJson(other), FeedbackFiltersState::defaults()) << other.dump();

    const FeedbackFiltersState full(FeedbackFilter::value, FeedbackPolarityScope::issueEvidence,
                                    FeedbackRatingScope::twoStars, FeedbackPeriodScope::last24h, QStringLiteral("t-1"));
    // The comparison is on text, so the order of the keys counts as well as their values: a
    // reordered object would fail here even if it read back the same.
    EXPECT_EQ(
        full.toPresetJson().dump(),
        R"({"period":"last24h","rating":"twoStars","tableId":"t-1","category":"value","polarity":"issueEvidence"})");
    EXPECT_EQ(FeedbackFiltersState::fromPresetJson(Json::parse(full.toPresetJson().dump())), full);

    const FeedbackFilterPreset preset = FeedbackFilterPreset::fromJson(Json::parse(
        R"({"id":"p-1","restaurant_id":"r-1","name":null,"filters":"x","created_at":"2026-03-01T10:00:00Z","updated_at":"2026-03-01T10:00:00Z"})"));
    EXPECT_EQ(preset.name(), QStringLiteral("Filter"));
    EXPECT_EQ(preset.filters(), FeedbackFiltersState::defaults());
    EXPECT_EQ(FeedbackFilterPreset::fromJson(Json::parse(preset.toJson().dump())), preset);
    // The leniency ends at the row itself: a null name and unreadable filters are replaced above,
    // but a row with nothing beyond its two ids throws.
    EXPECT_THROW(FeedbackFilterPreset::fromJson(Json::parse(R"({"id":"p-1","restaurant_id":"r-1"})")),
                 ZFormatException);
}

TEST(FeedbackFilterPreset, ProposesTheNextFilterNumberWithoutOverflow)
{
    EXPECT_EQ(nextGeneratedFilterName({}), QStringLiteral("Filter 1"));
    // The highest matching number is 10, so the next is 11. Outer and doubled inner spaces do not
    // matter, but "filter 30" (lower case) and "Filter 3a" (trailing letter) do not count; had 30
    // counted, the answer would be 31. Gaps such as the free 1 are not filled.
    EXPECT_EQ(
        nextGeneratedFilterName({presetNamed(QStringLiteral("Filter 2")), presetNamed(QStringLiteral("  Filter  10 ")),
                                 presetNamed(QStringLiteral("filter 30")), presetNamed(QStringLiteral("Filter 3a")),
                                 presetNamed(QStringLiteral("My filter"))}),
        QStringLiteral("Filter 11"));
    // This is the largest signed 64-bit number, so adding one in that type would overflow; the
    // result has to be one higher, not negative.
    EXPECT_EQ(nextGeneratedFilterName({presetNamed(QStringLiteral("Filter 9223372036854775807"))}),
              QStringLiteral("Filter 9223372036854775808"));
    // Twenty nines exceed even an unsigned 64-bit number, so that name is passed over and the 4
    // decides: 4 + 1 = 5.
    EXPECT_EQ(nextGeneratedFilterName({presetNamed(QStringLiteral("Filter 99999999999999999999")),
                                       presetNamed(QStringLiteral("Filter 4"))}),
              QStringLiteral("Filter 5"));
}

TEST(FeedbackFilterPreset, AZeroLoadLimitFailsAtOnce)
{
    // Despite its name this coroutine finishes without suspending, so its result is ready before
    // the limit is looked at. A limit of zero must fail all the same.
    const auto never = []() -> QCoro::Task<Presets> { co_return Presets(); };
    try {
        runTask(loadFeedbackFilterPresetsWithTimeout(never(), std::chrono::milliseconds(0)));
        // Reached only if nothing was thrown. The try block stands in for EXPECT_THROW because the
        // message and duration of the exception are checked too.
        ADD_FAILURE() << "no failure";
    } catch (const TimeoutException &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Saved filter loading timed out"));
        EXPECT_EQ(error.duration(), std::chrono::milliseconds(0));
    }
}

class FeedbackFilterPresetsTest : public test_support::OwnerFixture {
protected:
    // The account must exist before this call. Overrides go in here because they are handed to the
    // container when it starts, ahead of the sign-in.
    AppContainer &signedIn(const QString &email, std::vector<ZOverride> overrides = {})
    {
        auto &app = start(std::move(overrides));
        signIn(app, email);
        return app;
    }
    static QStringList names(const Presets &presets)
    {
        QStringList out;
        for (const FeedbackFilterPreset &preset : presets.rows)
            out << preset.name();
        return out;
    }
    // Waits for the list's future, so a load still under way is included, and a failed load comes
    // out of here as an exception.
    QStringList shown(AppContainer &app)
    {
        return names(runTask(app.container().readFuture(feedbackFilterPresetsNotifierProvider)));
    }
    std::shared_ptr<FeedbackFilterPresetsNotifier> presets(AppContainer &app)
    {
        return app.container().readNotifier(feedbackFilterPresetsNotifierProvider);
    }
    // Choosing an id and loading its restaurant are separate steps, so this waits until the
    // restaurant provider holds the one asked for. The condition tests for data, then for a
    // restaurant, and only then reads the id. A failed assertion leaves this helper only; the
    // calling test goes on.
    void select(AppContainer &app, const QString &restaurantId)
    {
        runTask(app.container().readNotifier(selectedRestaurantIdProvider)->select(restaurantId));
        ASSERT_TRUE(waitUntil([&] {
            const auto active = app.container().read(restaurantNotifierProvider);
            return active.isData() && *active.valueOrNull() && (*active.valueOrNull())->id() == restaurantId;
        }));
    }
    const FeedbackFiltersState lunch{FeedbackFilter::food, FeedbackPolarityScope::negativeOnly,
                                     FeedbackRatingScope::all, FeedbackPeriodScope::last7Days, std::nullopt};
};

TEST_F(FeedbackFilterPresetsTest, SavedFiltersSurviveARestartAndStayTheOwners)
{
    const QString owner = createOwner(QStringLiteral("presets@example.test"));
    const QString restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
    auto &first = signedIn(QStringLiteral("presets@example.test"));
    // Reading the list here also finishes its first load, so the log cleared next holds only what
    // the blank save sends.
    EXPECT_TRUE(shown(first).isEmpty());

    // A blank name sends nothing.
    backend.clearRequestLog();
    EXPECT_FALSE(runTask(presets(first)->savePreset(QStringLiteral("   "), lunch)));
    EXPECT_TRUE(backend.requestLog(QStringLiteral("/rest/v1/restaurant_feedback_filter_presets")).empty());

    // The name is trimmed before it is sent: "  Lunch " is posted and returned as "Lunch".
    const std::optional<FeedbackFilterPreset> saved =
        runTask(presets(first)->savePreset(QStringLiteral("  Lunch "), lunch));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name(), QStringLiteral("Lunch"));
    EXPECT_EQ(saved->filters(), lunch);
    EXPECT_EQ(saved->restaurantId(), restaurant);
    runTask(presets(first)->savePreset(QStringLiteral("Dinner"), {}));
    EXPECT_EQ(shown(first), (QStringList{"Lunch", "Dinner"}));
    // The blank save posted nothing, so the first body belongs to Lunch and not to Dinner.
    const Json body =
        bodiesOf(QStringLiteral("/rest/v1/restaurant_feedback_filter_presets"), QStringLiteral("POST"))[0];
    // Comparing the dumps also proves that nothing else is sent: the body carries no id and no
    // timestamps.
    EXPECT_EQ(body.dump(), (Json{{"restaurant_id", restaurant.toStdString()},
                                 {"name", "Lunch"},
                                 {"filters", Json::parse(lunch.toPresetJson().dump())}})
                               .dump());

    // A new container (a restart of the console) loads them back, oldest first.
    apps.clear();
    auto &second = signedIn(QStringLiteral("presets@example.test"));
    const Presets loaded = runTask(second.container().readFuture(feedbackFilterPresetsNotifierProvider));
    EXPECT_EQ(names(loaded), (QStringList{"Lunch", "Dinner"}));
    EXPECT_EQ(loaded.rows[0].filters(), lunch);

    // Another owner neither reads nor deletes them.
    createOwner(QStringLiteral("mallory@example.test"));
    // This app runs beside second, whose owner is still signed in and deletes a preset at the end.
    auto &mallory = signedIn(QStringLiteral("mallory@example.test"));
    // The repository is called directly, since the notifier works on the signed-in owner's own
    // restaurant and would not ask for a foreign one.
    const auto repository = mallory.container().read(feedbackFilterPresetRepositoryProvider);
    EXPECT_TRUE(runTask(repository->getPresets(restaurant)).rows.isEmpty());
    // This delete reports no error although it removes nothing; only the row check below shows
    // that both presets are still there.
    runTask(repository->deletePreset(loaded.rows[0].id(), restaurant));
    EXPECT_THROW(runTask(repository->createPreset({}, QStringLiteral("Intruder"), restaurant)), std::exception);
    EXPECT_EQ(rows(QStringLiteral("/rest/v1/restaurant_feedback_filter_presets?select=name&order=created_at.asc")),
              (Json::array({Json{{"name", "Lunch"}}, Json{{"name", "Dinner"}}})));

    // The owner deletes one; a preset already deleted elsewhere deletes without failing.
    runTask(presets(second)->deletePreset(loaded.rows[0]));
    EXPECT_EQ(shown(second), QStringList{"Dinner"});
    runTask(presets(second)->deletePreset(loaded.rows[0]));
    EXPECT_EQ(shown(second), QStringList{"Dinner"});
}

TEST_F(FeedbackFilterPresetsTest, ASaveThatFinishesAfterASwitchLeavesTheNewRestaurantsListAlone)
{
    const QString owner = createOwner(QStringLiteral("switch@example.test"));
    const QString a = insertRestaurant(owner, QStringLiteral("A"));
    const QString b = insertRestaurant(owner, QStringLiteral("B"));
    auto &app = signedIn(QStringLiteral("switch@example.test"));
    ASSERT_TRUE(shown(app).isEmpty());

    // Holds back one POST for half a second, so the save is still under way during the switch. The
    // later save for B is not delayed.
    backend.inject({.path = QStringLiteral("/rest/v1/restaurant_feedback_filter_presets"),
                    .method = QStringLiteral("POST"),
                    .delayMs = 500,
                    .times = 1});
    // The task is kept instead of run to its end: it starts at once, while A is selected, and is
    // awaited only after B is shown.
    auto saving = presets(app)->savePreset(QStringLiteral("Late"), lunch);
    select(app, b);
    EXPECT_TRUE(shown(app).isEmpty());
    // The caller still gets the saved preset, and it belongs to A, where the save began. B's list
    // is checked before and after this point, so a late insert would be seen.
    const std::optional<FeedbackFilterPreset> late = runTask(std::move(saving));
    ASSERT_TRUE(late);
    EXPECT_EQ(late->restaurantId(), a);
    EXPECT_TRUE(shown(app).isEmpty());
    select(app, a);
    EXPECT_EQ(shown(app), QStringList{"Late"});

    // A preset of a restaurant that is not shown is not deleted; the list keeps the shown restaurant's presets.
    select(app, b);
    // B gets a preset of its own so that an untouched list can be told from an emptied one.
    runTask(presets(app)->savePreset(QStringLiteral("B's"), {}));
    backend.clearRequestLog();
    runTask(presets(app)->deletePreset(*late));
    EXPECT_TRUE(
        bodiesOf(QStringLiteral("/rest/v1/restaurant_feedback_filter_presets"), QStringLiteral("DELETE")).empty());
    EXPECT_EQ(shown(app), QStringList{"B's"});
    EXPECT_EQ(rows(QStringLiteral("/rest/v1/restaurant_feedback_filter_presets?select=name&restaurant_id=eq.") + a),
              (Json::array({Json{{"name", "Late"}}})));
}

TEST_F(FeedbackFilterPresetsTest, ASaveWhileTheListCannotLoadFailsWithinTheLoadLimit)
{
    const QString owner = createOwner(QStringLiteral("broken@example.test"));
    insertRestaurant(owner, QStringLiteral("Bistro"));
    // An answer that is no list is a programming error: the list fails for good, with no retry coming. (A row that
    // cannot be read is only left out.)
    backend.inject({.path = QStringLiteral("/rest/v1/restaurant_feedback_filter_presets"),
                    .method = QStringLiteral("GET"),
                    .status = 200,
                    .body = R"({"name":"no id"})"});
    // The short limit of 300 ms bounds how long the save below waits for the list.
    auto &app = signedIn(QStringLiteral("broken@example.test"),
                         {feedbackFilterPresetLoadTimeoutProvider.overrideWithValue(std::chrono::milliseconds(300))});
    EXPECT_THROW(runTask(app.container().readFuture(feedbackFilterPresetsNotifierProvider)), ZFormatException);
    // Counted before the save, which watches the list while it waits; the same count afterwards
    // proves that it stopped watching.
    const int observers = app.container().observerCount(feedbackFilterPresetsNotifierProvider);
    QElapsedTimer clock;
    clock.start();
    // The five seconds are the test's own limit, far above the 300 ms. The save must end with the
    // list's own error, not with a time-out.
    EXPECT_THROW(runTask(presets(app)->savePreset(QStringLiteral("Lunch"), lunch), std::chrono::seconds(5)),
                 ZFormatException);
    // The list had already failed, yet the save waits out the limit in case it recovers. Checking
    // for 250 instead of 300 ms leaves room for timer inaccuracy.
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_TRUE(app.logged(QStringLiteral("FeedbackFilterPresetsNotifier.savePreset failed")));
    EXPECT_TRUE(
        bodiesOf(QStringLiteral("/rest/v1/restaurant_feedback_filter_presets"), QStringLiteral("POST")).empty());
    // The save that gave up waits for nothing any more.
    EXPECT_EQ(app.container().observerCount(feedbackFilterPresetsNotifierProvider), observers);
}

TEST_F(FeedbackFilterPresetsTest, ASaveWhileTheListTimesOutGoesOnFromAnEmptyList)
{
    const QString owner = createOwner(QStringLiteral("slow@example.test"));
    insertRestaurant(owner, QStringLiteral("Bistro"));
    // Only the first load is slow, at ten times the 200 ms limit set below; the load after it is
    // answered without delay.
    backend.inject({.path = QStringLiteral("/rest/v1/restaurant_feedback_filter_presets"),
                    .method = QStringLiteral("GET"),
                    .delayMs = 2000,
                    .times = 1});
    auto &app = signedIn(QStringLiteral("slow@example.test"),
                         {feedbackFilterPresetLoadTimeoutProvider.overrideWithValue(std::chrono::milliseconds(200))});
    // The presets belong to a restaurant, so one must be known before the list is read; otherwise
    // the loading state could be a wait for the restaurant instead.
    ASSERT_TRUE(waitUntil([&] { return app.container().read(restaurantNotifierProvider).isData(); }));
    const auto state = app.container().read(feedbackFilterPresetsNotifierProvider);
    // The save has to begin while the first load is pending, or the test would not cover the
    // time-out.
    ASSERT_TRUE(state.isLoading());
    const std::optional<FeedbackFilterPreset> saved = runTask(presets(app)->savePreset(QStringLiteral("Lunch"), lunch));
    // The time-out starts a retry (a new build): the save's preset is stored and the list loads anew.
    ASSERT_TRUE(saved);
    EXPECT_EQ(shown(app), QStringList{"Lunch"});
}

} // namespace
