/*
 * Checks how a data source sets up, shares and releases the one backend client of the process,
 * against a local backend. The first source to initialize creates the client and owns it; a later
 * one borrows it, and its dispose leaves the client running. The client is process-wide state, so
 * a test that set one up ends by disposing the owner or shutting the instance down; otherwise the
 * next test would borrow a leftover.
 */
#include "data/supabase/supabase_data_source.h"

#include "platform/async/completion.h"
#include "platform/backend/auth_client.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/memory_secret_store.h"
#include "platform/errors/auth_exceptions.h"
#include "platform/errors/http_exceptions.h"
#include "platform/errors/z_exception.h"
#include "utils/quenlar_logger.h"

#include "support/backend_fixture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using test_support::runTask;

namespace {

// The static pointer keeps this logger alive until the process ends, so a client that goes on
// logging after a test has dropped its own references still has a valid target.
std::shared_ptr<const QuenlarLogger> silentLogger()
{
    static const auto logger = std::make_shared<QuenlarLogger>([](QuenlarLogger::Level, const QStringList &) {});
    return logger;
}

// A credential store whose reads wait until the test answers them (a keyring that asks the user to unlock).
class HeldSecretStore : public ZSecretStore {
public:
    // Returns the wait on the shared completion instead of finishing at once, so the caller stays
    // suspended until answerNothingStored is called. Writes and removals finish immediately.
    QCoro::Task<ZSecretReadResult> read(QString) override { return _answer.wait(); }
    QCoro::Task<ZSecretReadResult> write(QString, QByteArray) override { co_return {ZSecretStoreStatus::ok, {}, {}}; }
    QCoro::Task<ZSecretReadResult> remove(QString) override { co_return {ZSecretStoreStatus::ok, {}, {}}; }

    void answerNothingStored() { _answer.complete(ZSecretReadResult{}); }

private:
    ZCompletion<ZSecretReadResult> _answer;
};

// Makes a new memory store on each call, so no stored session passes from one data source to
// another.
ZSupabaseDataSourceOptions optionsFor(const test_support::LocalBackend &backend)
{
    return {.baseUrl = backend.baseUrl(),
            .anonKey = backend.anonKey(),
            .secretStore = std::make_shared<ZMemorySecretStore>()};
}

} // namespace

TEST(ZSupabaseDataSource, OwnsTheClientItSetUpAndReleasesItOnce)
{
    test_support::LocalBackend backend;
    ZSupabaseDataSource source(std::chrono::seconds(12), optionsFor(backend));
    runTask(source.initialize(silentLogger()));
    EXPECT_TRUE(source.ownsClient());
    EXPECT_TRUE(source.hasHttpClient());
    // Compares addresses: the process-wide pointer must be this source's client, not an equal one.
    EXPECT_EQ(ZSupabaseDataSource::_initializedSupabase(), &source.client());
    EXPECT_EQ(source.currentUserId(), std::nullopt);

    runTask(source.dispose());
    EXPECT_FALSE(source.ownsClient());
    EXPECT_FALSE(source.hasHttpClient());
    EXPECT_EQ(ZSupabaseDataSource::_initializedSupabase(), nullptr);
    // A second dispose after the client is gone must get through without an exception.
    runTask(source.dispose());
}

TEST(ZSupabaseDataSource, ASecondDataSourceReusesTheClientAndLeavesItRunning)
{
    test_support::LocalBackend backend;
    ZSupabaseDataSource owner(std::chrono::seconds(12), optionsFor(backend));
    runTask(owner.initialize(silentLogger()));
    ZSupabaseDataSource second(std::chrono::seconds(12), optionsFor(backend));
    runTask(second.initialize(silentLogger()));
    EXPECT_FALSE(second.ownsClient());
    EXPECT_FALSE(second.hasHttpClient());
    EXPECT_EQ(&second.client(), &owner.client());
    runTask(second.dispose());
    EXPECT_NE(ZSupabaseDataSource::_initializedSupabase(), nullptr);
    // The owner goes last. Disposing it ends the shared client, which the borrowing source could
    // not do.
    runTask(owner.dispose());
}

