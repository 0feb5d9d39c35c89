/*
 * Answers one named function call: run resolves the bearer, parses the body into a JSON object and
 * passes control to the handler for the name, which reads its input from the shared _body and
 * _caller. Handlers refuse by throwing, and run turns those errors into replies, so a refusal
 * inside a transaction never reaches its commit. The account flows span several calls joined by
 * one-time tokens: one call stores a token's hash and mails the token, a later one spends it. The
 * theme and weekly handlers read feedback under a statement deadline first, and open a write
 * transaction only afterwards, where ownership is tested again.
 */
#include "functions.h"

#include "access.h"
#include "api_error.h"
#include "complaint_themes.h"
#include "crypto.h"
#include "email_address.h"
#include "feedback_rules.h"
#include "json_input.h"
#include "owner_texts.h"
#include "pending_tokens.h"
#include "restaurant_purge.h"
#include "statement_deadline.h"
#include "summaries.h"
#include "text_util.h"
#include "time_util.h"
#include "url_encoding.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

namespace backend {

namespace {

// A missing key and a value that is not a string both give "", so the handlers have one case to
// refuse. The contains test has to come first: operator[] on a const object must not be used with
// a key it lacks.
std::string text(const Json &body, const char *key)
{
    return body.contains(key) && body[key].is_string() ? body[key].get<std::string>() : std::string();
}

// One object serves one call. run sets _caller and _body before it picks a handler, so no handler
// may be entered any other way. The context is held by reference and must outlive the object.
class Functions {
public:
    Functions(BackendContext &context, const std::string &authorization)
        : _context(context), _db(*context.db), _authorization(authorization)
    {}

    HttpReply run(const std::string &name, const std::string &body)
    {
        // The platform checks the bearer before any function runs.
        if (_authorization.empty()) {
            return HttpReply::json(401, Json{{"code", 401}, {"message", "Missing authorization header"}});
        }
        const BearerResult bearer = resolveBearer(_context, _authorization);
        // A bearer of a kind not listed here goes on, and a user's bearer also needs a live
        // session. Whether a user is required at all is left to the handlers: those that spend a
        // mailed token take the account from the token and do not call requireUser.
        if (bearer.kind == BearerResult::Kind::none || bearer.kind == BearerResult::Kind::malformed
            || bearer.kind == BearerResult::Kind::badSignature || bearer.kind == BearerResult::Kind::expired
            || (bearer.kind == BearerResult::Kind::user && !sessionIsLive(_context, bearer.caller))) {
            return HttpReply::json(401, Json{{"code", 401}, {"message", "Invalid JWT"}});
        }
        _caller = bearer.caller;
        // An empty body counts as {}, so a function that needs no input can be called without one.
        // A body that parses to an array or a plain value is refused below, like one that does not
        // parse.
        JsonInput parsed = body.empty() ? JsonInput{Json::object(), {}} : parseJsonInput(body);
        if (!parsed.value || !parsed.value->is_object()) {
            return HttpReply::json(400, Json{{"error", "Body must be a JSON object"}});
        }
        _body = std::move(*parsed.value);
        try {
            if (name == "account-request-email-change") {
                return requestEmailChange();
            }
            if (name == "account-verify-email-change") {
                return verifyEmailChange();
            }
            if (name == "account-complete-email-change") {
                return completeEmailChange();
            }
            if (name == "account-request-account-deletion") {
                return requestAccountDeletion();
            }
            if (name == "account-complete-account-deletion") {
                return completeAccountDeletion();
            }
            if (name == "dashboard-issue-theme") {
                return issueTheme();
            }
            if (name == "summary-generate-weekly-trigger") {
                return weeklyTrigger();
            }
        } catch (const ApiError &error) {
            return HttpReply::json(error.status, error.body);
        } catch (const DbError &error) {
            // Only an interrupted statement is answered as a timeout; any other database error
            // goes on to the caller of run.
            if (!error.isInterrupt()) {
                throw;
            }
            // Qualified because the member function of the same name, which gives the time bound,
            // would hide it here.
            const ApiError timeout = backend::statementTimeout();
            return HttpReply::json(timeout.status, timeout.body);
        }
        return HttpReply::json(404, Json{{"code", "NOT_FOUND"}, {"message", "Requested function was not found"}});
    }

private:
    // A valid bearer does not prove that the account still exists, so the row is looked up each
    // time. Handlers call this before they open a transaction.
    void requireUser()
    {
        if (!_caller.isUser()) {
            throw functionError(401, "Not authenticated");
        }
        if (_db.query("SELECT 1 FROM users WHERE id = ?", {_caller.userId}).empty()) {
            throw functionError(401, "User not found");
        }
    }

