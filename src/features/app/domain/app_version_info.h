#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// One published build of the application (a row of the backend table app_versions).
class AppVersionInfo {
public:
    AppVersionInfo(QString version, qint64 buildNumber) : _version(std::move(version)), _buildNumber(buildNumber) {}

    // "version" as text (empty when absent); "build_number" taken as it is when it is a JSON integer, otherwise its
    // text parsed as a decimal integer, 0 when that fails (so the text "42" gives 42, "abc" and 12.0 give 0).
    static AppVersionInfo fromJson(const nlohmann::json &row);

    const QString &version() const { return _version; }
    qint64 buildNumber() const { return _buildNumber; }

    // Newer than the installed build: a greater version decides, an equal version needs a greater build number.
    bool isNewerThan(qint64 installedBuildNumber, const QString &installedVersion) const;

    bool operator==(const AppVersionInfo &) const = default;

private:
    QString _version;
    qint64 _buildNumber = 0;
};
