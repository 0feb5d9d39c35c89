/*
 * Admits links by validity, scheme and host alone, and applies that test to command-line arguments
 * in order.
 */
#include "platform/links/app_link_source.h"

ZAppLinkSource::~ZAppLinkSource() = default;

bool ZAppLinkSource::isAcceptedLink(const QUrl &link)
{
    if (!link.isValid())
        return false;
    const QString scheme = link.scheme();
    if (scheme == QLatin1String("quenlar"))
        return true;
    return (scheme == QLatin1String("https") || scheme == QLatin1String("http")) && !link.host().isEmpty();
}

std::optional<QUrl> ZAppLinkSource::linkFromArguments(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Only the option itself is skipped; a value in the next argument is still tried as a
        // link.
        if (argument.startsWith(QLatin1Char('-')))
            continue;
        const QUrl link(argument, QUrl::StrictMode);
        if (isAcceptedLink(link))
            return link;
    }
    return std::nullopt;
}

#include "moc_app_link_source.cpp"
