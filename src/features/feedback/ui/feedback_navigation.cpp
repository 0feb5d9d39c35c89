/*
 * Writes the feed's filters into an address and reads them back. Both directions go through
 * polarityWord and periodWord, so a word changed there changes in writing and reading at once,
 * though addresses kept from before then stop matching. A round trip is not exact: a filter of
 * `all` is left out when writing and comes back as no value.
 */
#include "features/feedback/ui/feedback_navigation.h"

#include <QList>
#include <QPair>
#include <QUrl>

namespace {

// The empty word for `all` does not reach an address, as feedbackFeedLocation skips that value
// first.
QString polarityWord(FeedbackPolarityScope polarity)
{
    switch (polarity) {
    case FeedbackPolarityScope::all:
        return {};
    case FeedbackPolarityScope::positiveOnly:
        return QStringLiteral("positive");
    case FeedbackPolarityScope::neutralOnly:
        return QStringLiteral("neutral");
    case FeedbackPolarityScope::negativeOnly:
        return QStringLiteral("negative");
    case FeedbackPolarityScope::issueEvidence:
        return QStringLiteral("issues");
    }
    return {};
}

QString periodWord(FeedbackPeriodScope period)
{
    switch (period) {
    case FeedbackPeriodScope::all:
        return {};
    case FeedbackPeriodScope::last24h:
        return QStringLiteral("24h");
    case FeedbackPeriodScope::last7Days:
        return QStringLiteral("7d");
    case FeedbackPeriodScope::last30Days:
        return QStringLiteral("30d");
    }
    return {};
}

// The raw (still encoded) value of the first `key`, decoded; none when the key is absent. A key given without
// "=" counts as present with an empty value.
std::optional<QString> queryValue(const QUrlQuery &query, const QString &key)
{
    // Tells an absent key from an empty one; queryItemValue alone would give an empty string for
    // both.
    if (!query.hasQueryItem(key))
        return std::nullopt;
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

} // namespace

QString feedbackFeedLocation(const FeedbackFeedLocationArgs &args)
{
    QList<QPair<QString, QString>> parameters;
    if (args.selectedFeedbackId && !args.selectedFeedbackId->isEmpty())
        parameters.append({QStringLiteral("id"), *args.selectedFeedbackId});
    if (args.category)
        parameters.append({QStringLiteral("category"), FeedbackCategoryX::id(*args.category)});
    if (args.polarity && *args.polarity != FeedbackPolarityScope::all)
        parameters.append({QStringLiteral("polarity"), polarityWord(*args.polarity)});
    if (args.period && *args.period != FeedbackPeriodScope::all)
        parameters.append({QStringLiteral("period"), periodWord(*args.period)});
    QString location = QStringLiteral("/feedback");
    // The first parameter takes the question mark and later ones the ampersand: negative polarity
    // with the last seven days gives "/feedback?polarity=negative&period=7d".
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        location += (i == 0 ? u'?' : u'&');
        // Encoding keeps a value from ending its parameter early: an id of a&b becomes a%26b. The
        // encoded bytes are plain ASCII, so fromLatin1 loses nothing.
        location += QString::fromLatin1(QUrl::toPercentEncoding(parameters[i].first)) + u'='
                    + QString::fromLatin1(QUrl::toPercentEncoding(parameters[i].second));
    }
    return location;
}

FeedbackFeedLocationArgs parseFeedbackFeedQuery(const QUrlQuery &query)
{
    FeedbackFeedLocationArgs args;
    // An id given as empty stays an empty string here; feedbackFeedLocation leaves it out again.
    args.selectedFeedbackId = queryValue(query, QStringLiteral("id"));
    if (const auto category = queryValue(query, QStringLiteral("category")))
        args.category = FeedbackCategoryX::fromId(*category);
    if (const auto polarity = queryValue(query, QStringLiteral("polarity"))) {
        // `all` is the starting value and is not tried in the loop, because its word is empty.
        args.polarity = FeedbackPolarityScope::all;
        for (FeedbackPolarityScope value :
             {FeedbackPolarityScope::positiveOnly, FeedbackPolarityScope::neutralOnly,
              FeedbackPolarityScope::negativeOnly, FeedbackPolarityScope::issueEvidence}) {
            if (*polarity == polarityWord(value))
                args.polarity = value;
        }
    }
    if (const auto period = queryValue(query, QStringLiteral("period"))) {
        args.period = FeedbackPeriodScope::all;
        for (FeedbackPeriodScope value :
             {FeedbackPeriodScope::last24h, FeedbackPeriodScope::last7Days, FeedbackPeriodScope::last30Days}) {
            if (*period == periodWord(value))
                args.period = value;
        }
    }
    return args;
}
