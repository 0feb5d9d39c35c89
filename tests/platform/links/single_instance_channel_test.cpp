/*
 * Tests how a second start of the program hands its link to the running one over a local socket.
 * Where a real second process or another local user is needed, the test binary starts itself again
 * with a filter for one helper test, and environment variables tell that child its role. The
 * parent judges the child by its exit code or printed output and must keep its event loop running
 * meanwhile, because the channel answers from that loop. The channel passes on raw messages; the
 * link source behind it decides which of them become links.
 */
#include "platform/links/local_app_link_source.h"
#include "platform/links/single_instance_channel.h"

#include "support/run_task.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include <cstdio>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A fresh name for each test keeps parallel runs, or a socket left by an earlier run, from
// answering in its place.
QString uniqueName() { return QStringLiteral("quenlar-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12); }

// The second start of the program: run by this test binary in a child process (see secondInstance below).
constexpr auto kForwardEnv = "QUENLAR_TEST_FORWARD_TO";
constexpr auto kForwardLinkEnv = "QUENLAR_TEST_FORWARD_LINK";

// A failed expectation gives the child a non-zero exit code, which is how the parent test learns
// the result.
TEST(SingleInstanceHelper, forwardsTheLinkOfASecondStart)
{
    if (!qEnvironmentVariableIsSet(kForwardEnv))
        GTEST_SKIP() << "runs only as the child process of handsALinkFromASecondProcessToTheFirst";
    const auto delivery = ZSingleInstanceChannel::sendToRunningInstance(qEnvironmentVariable(kForwardEnv),
                                                                        qEnvironmentVariable(kForwardLinkEnv).toUtf8());
    EXPECT_EQ(delivery, ZSingleInstanceChannel::Delivery::taken);
}

// A peer of another local user: a child process of this test binary that gives up root for "nobody" before it
// connects or listens (see ForeignPeerHelper below).
constexpr auto kForeignSendEnv = "QUENLAR_TEST_FOREIGN_SEND_TO";
constexpr auto kForeignListenEnv = "QUENLAR_TEST_FOREIGN_LISTEN_AT";
// Used in both directions: the foreign peer sends it to the owner's channel, and the owner offers
// it to a foreign listener, whose output is then searched for "token".
constexpr auto kForeignLink = "quenlar:///verify-delete-account?token=secret-of-the-owner";

// Gives null on a system without that user; the fixture skips its tests in that case. The record
// belongs to the C library and must not be freed.
const passwd *nobody() { return getpwnam("nobody"); }

// The order matters: groups and group id are changed while the process is still root, because
// after `setuid` it would no longer be allowed to. The first step that fails ends the chain, and
// the last term confirms the new user.
bool becomeNobody()
{
    const passwd *user = nobody();
    return user && setgroups(0, nullptr) == 0 && setgid(user->pw_gid) == 0 && setuid(user->pw_uid) == 0
           && geteuid() == user->pw_uid;
}

TEST(ForeignPeerHelper, connectsOrListensAsAnotherUser)
{
    if (!qEnvironmentVariableIsSet(kForeignSendEnv) && !qEnvironmentVariableIsSet(kForeignListenEnv))
        GTEST_SKIP() << "runs only as the child process of the foreign-peer tests";
    // Without the change of user the peer would belong to the owner, and the parent's tests would
    // prove nothing.
    ASSERT_TRUE(becomeNobody());
    if (qEnvironmentVariableIsSet(kForeignSendEnv)) {
        QLocalSocket socket;
        socket.connectToServer(qEnvironmentVariable(kForeignSendEnv));
        ASSERT_TRUE(socket.waitForConnected(30000)) << socket.errorString().toStdString();
        // The line end completes the message, so the channel cannot turn it down merely for being
        // unfinished.
        socket.write(QByteArray(kForeignLink) + '\n');
        socket.waitForBytesWritten(30000);
        // The channel may have hung up during the write already; then there is no disconnection
        // left to wait for.
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(30000);
        // The child passes whether or not its link was accepted; the parent decides that from the
        // messages it received.
        return;
    }
    // Listens where the owner's console would hand its link over, and tells what it was given.
    QLocalServer server;
    ASSERT_TRUE(server.listen(qEnvironmentVariable(kForeignListenEnv))) << server.errorString().toStdString();
    // The parent waits for this word before it connects. Output to a pipe is buffered, so without
    // the flush the word could stay here while both sides wait.
    std::fputs("listening\n", stdout);
    std::fflush(stdout);
    ASSERT_TRUE(server.waitForNewConnection(60000));
    QLocalSocket *peer = server.nextPendingConnection();
    QByteArray received;
    // Reads until the sender hangs up or sends nothing for 30 seconds.
    while (peer->state() == QLocalSocket::ConnectedState && peer->waitForReadyRead(30000))
        received += peer->readAll();
    // Picks up bytes that arrived together with the disconnection, when the loop no longer runs.
    received += peer->readAll();
    // Printed even when nothing was received, so the parent can tell an empty delivery from a
    // listener that was never reached.
    std::fputs(("received:" + received + "\n").constData(), stdout);
    std::fflush(stdout);
}

// The variable chooses the role, sending or listening, and its value is the socket path. `parent`
// owns the process object, so it must outlive the caller's use of the returned pointer.
QProcess *startForeignPeer(const char *variable, const QString &path, QObject *parent)
{
    auto *child = new QProcess(parent);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(variable), path);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A process that changed its user cannot be traced by the leak checker.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:abort_on_error=1"));
    child->setProcessEnvironment(environment);
    child->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=ForeignPeerHelper.connectsOrListensAsAnotherUser")});
    return child;
}

// Waits with the event loop running, since the child may be waiting for a channel in this process.
// A child that overruns the minute is killed and reaped, and counts as failed.
bool finish(QProcess &child)
{
    const bool ended = QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, 60000);
    if (!ended) {
        child.kill();
        child.waitForFinished(10000);
    }
    return ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

// Collects the foreign listener's output until it says that it listens (or ends).
bool waitUntilListening(QProcess &child, QByteArray &output)
{
    // Each read takes the output out of the process, so the pieces are gathered in `output`. The
    // wait also ends when the child exits, hence the second look for the word.
    return QTest::qWaitFor(
               [&] {
                   output += child.readAllStandardOutput();
                   return output.contains("listening") || child.state() == QProcess::NotRunning;
               },
               60000)
           && output.contains("listening");
}

// A folder that "nobody" can reach (and, when `ownedByNobody`, write into).
void openTo(const QTemporaryDir &folder, bool ownedByNobody)
{
    ASSERT_TRUE(folder.isValid());
    if (ownedByNobody) {
        ASSERT_EQ(chown(QFile::encodeName(folder.path()).constData(), nobody()->pw_uid, nobody()->pw_gid), 0);
    }
    // A temporary folder starts out closed to other users. 0755 lets them enter it, while only its
    // owner can create a socket inside.
    ASSERT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
}

// Points XDG_RUNTIME_DIR elsewhere for one test; the fallback folder it may make is removed again when empty.
class RuntimeFolderOverride {
public:
    explicit RuntimeFolderOverride(const QString &folder)
        : _saved(qgetenv("XDG_RUNTIME_DIR")),
          _fallback(QDir::tempPath() + QStringLiteral("/quenlar-") + QString::number(geteuid())),
          _fallbackExisted(QFileInfo::exists(_fallback))
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
    }
    // The fallback folder is removed only if it was absent at the start, and `rmdir` leaves it
    // alone when something is in it.
    ~RuntimeFolderOverride()
    {
        qputenv("XDG_RUNTIME_DIR", _saved);
        if (!_fallbackExisted)
            QDir().rmdir(_fallback);
    }

private:
    QByteArray _saved;
    // Must stay declared before `_fallbackExisted`, whose initializer reads it; members are
    // initialized in the order of declaration.
    QString _fallback;
    bool _fallbackExisted;
};

