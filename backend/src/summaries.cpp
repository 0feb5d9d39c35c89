/*
 * Builds the summary of a restaurant's feedback over a week and stores it. The week functions turn
 * a weekday and a time of day in a zone into a window of UTC microseconds; draftSummary reads the
 * feedback in that window, tallies it by category and words the result in the owner's language;
 * insertSummary stores the draft. writeSummary joins the last two steps, and weekWritten tells
 * whether a week has been dealt with already.
 */
#include "summaries.h"

#include "complaint_themes.h"
#include "feedback_rules.h"
#include "text_util.h"
#include "time_util.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace backend {

namespace {

// Monday is 0, the numbering currentSummaryWeek uses for today. An unknown name would also give 0,
// so names go through normalizedSummaryWeekday first.
int weekdayIndex(const std::string &weekday)
{
    static const char *kNames[] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
    for (int i = 0; i < 7; ++i) {
        if (weekday == kNames[i]) {
            return i;
        }
    }
    return 0;
}

// The week that starts on a day of the zone's calendar at a time of day on its wall clock.
SummaryWindow windowFrom(std::int64_t startDay, std::int64_t minutes, const TimeZone &zone)
{
    SummaryWindow window;
    window.startDay = startDay;
    window.minutes = minutes;
    window.start = zone.toUtc(startDay * 86'400 + minutes * 60) * kMicrosPerSecond;
    // Converted from its own wall-clock time rather than by adding 168 hours: a week in which the
    // clocks change by an hour lasts 167 or 169 hours, and the next one still starts at the same
    // time of day.
    window.end = zone.toUtc((startDay + 7) * 86'400 + minutes * 60) * kMicrosPerSecond;
    window.startDate = formatDate(startDay);
    // The last full day, for display, while `end` is the exclusive bound a day later. A week from
    // Monday the 1st at 09:00 ends on Monday the 8th at 09:00 and shows the 7th.
    window.endDate = formatDate(startDay + 6);
    return window;
}

// The quote cut to a length that fits a highlight, at a character boundary.
std::string shortQuote(const std::string &text)
{
    if (text.size() <= 90) {
        return text;
    }
    // UTF-8 continuation bytes have the form 10xxxxxx. If byte 90 is one, the cut moves back to
    // the first byte of its character, so the character is left out whole: a two-byte one at 89
    // and 90 gives a cut at 89. The length counts bytes, not characters.
    std::size_t cut = 90;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return text.substr(0, cut) + "…";
}

} // namespace

// Ignores case and surrounding space, so " Friday " becomes "friday"; anything that is no English
// weekday name becomes "monday".
std::string normalizedSummaryWeekday(const std::string &weekday)
{
    static const char *kNames[] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
    std::string text = trimmedText(weekday);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char *name : kNames) {
        if (text == name) {
            return text;
        }
    }
    return "monday";
}

// Accepts a whole number, a real or text, and gives minutes after midnight from 0 to 1439. All
// else, null included, falls back to 540, which is 09:00.
std::int64_t normalizedSummaryMinutes(const SqlValue &value)
{
    std::optional<std::int64_t> minutes;
    if (const auto *number = std::get_if<std::int64_t>(&value)) {
        minutes = *number;
    } else if (const auto *real = std::get_if<double>(&value)) {
        // Checked before the cast, because converting NaN or a double beyond the range of int64 is
        // undefined. The fraction is dropped: 600.9 gives 600.
        if (std::isfinite(*real) && std::abs(*real) < 1e9) {
            minutes = static_cast<std::int64_t>(std::trunc(*real));
        }
    } else if (const auto *text = std::get_if<std::string>(&value)) {
        // Digits with an optional sign only: "600.0" and "600 min" are no time.
        const std::string digits = trimmedText(*text);
        const std::size_t first = !digits.empty() && (digits[0] == '+' || digits[0] == '-') ? 1 : 0;
        // At least one digit after the sign and at most 11 characters in all, so stoll can neither
        // throw nor overflow. "-5" passes here and is turned into 540 by the range check at the
        // end.
        if (digits.size() > first && digits.size() < 12
            && std::all_of(digits.begin() + static_cast<std::ptrdiff_t>(first), digits.end(),
                           [](unsigned char c) { return std::isdigit(c); })) {
            minutes = std::stoll(digits);
        }
    }
    return minutes && *minutes >= 0 && *minutes < 1440 ? *minutes : 540;
}

// Finds the latest week start that is not after `now` (UTC microseconds), so the week returned is
// the one still running.
SummaryWindow currentSummaryWeek(std::int64_t now, const std::string &weekday, std::int64_t minutes,
                                 const TimeZone &zone)
{
    minutes = normalizedSummaryMinutes(SqlValue(minutes));
    const std::int64_t nowSeconds = floorDiv(now, kMicrosPerSecond);
    // The offset is added before dividing, so that the day is the zone's and not that of UTC:
    // 23:30 UTC at an offset of two hours is already tomorrow. floorDiv keeps times before 1970 on
    // the right day.
    const std::int64_t today = floorDiv(nowSeconds + zone.offsetAt(nowSeconds), 86'400);
    // Day 0 gives 3, Thursday when Monday is 0. The second step of adding 7 keeps the result from
    // going negative for days before 1970.
    const int todayIndex = static_cast<int>(((today + 3) % 7 + 7) % 7); // 1970-01-01 was a Thursday
    // Days since the start weekday last came round, 0 to 6. On a Wednesday (2) with weeks from
    // Friday (4): (2 - 4 + 7) % 7 = 5 days back.
    const int back = (todayIndex - weekdayIndex(normalizedSummaryWeekday(weekday)) + 7) % 7;
    SummaryWindow window = windowFrom(today - back, minutes, zone);
    // Today is the start weekday but its time has not come yet. On a Monday at 08:00 with weeks
    // from Monday 09:00, the running week began seven days ago.
    if (window.start > now) {
        window = windowFrom(today - back - 7, minutes, zone);
    }
    return window;
}

// Counts back in calendar days and not in seconds, so that its end is exactly the start of `week`
// even when the clocks changed between them.
SummaryWindow previousSummaryWeek(const SummaryWindow &week, const TimeZone &zone)
{
    return windowFrom(week.startDay - 7, week.minutes, zone);
}

// The start is included and the end is not, so feedback on the boundary between two weeks is
// counted in one of them only.
std::int64_t countFeedback(Database &db, const std::string &restaurantId, std::int64_t start, std::int64_t end)
{
    return std::get<std::int64_t>(db.query("SELECT COUNT(*) FROM feedbacks WHERE restaurant_id = ? AND created_at >= ? "
                                           "AND created_at < ?",
                                           {restaurantId, start, end})
                                      .at(0)
                                      .at(0));
}

// Gives nothing when the window holds no feedback. `deadline` may be null for no time limit;
// otherwise its check() throws out of this function once the time is up. Only reads the database.
std::optional<SummaryDraft> draftSummary(Database &db, const std::string &restaurantId, const SummaryWindow &window,
                                         OwnerLanguage language, const StatementDeadline *deadline)
{
    struct CategoryTally {
        std::string category;
        int mentions = 0;
        int positive = 0;
        int negative = 0;
        ComplaintThemes themes;
    };
    std::vector<CategoryTally> tallies;
    // One tally per category, in the order of kCategories; the stable sort further down keeps that
    // order among categories with equal mentions.
    for (const char *category : kCategories) {
        tallies.push_back(CategoryTally{category, 0, 0, 0, ComplaintThemes(category)});
    }
    std::int64_t count = 0;
    double ratingSum = 0;
    // Row by row: what the summary needs is folded in and the row let go, so that a week of large rows takes the
    // memory of one of them.
    Statement statement(db.handle(), std::string("SELECT ") + feedbackColumnsSql()
                                         + " FROM feedbacks WHERE restaurant_id = ? AND created_at >= ? AND "
                                           "created_at < ? ORDER BY created_at, id");
    statement.bindAll({restaurantId, window.start, window.end});
    std::vector<SqlValue> values;
    while (statement.step()) {
        // Folding the rows happens outside SQLite, where its progress handler does not run, so the
        // clock is looked at here as well.
        if (deadline) {
            deadline->check();
        }
        values.clear();
        for (int i = 0; i < statement.columnCount(); ++i) {
            values.push_back(statement.column(i));
        }
        const FeedbackRow row = readFeedbackRow(values);
        ++count;
        ratingSum += static_cast<double>(row.rating);
        for (CategoryTally &tally : tallies) {
            if (!isRelevant(row, tally.category)) {
                continue;
            }
            ++tally.mentions;
            const Verdict verdict = verdictFor(row, tally.category);
            // The positive and negative tests are separate, so one row can count on both sides of
            // a category, and a relevant row on neither.
            if (listHas(row.tags, tally.category) || verdict.polarity == "positive") {
                ++tally.positive;
            }
            if (hasNegativeIssueSignal(row, tally.category)) {
                ++tally.negative;
                const std::string quote = evidenceQuote(row, tally.category);
                // A complaint without a usable quote still counts as negative, so the themes may
                // hold fewer quotes than there are complaints.
                if (!quote.empty()) {
                    tally.themes.add(quote);
                }
            }
        }
    }
    if (count == 0) {
        return std::nullopt;
    }
    std::erase_if(tallies, [](const CategoryTally &tally) { return tally.mentions == 0; });
    // Rounded to two decimals: ratings that sum to 14 over 3 rows give 4.67. The count is not zero
    // here because of the return above.
    const double average = std::round(ratingSum / static_cast<double>(count) * 100.0) / 100.0;
    // Most mentioned first. This order carries over to the topics, the highlights, the "most
    // discussed" sentence and ties for the most complaints.
    std::stable_sort(tallies.begin(), tallies.end(),
                     [](const CategoryTally &a, const CategoryTally &b) { return a.mentions > b.mentions; });

    const OwnerTexts &texts = ownerTexts(language);
    SummaryDraft draft;
    draft.average = average;
    draft.count = count;
    for (const auto &tally : tallies) {
        // One side wins when it is alone or at least twice the other: 4 positive to 2 negative is
        // "positive", 3 to 2 is "mixed". With no negatives the topic is "positive" even if no row
        // counted as positive.
        const std::string polarity = tally.negative == 0   ? "positive"
                                     : tally.positive == 0 ? "negative"
                                                           : (tally.positive >= 2 * tally.negative   ? "positive"
                                                              : tally.negative >= 2 * tally.positive ? "negative"
                                                                                                     : "mixed");
        draft.topics.push_back(Json{{"label", categoryName(language, tally.category)},
                                    {"category", tally.category},
                                    {"polarity", polarity},
                                    {"mention_count", tally.mentions}});
        // A share of all feedback in the window, not of this category's mentions. With 20 rows, 6
        // complaints are "high", 3 are "medium" and 2 are "low".
        const double share = static_cast<double>(tally.negative) / static_cast<double>(count);
        // A single complaint is no problem highlight, and it does not keep a category with three
        // or more positives from being named a strength below.
        if (tally.negative >= 2) {
            const std::string theme = tally.themes.sharedTheme(language);
            const std::string quote = tally.themes.quotes() > 0 ? tally.themes.example() : std::string();
            std::string summary;
            // A shared theme is preferred, then an example quote. With neither, the category's own
            // name stands in for the theme, so the sentence has no gap.
            if (!theme.empty() || quote.empty()) {
                summary = filledText(texts.problemWithTheme,
                                     {{"Cat", categoryName(language, tally.category)},
                                      {"theme", theme.empty() ? categoryNameInText(language, tally.category) : theme},
                                      {"n", std::to_string(tally.negative)},
                                      {"complaints", countedNoun(language, texts.complaints, tally.negative)}});
            } else {
                summary = filledText(texts.problemWithQuote,
                                     {{"Cat", categoryName(language, tally.category)},
                                      {"n", std::to_string(tally.negative)},
                                      {"complaints", countedNoun(language, texts.complaints, tally.negative)},
                                      {"quote", texts.openQuote + shortQuote(quote) + texts.closeQuote}});
            }
            draft.highlights.push_back(Json{{"summary", summary},
                                            {"type", "problem"},
                                            {"severity", share >= 0.3    ? "high"
                                                         : share >= 0.15 ? "medium"
                                                                         : "low"},
                                            {"category", tally.category}});
        } else if (tally.positive >= 3) {
            draft.highlights.push_back(
                Json{{"summary", filledText(texts.strength, {{"Cat", categoryName(language, tally.category)},
                                                             {"cat", categoryNameInText(language, tally.category)}})},
                     {"type", "opportunity"},
                     {"severity", "low"},
                     {"category", tally.category}});
        }
    }
    draft.text = filledText(texts.summaryOpening, {{"n", std::to_string(count)},
                                                   {"guests", countedNoun(language, texts.guests, count)},
                                                   {"avg", decimalText(language, average)}});
    // There can be feedback without any relevant category; the text is then the opening sentence
    // alone. Otherwise it names the top two categories, or the only one.
    if (!tallies.empty()) {
        std::vector<std::string> discussed;
        for (std::size_t i = 0; i < tallies.size() && i < 2; ++i) {
            discussed.push_back(categoryNameInText(language, tallies[i].category));
        }
        draft.text += " " + filledText(texts.mostDiscussed, {{"list", joinedList(language, discussed)}});
    }
    // Among equals max_element takes the first, which after the sort is the category with more
    // mentions. An empty list gives end(), tested before use.
    const auto worst =
        std::max_element(tallies.begin(), tallies.end(),
                         [](const CategoryTally &a, const CategoryTally &b) { return a.negative < b.negative; });
    if (worst != tallies.end() && worst->negative > 0) {
        const std::string theme = worst->themes.sharedTheme(language);
        draft.text += " "
                      + filledText(texts.mostComplained, {{"cat", categoryNameInText(language, worst->category)},
                                                          {"theme", theme.empty() ? "" : " (" + theme + ")"}});
    }
    return draft;
}

// Topics and highlights are stored as JSON text, and the period as the window's display dates, not
// its exact bounds.
void insertSummary(Database &db, const std::string &restaurantId, const std::string &periodType,
                   const SummaryWindow &window, const SummaryDraft &draft, std::int64_t createdAt,
                   const std::string &id)
{
    db.run("INSERT INTO ai_summaries (id, restaurant_id, period_type, period_start, period_end, summary_text, topics, "
           "highlights, avg_rating, feedback_count, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {id, restaurantId, periodType, window.startDate, window.endDate, draft.text, draft.topics.dump(),
            draft.highlights.dump(), draft.average, draft.count, createdAt});
    // Only weekly summaries mark their week. OR IGNORE lets a week that is marked already pass
    // without an error where the table allows one row per week.
    if (periodType == "weekly") {
        db.run("INSERT OR IGNORE INTO summary_weeks_written (restaurant_id, period_start) VALUES (?, ?)",
               {restaurantId, window.startDate});
    }
}

// Either trace is enough: the marker, or a weekly summary with that start date. A marked week
// therefore counts as written even when ai_summaries has no row for it.
bool weekWritten(Database &db, const std::string &restaurantId, const std::string &startDate)
{
    return !db.query("SELECT 1 FROM summary_weeks_written WHERE restaurant_id = ? AND period_start = ? UNION ALL "
                     "SELECT 1 FROM ai_summaries WHERE restaurant_id = ? AND period_type = 'weekly' AND "
                     "period_start = ? LIMIT 1",
                     {restaurantId, startDate, restaurantId, startDate})
                .empty();
}

// Returns `id` when a summary was stored. A window without feedback stores nothing and leaves no
// marker, so weekWritten does not change for that week. The draft runs without a deadline here.
std::optional<std::string> writeSummary(Database &db, const std::string &restaurantId, const std::string &periodType,
                                        const SummaryWindow &window, std::int64_t createdAt, const std::string &id)
{
    const std::optional<SummaryDraft> draft =
        draftSummary(db, restaurantId, window, restaurantOwnerLanguage(db, restaurantId));
    if (!draft) {
        return std::nullopt;
    }
    insertSummary(db, restaurantId, periodType, window, *draft, createdAt, id);
    return id;
}

} // namespace backend
