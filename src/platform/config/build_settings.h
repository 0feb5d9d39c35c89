#pragma once

#include <QString>

// The build settings of this program. Each value is compiled in from the CMake cache variable of the same name;
// all but the update key can be overridden at run time by an environment variable of that name.
class ZBuildSettings {
public:
    static QString backendUrl(); // QUENLAR_BACKEND_URL, without a trailing slash
    static QString backendAnonKey(); // QUENLAR_BACKEND_ANON_KEY
    static QString crashDsn(); // QUENLAR_CRASH_DSN
    static QString guestFeedbackUrl(); // QUENLAR_GUEST_FEEDBACK_URL, without a trailing slash
    static QString webPortalUrl(); // QUENLAR_WEB_PORTAL_URL, without a trailing slash
    static QString websiteUrl(); // QUENLAR_WEBSITE_URL, without a trailing slash
    static QString updatePublicKey(); // QUENLAR_UPDATE_PUBLIC_KEY (base64 of the raw Ed25519 key), never overridden
    static QString appVersion(); // the project version
    static QString appBuildNumber(); // QUENLAR_BUILD_NUMBER, the build number of this build (digits)
};
