/*
 * Finds the web addresses of the legal and help pages and opens addresses. getAppURL works out the
 * built-in page first, then asks the repository in the process-wide container and falls back to
 * that page when there is no container or the lookup throws. The named getters pass their key
 * through parsedAppURL, which turns the text into a strictly parsed QUrl. The two launch functions
 * check scheme and host before ZUrlLauncher sees the address.
 */
#include "utils/app_urls.h"

#include "features/app/data/app_url_repository.h"
#include "platform/config/build_settings.h"
#include "platform/errors/z_exception.h"
#include "platform/http/http_request.h"
#include "platform/state/provider_container.h"
#include "providers/container.h"
#include "providers/data_providers.h"
#include "utils/url_launcher.h"

#include <array>

namespace {

struct FallbackPath {
    const char *key;
    const char *german;
    const char *english;
};

constexpr std::array<FallbackPath, 5> kFallbackPaths{{
    {"privacy", "/de/datenschutz", "/en/privacy"},
    {"terms", "/de/agb", "/en/terms"},
    {"impressum", "/de/impressum", "/en/legal"},
    {"faq", "/de/faq", "/en/faq"},
    {"contact", "/de/kontakt", "/en/contact"},
}};

QCoro::Task<QUrl> parsedAppURL(QString key, QLocale locale)
{
    const QString text = co_await getAppURL(key, locale);
    const QUrl url(text, QUrl::StrictMode);
    // Strict parsing reports malformed text instead of repairing it; an empty text is not valid
    // either.
    if (!url.isValid())
        throw ZFormatException(QStringLiteral("Invalid URL for ") + key + QStringLiteral(": ") + url.errorString());
    co_return url;
}

} // namespace

QString fallbackAppURL(const QString &key, const QLocale &locale)
{
    // Only the language counts, not the country: "faq" gives /de/faq for de_AT, and /en/faq for
    // fr_FR.
    const bool german = locale.language() == QLocale::German;
    for (const FallbackPath &path : kFallbackPaths) {
        if (key == QLatin1String(path.key))
            return ZBuildSettings::websiteUrl() + QString::fromLatin1(german ? path.german : path.english);
    }
    // Keys outside the table have no page of their own: the site's start page of the language.
    return ZBuildSettings::websiteUrl() + (german ? QStringLiteral("/de") : QStringLiteral("/en"));
}

QCoro::Task<QString> getAppURL(QString key, QLocale locale)
{
    // Computed before the container is touched, so that every exit below has an answer.
    const QString fallback = fallbackAppURL(key, locale);
    ZProviderContainer *container = appContainer();
    if (!container)
        co_return fallback;
    try {
        const auto repository = container->read(appUrlRepositoryProvider);
        co_return co_await repository->getUrl(key, locale, fallback);
    } catch (...) {
        // Swallows whatever the read or the lookup throws; callers get the built-in page and no
        // sign of the failure.
        co_return fallback;
    }
}

QCoro::Task<QUrl> getPrivacyPolicyURL(QLocale locale) { return parsedAppURL(QStringLiteral("privacy"), locale); }
QCoro::Task<QUrl> getTermsAndConditionsURL(QLocale locale) { return parsedAppURL(QStringLiteral("terms"), locale); }
QCoro::Task<QUrl> getImpressumURL(QLocale locale) { return parsedAppURL(QStringLiteral("impressum"), locale); }
QCoro::Task<QUrl> getFaqURL(QLocale locale) { return parsedAppURL(QStringLiteral("faq"), locale); }
QCoro::Task<QUrl> getContactURL(QLocale locale) { return parsedAppURL(QStringLiteral("contact"), locale); }

QCoro::Task<bool> launchExternalURL(QUrl url)
{
    if (!isHttpOrHttpsUrl(url))
        co_return false;
    co_return ZUrlLauncher::open(url, ZUrlLauncher::Mode::externalApplication);
}

QCoro::Task<bool> launchPortalURL()
{
    const QUrl url(ZBuildSettings::webPortalUrl(), QUrl::StrictMode);
    if (!isHttpOrHttpsUrl(url))
        co_return false;
    co_return ZUrlLauncher::open(url, ZUrlLauncher::Mode::inAppBrowserView);
}