TEST(SingleInstanceChannel, theSocketLiesInTheUsersOwnRuntimeFolder)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    ASSERT_EQ(chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
    // Has to be in place before the default name is asked for, because the name depends on the
    // variable at the time of the call.
    const RuntimeFolderOverride useRuntime(runtime.path());
    const QString name = ZSingleInstanceChannel::defaultServerName();
    {
        // The inner scope closes the channel before the folder's mode is changed below.
        ZSingleInstanceChannel channel(name);
        ASSERT_TRUE(channel.listen()) << channel.errorString().toStdString();
        const QFileInfo socket(name);
        EXPECT_EQ(socket.absolutePath(), QFileInfo(runtime.path()).absoluteFilePath());
        struct stat folder {};
        ASSERT_EQ(stat(QFile::encodeName(socket.absolutePath()).constData(), &folder), 0);
        EXPECT_EQ(folder.st_mode & 0777, 0700u);
        EXPECT_EQ(folder.st_uid, geteuid());
        struct stat file {};
        // `lstat` looks at the entry itself, so a symbolic link to a socket elsewhere would not
        // pass as the socket.
        ASSERT_EQ(lstat(QFile::encodeName(name).constData(), &file), 0);
        EXPECT_TRUE(S_ISSOCK(file.st_mode));
        EXPECT_EQ(file.st_mode & 0077, 0u);
        EXPECT_EQ(file.st_uid, geteuid());
    }

    // A runtime folder that others can enter, or that is not a folder of the user's, is not used.
    for (const mode_t mode : {mode_t(0755), mode_t(0777)}) {
        // 0755 only lets others enter and read, 0777 also lets them write; both must make the
        // channel turn to another place.
        ASSERT_EQ(chmod(QFile::encodeName(runtime.path()).constData(), mode), 0);
        const QString other = ZSingleInstanceChannel::defaultServerName();
        EXPECT_FALSE(other.startsWith(runtime.path())) << other.toStdString();
        // An empty name is accepted as the answer when no folder will do. Any other name must lie
        // in a folder that meets the same rule: mode 0700 and owned by this user.
        if (!other.isEmpty()) {
            struct stat folder {};
            ASSERT_EQ(stat(QFile::encodeName(QFileInfo(other).absolutePath()).constData(), &folder), 0);
            EXPECT_EQ(folder.st_mode & 0777, 0700u);
            EXPECT_EQ(folder.st_uid, geteuid());
        }
    }
}