TEST(ZSupabaseDataSource, SignedInUserIdAndEventsFollowTheSession)
{
    test_support::LocalBackend backend;
    const QString userId = backend.createUser(QStringLiteral("owner@example.test"), QStringLiteral("Sup3r-secret!"));
    ZSupabaseDataSource source(std::chrono::seconds(12), optionsFor(backend));
    runTask(source.initialize(silentLogger()));

    QObject context;
    QList<ZAuthChangeEvent> events;
    source.onAuthStateChange(&context, [&](const ZAuthStateChange &change) { events.append(change.event); });
    // The first event is delivered asynchronously, so the list may still be empty when the
    // subscription returns.
    ASSERT_TRUE(test_support::waitUntil([&] { return !events.isEmpty(); }));
    EXPECT_EQ(events.first(), ZAuthChangeEvent::initialSession);

    runTask(source.auth().signInWithPassword(QStringLiteral("owner@example.test"), QStringLiteral("Sup3r-secret!")));
    EXPECT_EQ(source.currentUserId(), userId);
    EXPECT_THROW(
        runTask(source.auth().signInWithPassword(QStringLiteral("owner@example.test"), QStringLiteral("wrong"))),
        AuthApiException);
    runTask(source.dispose());
}

TEST(ZSupabaseDataSource, TheDeadlineEndsAHangingRequest)
{
    test_support::LocalBackend backend;
    // The answer is held for 3000 ms against a deadline of 300 ms, so the exception below cannot
    // come from the reply itself.
    backend.inject({.path = QStringLiteral("/rest/v1/restaurants"), .delayMs = 3000});
    ZSupabaseDataSource source(std::chrono::milliseconds(300), optionsFor(backend));
    runTask(source.initialize(silentLogger()));
    EXPECT_THROW(runTask(source.client().from(QStringLiteral("restaurants")).select().execute()), ZException);
    runTask(source.dispose());
}

TEST(ZSupabaseDataSource, AFailedSetUpKeepsNoHttpClientAndPassesTheClientsFailure)
{
    // The backend client refuses an address it cannot speak to; that failure reaches the caller unchanged.
    ZSupabaseDataSource source(std::chrono::seconds(12), {.baseUrl = QStringLiteral("ftp://127.0.0.1/"),
                                                          .anonKey = QStringLiteral("x"),
                                                          .secretStore = std::make_shared<ZMemorySecretStore>()});
    try {
        runTask(source.initialize(silentLogger()));
        // Reached when initialize returns normally. The try block is used in place of EXPECT_THROW
        // because the name carried by the exception is checked as well.
        ADD_FAILURE() << "no failure";
    } catch (const ZArgumentError &e) {
        EXPECT_EQ(e.name(), QStringLiteral("baseUrl"));
    }
    EXPECT_FALSE(source.hasHttpClient());
    EXPECT_FALSE(source.ownsClient());
    EXPECT_EQ(ZSupabaseDataSource::_initializedSupabase(), nullptr);
    EXPECT_THROW(source.client(), ZStateError);
    runTask(source.dispose());
}

TEST(ZSupabaseDataSource, ASetUpThatOutlivesItsDataSourceAndLoggerStillFinishes)
{
    // Quitting while the credential store is still asked: the data source and the logger it was given go first.
    test_support::LocalBackend backend;
    auto store = std::make_shared<HeldSecretStore>();
    auto lines = std::make_shared<QStringList>();
    // The callback holds the line list through its own shared pointer, so it can still append
    // after the test has let go of the logger.
    auto logger = std::make_shared<QuenlarLogger>(
        [lines](QuenlarLogger::Level, const QStringList &entry) { lines->append(entry.join(QLatin1Char('\n'))); });
    auto source = std::make_unique<ZSupabaseDataSource>(
        std::chrono::seconds(12),
        ZSupabaseDataSourceOptions{.baseUrl = backend.baseUrl(), .anonKey = backend.anonKey(), .secretStore = store});
    // A QCoro task starts running when it is called, so the set-up is already under way and has
    // been suspended at its first unfinished wait when this returns.
    QCoro::Task<void> setUp = source->initialize(logger);
    // Both go before the store answers, so the rest of the set-up has to run on what it holds
    // itself. Answering first would let it finish with both still there.
    source.reset();
    logger.reset();
    store->answerNothingStored();
    runTask(std::move(setUp));

    // The client it set up goes on logging through that logger.
    ZBackendClient *client = ZBackendClient::instance();
    ASSERT_NE(client, nullptr);
    // Drops the lines of the set-up, so the text found below must come from the sign-in.
    lines->clear();
    EXPECT_THROW(
        runTask(client->auth().signInWithPassword(QStringLiteral("nobody@example.test"), QStringLiteral("wrong"))),
        AuthApiException);
    EXPECT_TRUE(lines->join(QLatin1Char('\n')).contains(QStringLiteral("Auth request")));
    // The data source that would have disposed the client is gone, so the test ends the instance
    // itself.
    ZBackendClient::shutdownInstance();
}