    // An unknown id gives "". The column must hold text, since std::get throws on any other
    // alternative.
    std::string emailOf(const std::string &userId)
    {
        const auto rows = _db.query("SELECT email FROM users WHERE id = ?", {userId});
        return rows.empty() ? std::string() : std::get<std::string>(rows[0][0]);
    }

    // Stores only the hash of the token; the token itself leaves through the return value, for the
    // mail. Callers hold a transaction around this, so that voiding the older links and storing
    // the new one are committed together.
    std::string issueToken(const std::string &userId, const std::string &kind, const std::string &payload)
    {
        const std::string token = crypto::randomToken(24);
        const std::int64_t now = _context.nowMicros();
        // Retires the user's unspent tokens of this kind, so that only the newest link works. It
        // has to run before the insert, or it would mark the new token as used too.
        _db.run("UPDATE one_time_tokens SET used_at = ? WHERE user_id = ? AND kind = ? AND used_at IS NULL",
                {now, userId, kind});
        // The lifetime is configured in seconds while the times are in microseconds: a
        // linkLifetime of 3600 sets expires_at to now + 3,600,000,000.
        _db.run("INSERT INTO one_time_tokens (token_hash, user_id, kind, payload, created_at, expires_at) VALUES (?, "
                "?, ?, ?, ?, ?)",
                {crypto::sha256Hex(token), userId, kind, payload, now,
                 now + _context.config.linkLifetime * kMicrosPerSecond});
        return token;
    }

    // What a spent token stood for: the account it was issued to and the text stored with it, ""
    // if that column was NULL.
    struct Spent {
        std::string userId;
        std::string payload;
    };

    // Spends a link token once; an unknown, used or expired token fails.
    Spent spendToken(const std::string &token, const std::string &kind)
    {
        // Trimming serves this test only. The hash is taken from the token as sent, so one with
        // stray spaces around it is not found.
        if (trimmedText(token).empty()) {
            throw functionError(400, "Missing token");
        }
        const std::string hash = crypto::sha256Hex(token);
        const auto rows =
            _db.query("SELECT user_id, payload, expires_at, used_at FROM one_time_tokens WHERE token_hash = ? "
                      "AND kind = ?",
                      {hash, kind});
        // A token of another kind is not found either, because the kind is part of the query. One
        // whose expires_at equals the present microsecond is still accepted. Every failure gets
        // the same answer, which does not tell which test failed.
        if (rows.empty() || !std::holds_alternative<std::nullptr_t>(rows[0][3])
            || std::get<std::int64_t>(rows[0][2]) < _context.nowMicros()) {
            throw functionError(400, "invalid_or_expired_token");
        }
        // The callers open their transaction before spending and commit at their end. A refusal
        // thrown in between, such as "same_email", therefore leaves the use of the link
        // uncommitted.
        _db.run("UPDATE one_time_tokens SET used_at = ? WHERE token_hash = ?", {_context.nowMicros(), hash});
        Spent spent{std::get<std::string>(rows[0][0]), {}};
        if (const auto *payload = std::get_if<std::string>(&rows[0][1])) {
            spent.payload = *payload;
        }
        return spent;
    }

    // The path must not bring a query of its own, since "?token=" is appended to it; further
    // parameters can follow with "&", as the deletion link does.
    std::string portal(const std::string &path, const std::string &token) const
    {
        return _context.settings.siteUrl + path + "?token=" + percentEncode(token);
    }

    // First of three steps. The link goes to the present address, so whoever continues must be
    // able to read that mailbox. The payload stays empty because the new address is named only in
    // the next step.
    HttpReply requestEmailChange()
    {
        requireUser();
        Transaction transaction(_db);
        const std::string token = issueToken(_caller.userId, "account_email_change_request", "");
        _context.sendMail("email_change_request", emailOf(_caller.userId), "Change your e-mail address",
                          portal("/email-change", token), token, crypto::sha256Hex(token), _caller.userId);
        transaction.commit();
        return HttpReply::json(200, Json{{"success", true}});
    }

