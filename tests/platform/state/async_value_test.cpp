/*
 * Checks the states a ZAsyncValue can be in and when two of them are equal. A table pairs each way
 * of making a value with the flags it must report, including the states that load while carrying
 * an earlier value or failure. The second test covers equality, with and without an operator== on
 * the carried type.
 */
#include "platform/errors/z_exception.h"
#include "platform/state/async_value.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Has no operator==, so two instances holding the same number can't be compared.
struct NoEquality {
    int v;
};

} // namespace

TEST(ZAsyncValue, KindsAndCarriedPreviousState)
{
    const auto failure = std::make_exception_ptr(std::runtime_error("down"));
    struct Row {
        const char *name;
        ZAsyncValue<int> value;
        bool loading, hasValue, hasError, refreshing;
    };
    // Refreshing needs something carried over: plain loading() reports false, while
    // data(3).asLoading() still has its 3 and reports true.
    const Row rows[] = {
        {"loading", ZAsyncValue<int>::loading(), true, false, false, false},
        {"data", ZAsyncValue<int>::data(3), false, true, false, false},
        {"error", ZAsyncValue<int>::error(failure), false, false, true, false},
        {"reloading data", ZAsyncValue<int>::data(3).asLoading(), true, true, false, true},
        {"retry pending", ZAsyncValue<int>::data(3).asLoadingWithError(failure), true, true, true, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.value.isLoading(), row.loading);
        EXPECT_EQ(row.value.hasValue(), row.hasValue);
        EXPECT_EQ(row.value.hasError(), row.hasError);
        EXPECT_EQ(row.value.isRefreshing(), row.refreshing);
        EXPECT_EQ(row.value.valueOrNull() != nullptr, row.hasValue);
    }
    // value() rethrows the stored failure with its own type; with neither value nor failure it
    // throws ZStateError.
    EXPECT_THROW(ZAsyncValue<int>::error(failure).value(), std::runtime_error);
    EXPECT_THROW(ZAsyncValue<int>::loading().value(), ZStateError);
}

TEST(ZAsyncValue, EqualityUsesTheValueAndTheFailureObject)
{
    // Same type and text but two exception objects, so a and b must compare unequal.
    const auto a = std::make_exception_ptr(std::runtime_error("x"));
    const auto b = std::make_exception_ptr(std::runtime_error("x"));
    EXPECT_EQ(ZAsyncValue<int>::data(1), ZAsyncValue<int>::data(1));
    EXPECT_NE(ZAsyncValue<int>::data(1), ZAsyncValue<int>::data(2));
    EXPECT_NE(ZAsyncValue<int>::data(1), ZAsyncValue<int>::data(1).asLoading());
    EXPECT_EQ(ZAsyncValue<int>::error(a), ZAsyncValue<int>::error(a));
    EXPECT_NE(ZAsyncValue<int>::error(a), ZAsyncValue<int>::error(b));
    // Without operator== every value counts as a change.
    EXPECT_FALSE(ZAsyncValue<NoEquality>::data({1}) == ZAsyncValue<NoEquality>::data({1}));
    // Nothing is carried here, so the missing operator== doesn't matter.
    EXPECT_TRUE(ZAsyncValue<NoEquality>::loading() == ZAsyncValue<NoEquality>::loading());
}
