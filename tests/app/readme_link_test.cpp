// The README's way of following a link that the local backend printed: its commands, run as written against a
// printed link, hand the console the page the link leads to.
#include "features/app/domain/app_link_routes.h"
#include "platform/links/single_instance_channel.h"

#include "support/backend_fixture.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

using test_support::Json;
using test_support::LocalBackend;

namespace {

// The command lines of the README's code blocks that take a printed link (LINK).
QStringList readmeLinkCommands()
{
    // The path is fixed at build time, so the test reads the README of the source tree whatever
    // the working directory. If it cannot be opened, the empty list fails the caller's check for
    // two commands.
    QFile readme(QStringLiteral(QUENLAR_SOURCE_DIR "/README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    QStringList commands;
    bool inBlock = false;
    for (const QString &line : QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'))) {
        // Each fence line flips the state, also an opening one with a language name such as
        // ```bash, and is never collected itself. Prose that mentions 'LINK' between blocks is
        // skipped.
        if (line.startsWith(QLatin1String("```")))
            inBlock = !inBlock;
        else if (inBlock && line.contains(QLatin1String("'LINK'")))
            commands << line;
    }
    return commands;
}

// The link of the newest e-mail of `kind` in the backend's log, once it is there (bounded).
QString printedLink(const QString &logPath, const QString &kind)
{
    // MultilineOption lets ^ and $ match at every line of the log, not just at its two ends.
    // `kind` goes into the pattern unescaped, so it must hold no regex characters.
    const QRegularExpression mail(QStringLiteral("^\\[mail\\] kind=%1 to=\\S+ link=(\\S+)$").arg(kind),
                                  QRegularExpression::MultilineOption);
    const QDeadlineTimer deadline(30000);
    // The backend writes the log while this waits, so each pass reopens and rereads the whole
    // file. The loop over the matches keeps the last one: with two mails of the same kind, the
    // later link wins. After 30 seconds the result is empty, which fails the callers' prefix
    // checks.
    while (!deadline.hasExpired()) {
        QFile log(logPath);
        if (log.open(QIODevice::ReadOnly)) {
            QString link;
            for (auto it = mail.globalMatch(QString::fromUtf8(log.readAll())); it.hasNext();)
                link = it.next().captured(1);
            if (!link.isEmpty())
                return link;
        }
        QThread::msleep(20);
    }
    return {};
}

TEST(ReadmeLink, ThePrintedLinksOpenInTheRunningConsoleWithTheReadmesCommands)
{
    const QStringList commands = readmeLinkCommands();
    ASSERT_EQ(commands.size(), 2) << commands.join(QLatin1Char('\n')).toStdString();
    // The README may list the two commands in either order; the one that names the verify address
    // is picked by its text.
    const QString verifyCommand = commands[0].contains(QLatin1String("auth/v1/verify")) ? commands[0] : commands[1];
    const QString otherCommand = verifyCommand == commands[0] ? commands[1] : commands[0];

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString logPath = dir.filePath(QStringLiteral("backend.log"));
    // `dir` is declared before `backend` and so destroyed after it: the log's folder outlives the
    // process that writes there.
    LocalBackend backend(LocalBackend::Options{.extraArguments = {"--confirmations"}, .logFile = logPath});
    ASSERT_TRUE(backend.isRunning()) << backend.errorText().toStdString();

    // The running console: listening where a second start hands its link over (the runtime folder it is given).
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    // A runtime folder has to belong to its user alone (mode 0700), while mkpath leaves the
    // permissions to the umask.
    ASSERT_TRUE(
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    ZSingleInstanceChannel running(runtime + QStringLiteral("/quenlar-app-links"));
    ASSERT_TRUE(running.listen()) << running.errorString().toStdString();
    QSignalSpy received(&running, &ZSingleInstanceChannel::messageReceived);

    const auto follow = [&](const QString &command, const QString &link) {
        // The shell comment is cut off before the link goes in, so a '#' inside the link survives:
        // "run 'LINK' # note" becomes "run 'LINK'". The README's single quotes stay and keep bash
        // from reading an & in the link's query as an operator.
        QString line = command.section(QLatin1Char('#'), 0, 0).trimmed();
        line.replace(QLatin1String("build-run/src/quenlar"), QStringLiteral(QUENLAR_CONSOLE_EXECUTABLE));
        line.replace(QLatin1String("LINK"), link);
        QProcess shell;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        shell.setProcessEnvironment(environment);
        shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), line});
        // On the second call one message is already there, so only a count of two proves that this
        // command delivered its link. The wait comes before waitForFinished because it runs the
        // event loop in which the channel receives; waitForFinished does not. The checks are
        // EXPECT, as ASSERT cannot be used in a lambda that returns a value.
        const qsizetype before = received.size();
        EXPECT_TRUE(received.size() > before || received.wait(60000)) << line.toStdString();
        EXPECT_TRUE(shell.waitForFinished(60000));
        EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
        return received.size() > before ? QString::fromUtf8(received.last().at(0).toByteArray()) : QString();
    };

    // A sign-up as the console makes it: the account waits for the link of its confirmation e-mail.
    const QByteArray verifier = "a-verifier-of-forty-three-characters-or-more-0123";
    // The S256 challenge is the unpadded base64url form of the hash: 32 bytes give 43 characters.
    const QByteArray challenge = QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                                     .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    const QString portal = backend.baseUrl() + QStringLiteral("/portal");
    // The redirect address carries its own query, so it is percent-encoded: its ? becomes %3F and
    // stays part of redirect_to.
    const auto signUp = backend.rest(
        "POST",
        QStringLiteral("/auth/v1/signup?redirect_to=")
            + QString::fromUtf8(QUrl::toPercentEncoding(portal + QStringLiteral("/verify-email?tryApp=true"))),
        Json{{"email", "new-owner@example.test"},
             {"password", "secret-pass-1"},
             {"code_challenge", challenge.toStdString()},
             {"code_challenge_method", "s256"}});
    ASSERT_EQ(signUp.status, 200) << signUp.body.toStdString();
    EXPECT_TRUE(backend.signIn(QStringLiteral("new-owner@example.test"), QStringLiteral("secret-pass-1"))
                    .accessToken.isEmpty());

    const QString confirmation = printedLink(logPath, QStringLiteral("signup"));
    ASSERT_TRUE(confirmation.startsWith(backend.baseUrl() + QStringLiteral("/auth/v1/verify?")))
        << confirmation.toStdString();
    const QString route = routeFromIncomingLink(QUrl(follow(verifyCommand, confirmation)));
    EXPECT_TRUE(route.startsWith(QLatin1String("/verify-email?"))) << route.toStdString();
    // The sign-up sent a code challenge, so the confirmation comes back with a code in the route.
    EXPECT_TRUE(authCallbackCode(route).has_value()) << route.toStdString();
    // Following the link confirmed the account.
    const auto session = backend.signIn(QStringLiteral("new-owner@example.test"), QStringLiteral("secret-pass-1"));
    ASSERT_FALSE(session.accessToken.isEmpty());

    // A link to the portal opens its page.
    const auto deletion = backend.rest("POST", QStringLiteral("/functions/v1/account-request-account-deletion"),
                                       Json::object(), session.accessToken);
    ASSERT_EQ(deletion.status, 200) << deletion.body.toStdString();
    // The sign-up mail is still in the same log; the kind keeps it from matching here.
    const QString deletionLink = printedLink(logPath, QStringLiteral("account_deletion"));
    ASSERT_TRUE(deletionLink.startsWith(portal)) << deletionLink.toStdString();
    const QString deletionRoute = routeFromIncomingLink(QUrl(follow(otherCommand, deletionLink)));
    // The query is compared fully encoded, since the default form of query() decodes some escapes
    // and could differ from the route.
    EXPECT_EQ(deletionRoute, QStringLiteral("/verify-delete-account?") + QUrl(deletionLink).query(QUrl::FullyEncoded));
}

} // namespace
