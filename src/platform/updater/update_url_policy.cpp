#include "platform/updater/update_url_policy.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace {

// An IPv4 address in any form the system's resolver reads as one (127.1 and 0x7f.0.0.1 too), or an IPv6 address, in
// the loopback range: 127.0.0.0/8, ::1, and 127.0.0.0/8 mapped into IPv6 (::ffff:127.x.y.z).
bool isLoopbackAddress(const QString &host)
{
    // Digits, hexadecimal digits, dots and colons only: the resolver's reader would pass over what follows a space.
    for (const QChar c : host) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')
                             || u == u'x' || u == u'X' || u == u'.' || u == u':';
        if (!allowed)
            return false;
    }
    const QByteArray text = host.toLatin1();
    in_addr v4{};
    if (inet_aton(text.constData(), &v4) != 0)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.constData(), &v6) != 1)
        return false;
    if (IN6_IS_ADDR_LOOPBACK(&v6))
        return true;
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

} // namespace

bool ZUpdateUrlPolicy::isAllowed(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    if (url.host() == QLatin1String("localhost"))
        return true;
    return isLoopbackAddress(url.host());
}
