#include "backend_test_support.h"

#include <httplib.h>
#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace backend_tests {
namespace {

// The number of users as a reader outside the server sees it, in a process of its own, as the sqlite3 shell would:
// it opens the database, reads and closes it again (the last connection to close removes the write-ahead log).
// -1 when it could not read.
long long outsideUserCount(const QString &database)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return -1;
    }
    const QByteArray path = database.toLocal8Bit();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        long long count = -1;
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 10000);
            sqlite3_stmt *statement = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT count(*) FROM users", -1, &statement, nullptr) == SQLITE_OK
                && sqlite3_step(statement) == SQLITE_ROW) {
                count = sqlite3_column_int64(statement, 0);
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        const bool written = ::write(pipeEnds[1], &count, sizeof count) == sizeof count;
        ::_exit(written ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    long long count = -1;
    if (child < 0 || ::read(pipeEnds[0], &count, sizeof count) != sizeof count) {
        count = -1;
    }
    ::close(pipeEnds[0]);
    if (child > 0) {
        ::waitpid(child, nullptr, 0);
    }
    return count;
}

// The server's descriptors of files that were removed while it held them open.
std::vector<std::string> removedFilesHeldBy(qint64 pid)
{
    std::vector<std::string> removed;
    const QDir folder(QString("/proc/%1/fd").arg(pid));
    for (const QFileInfo &link : folder.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        const std::string target = link.symLinkTarget().toStdString();
        if (target.find("(deleted)") != std::string::npos) {
            removed.push_back(target);
        }
    }
    return removed;
}

class ConfirmedWrites : public BackendTest {
protected:
    int signUp(httplib::Client &client, const std::string &email)
    {
        const auto answer =
            client.Post("/auth/v1/signup", {{"apikey", server().anonKey().toStdString()}},
                        Json{{"email", email}, {"password", "secret-pass-1"}}.dump(), "application/json");
        return answer ? answer->status : 0;
    }

    // Sign-ups one after another; how many were answered 200.
    int signUps(const std::string &prefix, int count)
    {
        httplib::Client client("127.0.0.1", server().port());
        client.set_read_timeout(60, 0);
        int confirmed = 0;
        for (int i = 0; i < count; ++i) {
            confirmed += signUp(client, prefix + std::to_string(i) + "@x.test") == 200 ? 1 : 0;
        }
        return confirmed;
    }
};

TEST_F(ConfirmedWrites, SignUpsAnsweredFromManyWorkersOutliveAnOutsideReader)
{
    // Every worker that serves a sign-up opens a connection of its own to the database.
    constexpr int kThreads = 24;
    constexpr int kPerThread = 2;
    std::atomic<int> confirmed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] { confirmed += signUps("worker" + std::to_string(t) + "-", kPerThread); });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    ASSERT_EQ(confirmed.load(), kThreads * kPerThread);
    const QString database = server().databasePath();
    EXPECT_EQ(outsideUserCount(database), kThreads * kPerThread);

    // The reader found the database in use and left its write-ahead log, so what is confirmed after it is kept too.
    EXPECT_EQ(signUps("later-", 12), 12);
    EXPECT_EQ(outsideUserCount(database), kThreads * kPerThread + 12);
    EXPECT_TRUE(removedFilesHeldBy(server().processId()).empty());
}

TEST_F(ConfirmedWrites, ASecondServerOnTheSameDatabaseRefusesBeforeItTouchesIt)
{
    ASSERT_EQ(signUps("first-", 3), 3);
    const QString database = server().databasePath();
    const QString folder = QFileInfo(database).dir().path();
    const struct {
        const char *what;
        QStringList arguments;
    } cases[] = {
        {"the same database", {"--db", database}},
        {"the same data folder, reset", {"--data-dir", folder, "--reset"}},
    };
    int users = 3;
    for (const auto &c : cases) {
        {
            LocalBackend second(LocalBackend::Options{false, c.arguments});
            EXPECT_FALSE(second.isRunning()) << c.what;
        }
        EXPECT_EQ(signUps(std::string("after-") + std::to_string(users) + "-", 2), 2) << c.what;
        users += 2;
        EXPECT_EQ(outsideUserCount(database), users) << c.what;
        EXPECT_TRUE(removedFilesHeldBy(server().processId()).empty()) << c.what;
    }
}

} // namespace
} // namespace backend_tests
