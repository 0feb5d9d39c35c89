/*
 * Works out a socket name that comes out the same for each process of one user, then sends a
 * message to that name or listens on it. The transport module does the socket work; a failure to
 * load it becomes a Delivery or an error text here. Where no private folder exists the name is
 * empty, and listen() refuses it.
 */
#include "platform/links/single_instance_channel.h"

#include "platform/errors/z_exception.h"
#include "platform/modules/transport_module.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#if defined(Q_OS_UNIX)
// A folder that only this user can enter: owned by the user, no rights for group and others, not a link.
bool isPrivateFolder(const QString &path)
{
    struct stat info {};
    // lstat looks at the path itself, so a link to a folder is seen as a link and fails the folder
    // test below.
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // The mask covers the rights of group and others: mode 0700 leaves 0 and passes, 0750 leaves
    // 050 and is refused.
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

// The user's runtime folder ($XDG_RUNTIME_DIR), or else a private folder of the user's in the temporary folder;
// empty when neither is private.
QString privateRuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // An unset variable reads as an empty string, which is not an absolute path, so the fallback
    // is taken.
    if (QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime))
        return QDir::cleanPath(runtime);
    // The user id in the name keeps the folders of different users apart in a shared temporary
    // folder.
    const QString fallback = QDir::tempPath() + QStringLiteral("/quenlar-") + QString::number(geteuid());
    // Whether it was made now or found, it is only used once it passes the check.
    ::mkdir(QFile::encodeName(fallback).constData(), 0700);
    return isPrivateFolder(fallback) ? fallback : QString();
}
#endif

} // namespace

ZSingleInstanceChannel::ZSingleInstanceChannel(QString serverName, QObject *parent)
    : QObject(parent), _serverName(std::move(serverName))
{}

ZSingleInstanceChannel::~ZSingleInstanceChannel() = default;

QString ZSingleInstanceChannel::defaultServerName()
{
#if defined(Q_OS_UNIX)
    const QString folder = privateRuntimeFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/quenlar-app-links");
#else
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    // The line feed keeps the two parts distinct, so "ab" with "c" and "a" with "bc" give
    // different digests.
    const QByteArray identity = (user + QLatin1Char('\n') + QDir::homePath()).toUtf8();
    // Sixteen hex digits are the first 8 bytes of the hash.
    const QByteArray digest = QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("quenlar-app-links-") + QString::fromLatin1(digest);
#endif
}

ZSingleInstanceChannel::Delivery ZSingleInstanceChannel::sendToRunningInstance(const QString &serverName,
                                                                               const QByteArray &message,
                                                                               std::chrono::milliseconds timeout)
{
    try {
        return ZTransportModule::api().sendLink(serverName, message, kMaxMessageBytes, timeout);
    } catch (const ZException &) {
        return Delivery::notSent;
    }
}

bool ZSingleInstanceChannel::listen()
{
    // A repeated call keeps the listener that is already running.
    if (isListening())
        return true;
    if (_serverName.isEmpty()) {
        _error = QStringLiteral("There is no private runtime folder for the link channel");
        return false;
    }
    try {
        // The callback holds a bare pointer to this channel, which owns the listener through
        // _listener.
        ZNetworkApi::Listening listening = ZTransportModule::api().listenForLinks(
            _serverName, kMaxMessageBytes, kConnectionLimit,
            [this](const QByteArray &message) { Q_EMIT messageReceived(message); });
        _listener = std::move(listening.listener);
        // Success clears the text of an earlier failed attempt.
        _error = _listener ? QString() : listening.error;
    } catch (const ZException &failure) {
        _error = failure.message();
    }
    return isListening();
}

bool ZSingleInstanceChannel::isListening() const { return _listener && _listener->isListening(); }

#include "moc_single_instance_channel.cpp"