// The channel's path lies in a fresh folder; the peer of another user is made by giving up root.
class ForeignUserChannel : public testing::Test {
protected:
    // A skip during set-up keeps the test body from running, so the bodies can rely on being root
    // and on `nobody()` not being null.
    void SetUp() override
    {
        if (geteuid() != 0 || !nobody())
            GTEST_SKIP() << "a peer of another user needs root to give up its user";
    }
    QTemporaryDir folder;
    // Declared after `folder`, whose path it is built from.
    const QString name = folder.filePath(QStringLiteral("links"));
};

TEST_F(ForeignUserChannel, aLinkFromAnotherUserIsNotTaken)
{
    openTo(folder, false);
    ZSingleInstanceChannel channel(name);
    ASSERT_TRUE(channel.listen()) << channel.errorString().toStdString();
    // Open the socket itself to everyone, so that only the check of the peer stands between them.
    ASSERT_EQ(chmod(QFile::encodeName(name).constData(), 0777), 0);
    // Set up before the peer starts, so that a wrongly accepted message would be recorded too.
    QSignalSpy messages(&channel, &ZSingleInstanceChannel::messageReceived);

    QProcess *foreign = startForeignPeer(kForeignSendEnv, name, &channel);
    // A clean exit shows that the peer did change its user and connect. Otherwise the missing
    // message below could simply mean that nothing was sent.
    EXPECT_TRUE(finish(*foreign)) << foreign->readAllStandardOutput().toStdString();
    // The owner's own start, after the other user's, is the one message that arrives.
    ASSERT_EQ(ZSingleInstanceChannel::sendToRunningInstance(name, "quenlar://settings"),
              ZSingleInstanceChannel::Delivery::taken);
    // Connections are taken in the order they came, so the other user's was dealt with before.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 60000));
    // Exactly one: had the foreign link been accepted, it would have arrived first and made two.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.at(0).at(0).toByteArray(), QByteArray("quenlar://settings"));
}