    // Second step: spends the link sent to the old address and mails another to the new one. The
    // address is checked first, so a mistyped one is refused before the token is looked at.
    HttpReply verifyEmailChange()
    {
        const std::string newEmail = canonicalEmail(text(_body, "newEmail")).value_or("");
        if (newEmail.empty()) {
            throw functionError(400, "invalid_email");
        }
        Transaction transaction(_db);
        const Spent spent = spendToken(text(_body, "token"), "account_email_change_request");
        if (newEmail == emailOf(spent.userId)) {
            throw functionError(400, "same_email");
        }
        if (!_db.query("SELECT 1 FROM users WHERE email = ?", {newEmail}).empty()) {
            throw functionError(409, "email_in_use");
        }
        // The new address travels as the token's payload, and completeEmailChange takes it from
        // there rather than from users.new_email. The address confirmed is thus the one this link
        // was mailed to.
        const std::string token = issueToken(spent.userId, "account_email_change_confirm", newEmail);
        _db.run("UPDATE users SET new_email = ?, email_change_sent_at = ? WHERE id = ?",
                {newEmail, _context.nowMicros(), spent.userId});
        _context.sendMail("email_change_confirm", newEmail, "Confirm your new e-mail address",
                          portal("/complete-email-change", token), token, crypto::sha256Hex(token), spent.userId);
        transaction.commit();
        return HttpReply::json(200, Json{{"success", true}});
    }

    HttpReply completeEmailChange()
    {
        Transaction transaction(_db);
        const Spent spent = spendToken(text(_body, "token"), "account_email_change_confirm");
        // Asked again although verifyEmailChange asked it: another account may have taken the
        // address between the two steps. The user's own row is left out of the search.
        if (!_db.query("SELECT 1 FROM users WHERE email = ? AND id <> ?", {spent.payload, spent.userId}).empty()) {
            throw functionError(409, "email_in_use");
        }
        const std::int64_t now = _context.nowMicros();
        _db.run("UPDATE users SET email = ?, new_email = NULL, updated_at = ? WHERE id = ?",
                {spent.payload, now, spent.userId});
        // The links mailed to the old address before the change open nothing any more.
        voidPendingTokens(_db, spent.userId, now);
        transaction.commit();
        return HttpReply::json(200, Json{{"success", true}, {"email", spent.payload}});
    }

    HttpReply requestAccountDeletion()
    {
        requireUser();
        Transaction transaction(_db);
        const std::string token = issueToken(_caller.userId, "account_deletion", "");
        // The link names the account it deletes, so that the page can say whose account it is before it acts.
        const std::string email = emailOf(_caller.userId);
        // The address is for display only: completeAccountDeletion reads the token and ignores it.
        _context.sendMail("account_deletion", email, "Confirm the deletion of your account",
                          portal("/verify-delete-account", token) + "&email=" + percentEncode(email), token,
                          crypto::sha256Hex(token), _caller.userId);
        transaction.commit();
        return HttpReply::json(200, Json{{"success", true}});
    }

    HttpReply completeAccountDeletion()
    {
        // The user's restaurants go at once and their rows behind them (see RestaurantPurge). Foreign keys are off
        // for that, so what they would remove with the user goes here by name.
        Transaction transaction(_db, Transaction::ForeignKeys::off);
        const Spent spent = spendToken(text(_body, "token"), "account_deletion");
        RestaurantPurge::removeRestaurants(_db, "owner_id = ?", {spent.userId});
        // Must come before the sessions go: refresh tokens are found through their session, and
        // the subquery would find none afterwards.
        _db.run("DELETE FROM refresh_tokens WHERE session_id IN (SELECT id FROM sessions WHERE user_id = ?)",
                {spent.userId});
        // The names joined into the SQL are these fixed literals, never input. The token just
        // spent goes with the rest of one_time_tokens.
        for (const char *table : {"sessions", "one_time_tokens", "flow_states", "user_settings"}) {
            _db.run(std::string("DELETE FROM ") + table + " WHERE user_id = ?", {spent.userId});
        }
        _db.run("DELETE FROM users WHERE id = ?", {spent.userId});
        transaction.commit();
        // Woken after the commit, because until then the removal is not visible outside this
        // transaction.
        _context.purge.wake();
        return HttpReply::json(200, Json{{"deletedUserId", spent.userId}});
    }

