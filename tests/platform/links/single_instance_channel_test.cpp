#include "platform/links/local_app_link_source.h"
#include "platform/links/single_instance_channel.h"

#include "support/run_task.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

QString uniqueName() { return QStringLiteral("quenlar-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12); }

// The second start of the program: run by this test binary in a child process (see secondInstance below).
constexpr auto kForwardEnv = "QUENLAR_TEST_FORWARD_TO";
constexpr auto kForwardLinkEnv = "QUENLAR_TEST_FORWARD_LINK";

TEST(SingleInstanceHelper, forwardsTheLinkOfASecondStart)
{
    if (!qEnvironmentVariableIsSet(kForwardEnv))
        GTEST_SKIP() << "runs only as the child process of handsALinkFromASecondProcessToTheFirst";
    const bool taken = ZSingleInstanceChannel::sendToRunningInstance(qEnvironmentVariable(kForwardEnv),
                                                                     qEnvironmentVariable(kForwardLinkEnv).toUtf8());
    EXPECT_TRUE(taken);
}

TEST(SingleInstanceChannel, handsALinkFromASecondProcessToTheFirst)
{
    const QString name = uniqueName();
    ZSingleInstanceChannel channel(name);
    ASSERT_TRUE(channel.listen()) << channel.errorString().toStdString();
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, 60000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardOutput().toStdString();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.at(0).at(0).toUrl(), QUrl(QStringLiteral("quenlar://feedback/abc?x=1")));
}

TEST(SingleInstanceChannel, aSecondListenerOnTheSameNameIsRefusedAndNoOneListeningMeansNotTaken)
{
    const QString name = uniqueName();
    EXPECT_FALSE(
        ZSingleInstanceChannel::sendToRunningInstance(name, "quenlar://settings", std::chrono::milliseconds(200)));
    ZSingleInstanceChannel first(name);
    ASSERT_TRUE(first.listen());
    ZSingleInstanceChannel second(name);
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

    const QByteArray peerMessages[] = {
        "file:///etc/passwd", "javascript:alert(1)", "not a link at all", "https:///no-host", "quenlar://settings",
    };
    for (const QByteArray &message : peerMessages)
        ASSERT_TRUE(ZSingleInstanceChannel::sendToRunningInstance(name, message));
    EXPECT_TRUE(QTest::qWaitFor([&] { return messages.size() == 5; }, 60000));
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.at(0).at(0).toUrl(), QUrl(QStringLiteral("quenlar://settings")));

    // A raw peer that sends more than the limit without a line end is cut off.
    QLocalSocket peer;
    peer.connectToServer(name);
    ASSERT_TRUE(peer.waitForConnected(60000));
    peer.write(QByteArray(ZSingleInstanceChannel::kMaxMessageBytes + 10, 'a'));
    peer.flush();
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer.state() == QLocalSocket::UnconnectedState; }, 60000));
    EXPECT_EQ(messages.size(), 5);
    EXPECT_FALSE(
        ZSingleInstanceChannel::sendToRunningInstance(name, QByteArray(ZSingleInstanceChannel::kMaxMessageBytes, 'b')));

    // A peer that stalls in the middle of its message is closed at the limit, and the part it sent is dropped.
    QLocalSocket stalled;
    stalled.connectToServer(name);
    ASSERT_TRUE(stalled.waitForConnected(60000));
    stalled.write("quenlar://feedback/ab");
    stalled.flush();
    EXPECT_TRUE(QTest::qWaitFor([&] { return stalled.state() == QLocalSocket::UnconnectedState; },
                                int(ZSingleInstanceChannel::kConnectionLimit.count()) + 60000));
    QTest::qWait(100);
    EXPECT_EQ(messages.size(), 5);
    EXPECT_EQ(links.size(), 1);
}

TEST(AppLinkSource, theInitialLinkComesFromTheCommandLine)
{
    const QStringList arguments{QStringLiteral("quenlar"), QStringLiteral("--verbose"), QStringLiteral("mailto:x@y"),
                                QStringLiteral("quenlar://verify-email?email=a%40b.c")};
    const auto link = ZAppLinkSource::linkFromArguments(arguments);
    ASSERT_TRUE(link);
    EXPECT_EQ(*link, QUrl(QStringLiteral("quenlar://verify-email?email=a%40b.c")));
    EXPECT_FALSE(ZAppLinkSource::linkFromArguments({QStringLiteral("quenlar://ignored-program-name")}));

    ZLocalAppLinkSource source(link, nullptr);
    EXPECT_EQ(test_support::runTask(source.initialLink()), link);
    ZLocalAppLinkSource refused(QUrl(QStringLiteral("ftp://host/file")), nullptr);
    EXPECT_EQ(test_support::runTask(refused.initialLink()), std::nullopt);
}

} // namespace