TEST_F(ForeignUserChannel, aListenerOfAnotherUserIsGivenNoLink)
{
    // Here the other user owns the folder, because its process has to create the socket in it.
    openTo(folder, true);
    QObject owner;
    QProcess *foreign = startForeignPeer(kForeignListenEnv, name, &owner);
    QByteArray output;
    // Connecting too early would find no listener at all and so test a different result.
    ASSERT_TRUE(waitUntilListening(*foreign, output)) << output.toStdString();

    // The sender has to find out who is listening before it writes. `otherUser` keeps this case
    // apart from `noInstance`, where nobody answers.
    EXPECT_EQ(ZSingleInstanceChannel::sendToRunningInstance(name, kForeignLink),
              ZSingleInstanceChannel::Delivery::otherUser);
    EXPECT_TRUE(finish(*foreign));
    output += foreign->readAllStandardOutput();
    // The two lines belong together: the listener did get a connection and finished reading, yet
    // no part of the token came through.
    EXPECT_TRUE(output.contains("received:")) << output.toStdString();
    EXPECT_FALSE(output.contains("token")) << output.toStdString();

    // Listening is refused too while the other user holds the name: the owner's start runs on its own.
    ZSingleInstanceChannel channel(name);
    // The first listener ended after its single connection, so another one is needed to hold the
    // name.
    QProcess *again = startForeignPeer(kForeignListenEnv, name, &owner);
    // The "listening" of the first child is still in the buffer and would end the next wait at
    // once.
    output.clear();
    ASSERT_TRUE(waitUntilListening(*again, output)) << output.toStdString();
    EXPECT_FALSE(channel.listen());
    EXPECT_FALSE(channel.errorString().isEmpty());
    // This listener is still waiting for a connection that will not come, so it is killed instead
    // of being left to its timeout.
    again->kill();
    again->waitForFinished(10000);
}

TEST(SingleInstanceChannel, handsALinkFromASecondProcessToTheFirst)
{
    const QString name = uniqueName();
    ZSingleInstanceChannel channel(name);
    ASSERT_TRUE(channel.listen()) << channel.errorString().toStdString();
    // Starts without an initial link, so a link can reach it only through the channel. Declared
    // after the channel, it is destroyed before it.
    ZLocalAppLinkSource source(std::nullopt, &channel);
    QSignalSpy received(&source, &ZAppLinkSource::linkReceived);

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kForwardEnv), name);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QString::fromLatin1(kForwardLinkEnv), QStringLiteral("quenlar://feedback/abc?x=1"));
    second.setProcessEnvironment(environment);
    second.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=SingleInstanceHelper.forwardsTheLinkOfASecondStart")});
    ASSERT_TRUE(second.waitForStarted(60000));
    // Waiting must keep the event loop running: the channel takes the link here while the child
    // waits for its answer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, 60000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 60000));
    // Zero means that the child itself saw `taken`, so both ends agree on the delivery.
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardOutput().toStdString();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.at(0).at(0).toUrl(), QUrl(QStringLiteral("quenlar://feedback/abc?x=1")));
}

TEST(SingleInstanceChannel, aSecondListenerOnTheSameNameIsRefusedAndNoOneListeningMeansNotTaken)
{
    const QString name = uniqueName();
    // Nothing listens on the new name yet; the 200 ms limit keeps the test from waiting long for
    // an answer that cannot come.
    EXPECT_EQ(ZSingleInstanceChannel::sendToRunningInstance(name, "quenlar://settings", std::chrono::milliseconds(200)),
              ZSingleInstanceChannel::Delivery::noInstance);
    ZSingleInstanceChannel first(name);
    ASSERT_TRUE(first.listen());
    ZSingleInstanceChannel second(name);
    // The refused attempt must also leave the first listener working, which the next line
    // confirms.
    EXPECT_FALSE(second.listen());
    EXPECT_TRUE(first.isListening());
}