    // Returns the id in its canonical form, which the handlers use for all their queries, so
    // differently written forms of one id reach the same rows.
    std::string ownedRestaurant()
    {
        requireUser();
        const std::optional<std::string> restaurantId = crypto::canonicalUuid(text(_body, "restaurantId"));
        if (!restaurantId) {
            throw functionError(400, "restaurantId is required");
        }
        requireOwned(*restaurantId);
        return *restaurantId;
    }

    // Also inside a write: a restaurant deleted while its rows were read is no longer the caller's.
    void requireOwned(const std::string &restaurantId)
    {
        // A restaurant that does not exist and one that belongs to somebody else get the same 403.
        if (_db.query("SELECT 1 FROM restaurants WHERE id = ? AND owner_id = ?", {restaurantId, _caller.userId})
                .empty()) {
            throw functionError(403, "forbidden");
        }
    }

    std::chrono::milliseconds statementTimeout() const
    {
        return std::chrono::milliseconds(_context.config.statementTimeoutMs);
    }

    // Answers from the cache when it can; otherwise folds the negative feedback of the period into
    // a headline and a description, and stores them. The fingerprint is used as sent: another
    // value leads to a fresh reading.
    HttpReply issueTheme()
    {
        const std::string restaurantId = ownedRestaurant();
        const std::string period = text(_body, "period");
        const std::string category = text(_body, "category");
        const std::string fingerprint = text(_body, "fingerprint");
        // Lengths in seconds: weekly is 7 * 86400 and monthly is a flat 30 days, not a calendar
        // month. The 0 of allTime stands for no lower bound.
        static const std::map<std::string, std::int64_t> kPeriods = {
            {"daily", 86400}, {"weekly", 604800}, {"monthly", 2592000}, {"allTime", 0}};
        if (!kPeriods.count(period) || !isCategory(category)) {
            throw functionError(400, "invalid_request");
        }
        // The theme is written in the owner's language: a theme cached in another one is not the answer.
        const OwnerLanguage language = restaurantOwnerLanguage(_db, restaurantId);
        // Language and fingerprint share one column: code "en" and fingerprint "abc" give
        // "en|abc". The lookup and the insert below must use the same key.
        const std::string cacheKey = ownerTexts(language).code + std::string("|") + fingerprint;
        const auto cached = _db.query("SELECT headline, description FROM issue_theme_cache WHERE restaurant_id = ? AND "
                                      "period = ? AND category = ? AND fingerprint = ?",
                                      {restaurantId, period, category, cacheKey});
        if (!cached.empty()) {
            return HttpReply::json(200, Json{{"headline", std::get<std::string>(cached[0][0])},
                                             {"description", std::get<std::string>(cached[0][1])},
                                             {"cached", true}});
        }
        const std::int64_t seconds = kPeriods.at(period);
        // For daily this is now - 86,400,000,000 microseconds. For allTime it is the smallest
        // integer, which lets every created_at through, so one query serves all periods.
        const std::int64_t since =
            seconds == 0 ? std::numeric_limits<std::int64_t>::min() : _context.nowMicros() - seconds * kMicrosPerSecond;
        // Read and folded row by row, outside the write lock and within the statement time bound: only the
        // figures and words of the answer are kept, never the rows.
        std::int64_t evidence = 0;
        double ratingSum = 0;
        std::set<std::string> seen; // digests of the distinct quotes, in lower case
        ComplaintThemes themes(category);
        {
            // The block ends the statement and then the deadline before the write transaction
            // begins.
            const StatementDeadline deadline(_db, statementTimeout());
            Statement statement(_db.handle(), std::string("SELECT ") + feedbackColumnsSql()
                                                  + " FROM feedbacks WHERE restaurant_id = ? AND created_at >= ? "
                                                    "ORDER BY created_at DESC, id DESC");
            statement.bindAll({restaurantId, since});
            std::vector<SqlValue> values;
            while (statement.step()) {
                // Asked on each row, so that the work done between two steps is held to the bound
                // as well.
                deadline.check();
                // The vector is reused. Without the clear, the first row's columns would stay in
                // front and be read again for each later row.
                values.clear();
                for (int i = 0; i < statement.columnCount(); ++i) {
                    values.push_back(statement.column(i));
                }
                const FeedbackRow feedback = readFeedbackRow(values);
                if (!hasNegativeIssueSignal(feedback, category)) {
                    continue;
                }
                // Counts rows, with or without a quote, while seen counts distinct quotes. Five
                // rows of which two say "Cold soup" and "cold soup", one says "Too salty" and two
                // have no text give evidence 5 and seen 2, which is enough for a theme.
                ++evidence;
                ratingSum += static_cast<double>(feedback.rating);
                const std::string quote = evidenceQuote(feedback, category);
                if (!quote.empty()) {
                    // A digest keeps each entry small however long the quote is. Themes get every
                    // quote, repeats included, so repetition still counts there.
                    seen.insert(crypto::sha256(lowerText(quote)));
                    themes.add(quote);
                }
            }
        }
        // Two different quotes at the least: one text, however often sent, names no theme.
        if (seen.size() < 2) {
            // The count reported is that of distinct quotes, not of rows: three identical
            // complaints are answered with 1.
            return HttpReply::json(422, Json{{"error", "insufficient_evidence"},
                                             {"evidenceCount", static_cast<std::int64_t>(seen.size())}});
        }
        // evidence cannot be 0 here, since two distinct quotes take at least two rows. Rows
        // without a quote weigh in too: ratings 1, 2 and 2 give 5 / 3, about 1.67.
        const double average = ratingSum / static_cast<double>(evidence);
        const std::string headline = themes.headline(language, evidence);
        const std::string description = themes.description(language, evidence, average);
        Transaction transaction(_db);
        requireOwned(restaurantId);
        // Two calls can both miss the cache and arrive with the same key; OR REPLACE lets the
        // later one overwrite instead of failing on a uniqueness conflict.
        _db.run("INSERT OR REPLACE INTO issue_theme_cache (restaurant_id, period, category, fingerprint, headline, "
                "description, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
                {restaurantId, period, category, cacheKey, headline, description, _context.nowMicros()});
        transaction.commit();
        return HttpReply::json(200, Json{{"headline", headline}, {"description", description}, {"cached", false}});
    }

