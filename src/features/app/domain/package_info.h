#pragma once

#include <QString>

// The installed application's version text and build number text.
struct PackageInfo {
    QString version;
    QString buildNumber;

    bool operator==(const PackageInfo &) const = default;
};