TEST(SingleInstanceChannel, onlyWellFormedFollowableLinksPassAndOversizedMessagesAreDropped)
{
    const QString name = uniqueName();
    ZSingleInstanceChannel channel(name);
    ASSERT_TRUE(channel.listen());
    ZLocalAppLinkSource source(std::nullopt, &channel);
    QSignalSpy links(&source, &ZAppLinkSource::linkReceived);
    QSignalSpy messages(&channel, &ZSingleInstanceChannel::messageReceived);

    // Four of the five must be dropped: two schemes the program does not follow, a text that is no
    // link, and an https address without a host.
    const QByteArray peerMessages[] = {
        "file:///etc/passwd", "javascript:alert(1)", "not a link at all", "https:///no-host", "quenlar://settings",
    };
    for (const QByteArray &message : peerMessages)
        ASSERT_EQ(ZSingleInstanceChannel::sendToRunningInstance(name, message),
                  ZSingleInstanceChannel::Delivery::taken);
    // `taken` says only that the message arrived. All five reach the channel, but the source lets
    // a single link through.
    EXPECT_TRUE(QTest::qWaitFor([&] { return messages.size() == 5; }, 60000));
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.at(0).at(0).toUrl(), QUrl(QStringLiteral("quenlar://settings")));

    // A raw peer that sends more than the limit without a line end is cut off.
    QLocalSocket peer;
    peer.connectToServer(name);
    ASSERT_TRUE(peer.waitForConnected(60000));
    // Ten bytes over the limit and no line end: the channel has to hang up by itself instead of
    // collecting data without bound.
    peer.write(QByteArray(ZSingleInstanceChannel::kMaxMessageBytes + 10, 'a'));
    peer.flush();
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer.state() == QLocalSocket::UnconnectedState; }, 60000));
    EXPECT_EQ(messages.size(), 5);
    // A message as long as the limit is already too much for the sender, which reports `notSent`;
    // the message count therefore stays at 5.
    EXPECT_EQ(
        ZSingleInstanceChannel::sendToRunningInstance(name, QByteArray(ZSingleInstanceChannel::kMaxMessageBytes, 'b')),
        ZSingleInstanceChannel::Delivery::notSent);

    // A peer that stalls in the middle of its message is closed at the limit, and the part it sent is dropped.
    QLocalSocket stalled;
    stalled.connectToServer(name);
    ASSERT_TRUE(stalled.waitForConnected(60000));
    // The part sent would pass as a link by itself, so acting on it would open a shortened
    // address.
    stalled.write("quenlar://feedback/ab");
    stalled.flush();
    // The channel's own limit has to run out first; the extra minute only allows for a slow
    // machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stalled.state() == QLocalSocket::UnconnectedState; },
                                int(ZSingleInstanceChannel::kConnectionLimit.count()) + 60000));
    // Leaves time for a late signal before the counts are compared, as a dropped message gives
    // nothing to wait for.
    QTest::qWait(100);
    EXPECT_EQ(messages.size(), 5);
    EXPECT_EQ(links.size(), 1);
}

TEST(AppLinkSource, theInitialLinkComesFromTheCommandLine)
{
    // The search passes over the option and the mailto address and returns the fourth entry, the
    // first one that the program can follow.
    const QStringList arguments{QStringLiteral("quenlar"), QStringLiteral("--verbose"), QStringLiteral("mailto:x@y"),
                                QStringLiteral("quenlar://verify-email?email=a%40b.c")};
    const auto link = ZAppLinkSource::linkFromArguments(arguments);
    ASSERT_TRUE(link);
    EXPECT_EQ(*link, QUrl(QStringLiteral("quenlar://verify-email?email=a%40b.c")));
    // The first argument is the program's own name and is not considered, even when it looks like
    // a link.
    EXPECT_FALSE(ZAppLinkSource::linkFromArguments({QStringLiteral("quenlar://ignored-program-name")}));

    // Without a channel the source still serves its initial link.
    ZLocalAppLinkSource source(link, nullptr);
    EXPECT_EQ(test_support::runTask(source.initialLink()), link);
    // A link handed in directly goes through the same filter, so an ftp address gives no initial
    // link.
    ZLocalAppLinkSource refused(QUrl(QStringLiteral("ftp://host/file")), nullptr);
    EXPECT_EQ(test_support::runTask(refused.initialLink()), std::nullopt);
}

} // namespace
