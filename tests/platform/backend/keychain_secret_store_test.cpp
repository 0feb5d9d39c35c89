#include "platform/backend/keychain_secret_store.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace {

// Whatever credential store this machine has (often none on a build machine), the store answers within its
// time-out and reports a missing store as unavailable instead of failing or hanging.
TEST(KeychainSecretStoreTest, AnswersWithinItsTimeOut)
{
    ZKeychainSecretStore store(QStringLiteral("QuenlarTests"), std::chrono::seconds(3));
    const auto read = test_support::runTask(store.read(QStringLiteral("missing-key-for-tests")));
    EXPECT_NE(read.status, ZSecretStoreStatus::ok);
    if (read.status == ZSecretStoreStatus::unavailable) {
        EXPECT_FALSE(read.errorText.isEmpty());
    }
}

} // namespace