    // Handles two weeks in one call: the finished one, written at most once, and the one in
    // progress, rewritten as feedback changes. Drafts are made while reading, and the write only
    // decides whether to store them.
    HttpReply weeklyTrigger()
    {
        const std::string restaurantId = ownedRestaurant();
        // The week follows the owner's schedule on the wall clock of the owner's zone, as the console computes it.
        std::string weekday = "monday";
        // 540 minutes after midnight is 09:00. This and the other defaults hold when the owner has
        // no settings row.
        std::int64_t minutes = 540;
        std::string zoneName;
        const auto settings = _db.query("SELECT weekly_summary_weekday, weekly_summary_time_minutes, timezone FROM "
                                        "user_settings WHERE user_id = (SELECT owner_id FROM restaurants WHERE id = ?)",
                                        {restaurantId});
        if (!settings.empty()) {
            if (const auto *w = std::get_if<std::string>(&settings[0][0])) {
                weekday = normalizedSummaryWeekday(*w);
            }
            // Unlike the weekday and the zone, which are taken only when they are text, this value
            // is passed on as it was read, NULL included.
            minutes = normalizedSummaryMinutes(settings[0][1]);
            if (const auto *z = std::get_if<std::string>(&settings[0][2])) {
                zoneName = trimmedText(*z);
            }
        }
        const TimeZone zone = TimeZone::load(zoneName);
        const OwnerLanguage language = restaurantOwnerLanguage(_db, restaurantId);
        // Read once, so that both weeks and the end of the count refer to the same moment.
        const std::int64_t now = _context.nowMicros();
        const SummaryWindow current = currentSummaryWeek(now, weekday, minutes, zone);
        const SummaryWindow previous = previousSummaryWeek(current, zone);
        // Starts with the current week but ends just after now; the added microsecond takes in
        // feedback stamped with now itself.
        SummaryWindow upToNow = current;
        upToNow.end = now + 1;
        // The weeks' rows are read and folded outside the write lock, within the statement time bound; the write
        // stores what came of them.
        bool finishedWritten = false;
        // Carries the outcome of the reading to the write. Empty with finishedWritten false means
        // that the week had no feedback to summarize.
        std::optional<SummaryDraft> finished;
        std::int64_t count = 0;
        std::optional<SummaryDraft> inProgress;
        {
            const StatementDeadline deadline(_db, statementTimeout());
            // One read transaction around all queries, so that the count, the stored count and the
            // drafts are taken from the same state of the data.
            ReadTransaction reading(_db);
            // A finished week is written once: a summary the owner deleted is not written again.
            finishedWritten = weekWritten(_db, restaurantId, previous.startDate);
            if (!finishedWritten) {
                finished = draftSummary(_db, restaurantId, previous, language, &deadline);
            }
            // The week in progress: written again whenever new feedback arrived.
            count = countFeedback(_db, restaurantId, upToNow.start, upToNow.end);
            const auto existing =
                _db.query("SELECT feedback_count FROM ai_summaries WHERE restaurant_id = ? AND "
                          "period_type = 'current_weekly' AND period_start = ? ORDER BY created_at DESC LIMIT 1",
                          {restaurantId, current.startDate});
            // A stored count of 12 against 12 now leaves the summary alone; 13 has it drafted
            // again, and so would 11, since any difference counts. A week without feedback is
            // never drafted.
            if (count > 0 && (existing.empty() || existing[0][0] != SqlValue(count))) {
                inProgress = draftSummary(_db, restaurantId, upToNow, language, &deadline);
            }
        }
        Transaction transaction(_db);
        requireOwned(restaurantId);
        int generated = 0;
        int skipped = 0;
        Json results = Json::array();
        {
            Json result{{"periodType", "weekly"}, {"periodStart", previous.startDate}};
            // Another call may have written it since it was read.
            if (finishedWritten || weekWritten(_db, restaurantId, previous.startDate)) {
                result["reason"] = "already_generated";
                ++skipped;
            } else if (finished) {
                insertSummary(_db, restaurantId, "weekly", previous, *finished, _context.nextTimestamp(),
                              crypto::uuidV4());
                result["reason"] = "generated";
                ++generated;
            } else {
                result["reason"] = "no_feedback_in_period";
                ++skipped;
            }
            results.push_back(result);
        }
        {
            Json result{{"periodType", "current_weekly"}, {"periodStart", current.startDate}};
            if (count == 0) {
                result["reason"] = "no_feedback_in_period";
                ++skipped;
            } else if (!inProgress) {
                // There is feedback but no draft, because the stored summary already had this
                // count.
                result["reason"] = "already_generated";
                ++skipped;
            } else {
                // Replaces rather than adds, and within the same transaction, so that no reader
                // finds the week without its summary. Summaries of other weeks and of type
                // "weekly" are not touched.
                _db.run("DELETE FROM ai_summaries WHERE restaurant_id = ? AND period_type = 'current_weekly' AND "
                        "period_start = ?",
                        {restaurantId, current.startDate});
                insertSummary(_db, restaurantId, "current_weekly", upToNow, *inProgress, _context.nextTimestamp(),
                              crypto::uuidV4());
                result["reason"] = "generated";
                ++generated;
            }
            results.push_back(result);
        }
        transaction.commit();
        // Each of the two weeks adds to exactly one counter, so generated and skipped sum to 2. A
        // failure throws and ends the whole call, which is why failedCount is fixed at 0 here.
        return HttpReply::json(200, Json{{"success", true},
                                         {"generatedCount", generated},
                                         {"skippedCount", skipped},
                                         {"failedCount", 0},
                                         {"results", results}});
    }

    BackendContext &_context;
    // Refers to the context's database, so context.db must be set before the object is made.
    Database &_db;
    std::string _authorization;
    // Holds the default until run has accepted the bearer.
    Caller _caller;
    // The parsed request, an object by the time a handler reads it.
    Json _body;
};

} // namespace

HttpReply handleFunction(BackendContext &context, const std::string &name, const std::string &authorization,
                         const std::string &body)
{
    // A fresh object for each call, so no caller or body carries over into the next.
    return Functions(context, authorization).run(name, body);
}

} // namespace backend
