#pragma once

#include "platform/links/app_link_source.h"

#include <QPointer>

class ZSingleInstanceChannel;

// The app-link source of the desktop program: the initial link comes from the command line, later links from
// further starts of the program that hand theirs over the single-instance channel.
class ZLocalAppLinkSource final : public ZAppLinkSource {
    Q_OBJECT
public:
    // `channel` may be null (no single instance: only the initial link). The source does not own it.
    ZLocalAppLinkSource(std::optional<QUrl> initial, ZSingleInstanceChannel *channel, QObject *parent = nullptr);

    QCoro::Task<std::optional<QUrl>> initialLink() override;

private:
    void _receive(const QByteArray &message);

    std::optional<QUrl> _initial;
    QPointer<ZSingleInstanceChannel> _channel;
};
