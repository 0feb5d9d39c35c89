/*
 * Turns backend table rows into records and back, builds the guest link of a table and finds the
 * number for the next automatically labelled one. Reading is strict: fromJson takes its five
 * values through requireText, which throws when one is missing or no text, so no half-filled
 * record comes out. The number search matches the labels against one pattern built from the prefix
 * words.
 */
#include "features/qr_codes/domain/table_model.h"

#include "platform/config/build_settings.h"
#include "platform/errors/z_exception.h"
#include "utils/numbered_names.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace {

// The object test comes first, so a row that is null or an array is told as a missing key. A key
// that is present but null passes that test and fails the next one as "not a text".
QString requireText(const nlohmann::json &row, const char *key)
{
    if (!row.is_object() || !row.contains(key))
        throw ZFormatException(QStringLiteral("TableModel: missing \"%1\"").arg(QLatin1String(key)));
    const nlohmann::json &value = row.at(key);
    if (!value.is_string())
        throw ZFormatException(QStringLiteral("TableModel: \"%1\" is not a text").arg(QLatin1String(key)));
    return QString::fromStdString(value.get<std::string>());
}

// The words of the automatic labels: the table prefix of every language the app speaks.
const QStringList &autoLabelWords()
{
    // These are the distinct words of tableAutoLabelPrefix in the string catalogue; a prefix
    // missing here leaves its tables uncounted.
    static const QStringList words = {QStringLiteral("Stůl"),   QStringLiteral("Bord"),   QStringLiteral("Tafel"),
                                      QStringLiteral("Table"),  QStringLiteral("Tisch"),  QStringLiteral("Τραπέζι"),
                                      QStringLiteral("Tavolo"), QStringLiteral("Stolik"), QStringLiteral("Mesa"),
                                      QStringLiteral("Стол")};
    return words;
}

const QRegularExpression &autoLabelPattern()
{
    // Built on the first call and kept. The anchors ask for the whole label: "Table 7" yields 7,
    // "Table 7b" and "Old Table 7" do not match.
    static const QRegularExpression pattern = [] {
        QStringList escaped;
        for (const QString &word : autoLabelWords())
            escaped << QRegularExpression::escape(word);
        // \s and \d stay ASCII: the number is a run of the digits 0 to 9.
        return QRegularExpression(QStringLiteral("^(?:") + escaped.join(QLatin1Char('|'))
                                  + QStringLiteral(")\\s+(\\d+)$"));
    }();
    return pattern;
}

int defaultPortOf(const QString &scheme)
{
    // The -1 for other schemes equals no port number, so qrUrlOn keeps a port given with them.
    if (scheme == QLatin1String("http"))
        return 80;
    if (scheme == QLatin1String("https"))
        return 443;
    return -1;
}

} // namespace

TableModel::TableModel(QString id, QString restaurantId, QString label, QString qrCodeToken, ZInstant createdAt)
    : _id(std::move(id)), _restaurantId(std::move(restaurantId)), _label(std::move(label)),
      _qrCodeToken(std::move(qrCodeToken)), _createdAt(createdAt)
{}

TableModel TableModel::fromJson(const nlohmann::json &row)
{
    return TableModel(requireText(row, "id"), requireText(row, "restaurant_id"), requireText(row, "label"),
                      requireText(row, "qr_code_token"), ZInstant::parse(requireText(row, "created_at")));
}

nlohmann::ordered_json TableModel::toJson() const
{
    nlohmann::ordered_json json;
    json["id"] = _id.toStdString();
    json["restaurant_id"] = _restaurantId.toStdString();
    json["label"] = _label.toStdString();
    json["qr_code_token"] = _qrCodeToken.toStdString();
    json["created_at"] = _createdAt.toIso8601String(ZInstant::UtcSuffix::Offset).toStdString();
    return json;
}

QString TableModel::qrUrl() const { return qrUrlOn(ZBuildSettings::guestFeedbackUrl()); }

QString TableModel::qrUrlOn(const QString &baseUrl) const
{
    const QUrl base(baseUrl);
    const QString scheme = base.scheme();
    // QUrl gives an IPv6 host without its brackets; they go back on, or the colon before the port
    // could not be told from those of the host.
    QString host = base.host(QUrl::FullyEncoded);
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    QString link = scheme + QStringLiteral("://") + host;
    // Only the scheme's own default port goes without saying: http on 443 or https on 80 keeps it.
    const int port = base.port(-1);
    if (port != -1 && port != defaultPortOf(scheme))
        link += QLatin1Char(':') + QString::number(port);
    // The token is one path segment, whatever the row holds.
    return link + QStringLiteral("/feedback/") + QString::fromLatin1(QUrl::toPercentEncoding(_qrCodeToken));
}

qint64 nextAutoTableNumber(const QList<TableModel> &tables)
{
    // Gaps are not filled: "Table 2", "Tisch 5" and "Terrace" give 6.
    QStringList labels;
    for (const TableModel &table : tables)
        labels << table.label();
    return nextNumberAfterHighest(labels, autoLabelPattern());
}
