// Two reads share a state number only when they saw the same state of the database, on whichever connection.
#include "connection_pool.h"
#include "database.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <thread>

namespace {

class ReadStates : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("states.sqlite3").toStdString();
        pool.open(path);
        pool->exec("CREATE TABLE t (x INTEGER)");
    }

    std::optional<std::uint64_t> stateOfARead()
    {
        std::optional<backend::ReadTransaction> reading;
        return pool.beginRead(reading);
    }
    std::optional<std::uint64_t> stateOfAReadOnAnotherThread()
    {
        std::optional<std::uint64_t> state;
        std::thread([&] { state = stateOfARead(); }).join();
        return state;
    }

    QTemporaryDir dir;
    std::string path;
    backend::ConnectionPool pool;
};

TEST_F(ReadStates, ChangeWithEveryWriteOfAnyConnection)
{
    const auto start = stateOfARead();
    ASSERT_TRUE(start);
    EXPECT_EQ(stateOfARead(), start);
    EXPECT_EQ(stateOfAReadOnAnotherThread(), start);

    // Written through the pool, on another of its connections, and from outside it.
    pool->run("INSERT INTO t VALUES (1)");
    const auto afterOwn = stateOfARead();
    EXPECT_TRUE(afterOwn && afterOwn != start);
    EXPECT_EQ(stateOfAReadOnAnotherThread(), afterOwn);
    std::thread([&] { pool->run("INSERT INTO t VALUES (2)"); }).join();
    const auto afterOther = stateOfARead();
    EXPECT_TRUE(afterOther && afterOther != afterOwn);
    backend::Database outside(path);
    outside.run("DELETE FROM t WHERE x = 1");
    const auto afterOutside = stateOfAReadOnAnotherThread();
    EXPECT_TRUE(afterOutside && afterOutside != afterOther);
    EXPECT_EQ(stateOfARead(), afterOutside);
}

TEST_F(ReadStates, AreUnknownInsideAWriteTransaction)
{
    ASSERT_TRUE(stateOfARead());
    backend::Transaction writing(*pool);
    pool->run("INSERT INTO t VALUES (3)");
    EXPECT_FALSE(stateOfARead());
}

} // namespace
