/*
 * Finds the JSON payload that a summary text may carry and takes its text and lists out. Parsing
 * first tests cheaply whether the text looks like a payload, strips a Markdown fence and decodes
 * it strictly. If decoding fails, a recovery path searches the raw text for each field on its own,
 * so damage to one field need not cost the others. None means that the caller should treat the
 * text as plain prose.
 */
#include "features/ai_insights/domain/embedded_summary_payload.h"

#include <QRegularExpression>

namespace {

const QString kFence = QStringLiteral("```");

// Decodes strictly (RFC 8259: raw control characters and unknown escapes inside strings are refused);
// a discarded value when the text is not JSON.
nlohmann::json decode(const QString &text) { return nlohmann::json::parse(text.toStdString(), nullptr, false); }

// The "json" form must go first: the plain pattern would take only the backticks and leave the
// word "json" before the brace. The closing pattern is anchored at the end, which works because
// the caller has trimmed the text.
QString withoutFence(QString text)
{
    static const QRegularExpression openingJson(QStringLiteral("^```json\\s*"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression opening(QStringLiteral("^```\\s*"));
    static const QRegularExpression closing(QStringLiteral("\\s*```$"));
    text.remove(openingJson);
    text.remove(opening);
    text.remove(closing);
    return text;
}

} // namespace

std::optional<EmbeddedSummaryPayload> EmbeddedSummaryPayload::tryParse(const QString &raw)
{
    QString text = raw.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const bool fenced = text.startsWith(kFence);
    // Ordinary prose stops here, before any decoding. The quoted key lets through a payload that
    // has other words in front of it; that one fails to decode and reaches the recovery.
    if (!text.startsWith(QLatin1Char('{')) && !fenced && !text.contains(QLatin1String("\"summary_text\"")))
        return std::nullopt;
    if (fenced)
        text = withoutFence(std::move(text));
    const nlohmann::json decoded = decode(text);
    // Recovery gets the raw text, fence included, since it searches for keys and does not care
    // what surrounds them.
    if (decoded.is_discarded())
        return recoverFromMalformedJson(raw);
    // Valid JSON of another kind, such as a list, is no payload.
    if (!decoded.is_object())
        return std::nullopt;
    EmbeddedSummaryPayload payload;
    const auto summary = decoded.find("summary_text");
    // An object without a usable text still counts as a payload, so that its lists are used; the
    // whole raw text is then shown.
    payload.summaryText =
        summary != decoded.end() && summary->is_string() ? QString::fromStdString(summary->get<std::string>()) : raw;
    for (auto [key, list] : {std::pair{"topics", &payload.topics}, std::pair{"highlights", &payload.highlights}}) {
        const auto found = decoded.find(key);
        if (found != decoded.end() && found->is_array())
            *list = *found;
    }
    return payload;
}

std::optional<EmbeddedSummaryPayload> EmbeddedSummaryPayload::recoverFromMalformedJson(const QString &raw)
{
    std::optional<QString> summary = extractJsonStringField(raw);
    std::optional<nlohmann::json> topics = extractJsonArrayField(raw, QStringLiteral("topics"));
    std::optional<nlohmann::json> highlights = extractJsonArrayField(raw, QStringLiteral("highlights"));
    // One recovered field is enough for a payload; with none, the text is left to be shown as it
    // is.
    if (!summary && !topics && !highlights)
        return std::nullopt;
    EmbeddedSummaryPayload payload;
    payload.summaryText = summary.value_or(raw);
    if (topics)
        payload.topics = *std::move(topics);
    if (highlights)
        payload.highlights = *std::move(highlights);
    return payload;
}

// The capture ends at the first unescaped quote, so a text cut off before its closing quote gives
// none.
std::optional<QString> EmbeddedSummaryPayload::extractJsonStringField(const QString &raw)
{
    // Possessive: the two alternatives never match the same character, so giving back can never help.
    static const QRegularExpression pattern(QStringLiteral(R"re("summary_text"\s*:\s*"((?:\\[\s\S]|[^"\\])*+)")re"));
    const QRegularExpressionMatch match = pattern.match(raw);
    if (!match.hasMatch())
        return std::nullopt;
    const QString content = match.captured(1);
    // The captured content still has its escapes; putting the quotes back makes it a JSON string
    // that the decoder can resolve in full.
    const nlohmann::json decoded = decode(QLatin1Char('"') + content + QLatin1Char('"'));
    if (decoded.is_string())
        return QString::fromStdString(decoded.get<std::string>());
    // Reached when the strict decoder refuses the content, for example because of a raw line break
    // inside it. Only escaped quotes and \n are resolved then; other escapes stay as written.
    QString fallback = content;
    fallback.replace(QLatin1String("\\\""), QLatin1String("\""));
    fallback.replace(QLatin1String("\\n"), QLatin1String("\n"));
    return fallback;
}

// Takes the first quoted occurrence of the name and the first bracket after it, without checking
// what lies between. The section found must still decode as a list, so a wrong or damaged match
// gives none.
std::optional<nlohmann::json> EmbeddedSummaryPayload::extractJsonArrayField(const QString &raw, const QString &name)
{
    const qsizetype at = raw.indexOf(QLatin1Char('"') + name + QLatin1Char('"'));
    if (at < 0)
        return std::nullopt;
    const qsizetype bracket = raw.indexOf(QLatin1Char('['), at);
    if (bracket < 0)
        return std::nullopt;
    const std::optional<QString> section = extractBalancedSection(raw, bracket);
    if (!section)
        return std::nullopt;
    nlohmann::json decoded = decode(*section);
    if (decoded.is_discarded() || !decoded.is_array())
        return std::nullopt;
    return decoded;
}

// Returns the text from `start` to the bracket that closes it, both included. `start` must be the
// position of an opening bracket, so that the depth is 1 from the first step. Brackets inside
// strings do not count: [1, ["a]"], 2] is returned whole. A list that is never closed gives none.
std::optional<QString> EmbeddedSummaryPayload::extractBalancedSection(const QString &text, qsizetype start)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (escaped) {
            escaped = false;
        } else if (c == QLatin1Char('\\')) {
            escaped = true;
        } else if (c == QLatin1Char('"')) {
            inString = !inString;
        } else if (!inString && c == QLatin1Char('[')) {
            ++depth;
        } else if (!inString && c == QLatin1Char(']')) {
            if (depth == 1)
                return text.mid(start, i - start + 1);
            --depth;
        }
    }
    return std::nullopt;
}
