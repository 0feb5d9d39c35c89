/*
 * Looks up the program's settings afresh on each call, without caching. Most getters go through
 * setting(), which prefers the environment to the compiled-in default. The update key, version and
 * build number skip it and return the compiled-in value.
 */
#include "platform/config/build_settings.h"

#include "build_settings_defaults.h"

namespace {

QString setting(const char *name, const char *fallback, bool trimSlash = false)
{
    // A variable that is set but empty still wins over the fallback.
    QString value = qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : QString::fromUtf8(fallback);
    if (trimSlash) {
        while (value.endsWith(QLatin1Char('/')))
            value.chop(1);
    }
    return value;
}

} // namespace

QString ZBuildSettings::backendUrl()
{
    return setting("QUENLAR_BACKEND_URL", quenlar::build_defaults::kBackendUrl, true);
}
QString ZBuildSettings::backendAnonKey()
{
    // Slashes are kept here, since a key must be returned unchanged.
    return setting("QUENLAR_BACKEND_ANON_KEY", quenlar::build_defaults::kBackendAnonKey);
}
QString ZBuildSettings::crashDsn() { return setting("QUENLAR_CRASH_DSN", quenlar::build_defaults::kCrashDsn); }
QString ZBuildSettings::guestFeedbackUrl()
{
    return setting("QUENLAR_GUEST_FEEDBACK_URL", quenlar::build_defaults::kGuestFeedbackUrl, true);
}
QString ZBuildSettings::webPortalUrl()
{
    return setting("QUENLAR_WEB_PORTAL_URL", quenlar::build_defaults::kWebPortalUrl, true);
}
QString ZBuildSettings::websiteUrl()
{
    return setting("QUENLAR_WEBSITE_URL", quenlar::build_defaults::kWebsiteUrl, true);
}
// Compiled in only: whoever could set an environment variable must not choose the key that installers are trusted by.
QString ZBuildSettings::updatePublicKey() { return QString::fromUtf8(quenlar::build_defaults::kUpdatePublicKey); }
QString ZBuildSettings::appVersion() { return QString::fromUtf8(quenlar::build_defaults::kAppVersion); }
QString ZBuildSettings::appBuildNumber() { return QString::fromUtf8(quenlar::build_defaults::kBuildNumber); }
