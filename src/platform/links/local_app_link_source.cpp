/*
 * Puts both ways in through the same acceptance test: the starting link once, on construction, and
 * each channel message after decoding and parsing, before it is emitted.
 */
#include "platform/links/local_app_link_source.h"

#include "platform/links/single_instance_channel.h"

ZLocalAppLinkSource::ZLocalAppLinkSource(std::optional<QUrl> initial, ZSingleInstanceChannel *channel, QObject *parent)
    : ZAppLinkSource(parent), _initial(std::move(initial)), _channel(channel)
{
    if (_initial && !isAcceptedLink(*_initial))
        _initial.reset();
    if (channel)
        connect(channel, &ZSingleInstanceChannel::messageReceived, this, &ZLocalAppLinkSource::_receive);
}

// The stored link is not used up, so a repeated call gives the same answer.
QCoro::Task<std::optional<QUrl>> ZLocalAppLinkSource::initialLink() { co_return std::optional<QUrl>(_initial); }

void ZLocalAppLinkSource::_receive(const QByteArray &message)
{
    // The peer is another process: anything that is not a well-formed link we follow is dropped.
    const QString text = QString::fromUtf8(message).trimmed();
    // fromUtf8 replaces invalid bytes with this character, so finding it means the bytes were not
    // clean UTF-8.
    if (text.isEmpty() || text.contains(QChar::ReplacementCharacter))
        return;
    const QUrl link(text, QUrl::StrictMode);
    if (isAcceptedLink(link))
        Q_EMIT linkReceived(link);
}

#include "moc_local_app_link_source.cpp"
