/*
 * Reads a published build from a JSON row and decides whether it is newer than the installed one.
 * Parsing is lenient about the two fields: an unusable build number becomes 0 and does not throw.
 */
#include "features/app/domain/app_version_info.h"

#include "platform/updater/version_comparison.h"

namespace {

QString jsonText(const nlohmann::json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

} // namespace

AppVersionInfo AppVersionInfo::fromJson(const nlohmann::json &row)
{
    QString version;
    if (const auto found = row.find("version"); found != row.end() && !found->is_null())
        version = jsonText(*found);

    qint64 build = 0;
    const auto found = row.find("build_number");
    if (found != row.end() && found->is_number_integer()) {
        // An unsigned value above INT64_MAX would not fit qint64, so it becomes 0 and does not
        // turn negative.
        build = found->is_number_unsigned() && found->get<std::uint64_t>() > std::uint64_t(INT64_MAX)
                    ? 0
                    : found->get<qint64>();
    } else {
        // A missing field takes the same path as a JSON null: the text "null" does not parse and
        // gives 0.
        const QString text = found == row.end() ? QStringLiteral("null") : jsonText(*found);
        bool ok = false;
        const qint64 parsed = text.trimmed().toLongLong(&ok, 10);
        build = ok ? parsed : 0;
    }
    return AppVersionInfo(std::move(version), build);
}

bool AppVersionInfo::isNewerThan(qint64 installedBuildNumber, const QString &installedVersion) const
{
    // The build number counts only between equal versions: a greater version with build 3 is newer
    // than a lower one with build 90.
    const int order = ZVersionComparison::compare(_version, installedVersion);
    if (order != 0)
        return order > 0;
    return _buildNumber > installedBuildNumber;
}
