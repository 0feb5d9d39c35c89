/*
 * Fills a database with demo or benchmark data that looks alike on each run. seedDemo() and
 * seedBench() each create an owner, restaurants, tables and feedback in one transaction, and hand
 * one DemoRandom with a fixed seed by reference to insertFeedback(). Every draw moves that shared
 * state, so adding, removing or reordering a draw changes the ids and texts that follow. Times are
 * counted back from the current moment and so differ between runs. Rows are written with plain
 * SQL, so values have to be in stored form already. seedDemo() also writes an update feed to the
 * storage folder, after its commit.
 */
#include "seed.h"

#include "auth_service.h"
#include "crypto.h"
#include "summaries.h"
#include "time_util.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

namespace {

// SplitMix64: the same sequence on every machine and standard library.
class DemoRandom {
public:
    // The seed fixes the whole sequence; what a caller gets then depends only on how many draws
    // came before.
    explicit DemoRandom(std::uint64_t seed) : _state(seed) {}

    // The state moves on by a fixed step and the result is mixed from a copy, so a call costs
    // exactly one step. The arithmetic relies on unsigned numbers wrapping modulo 2^64.
    std::uint64_t next()
    {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 <= value < bound
    std::int64_t below(std::int64_t bound)
    {
        // The bound must be above 0, as 0 would divide by zero; callers that pick from a list have
        // to make sure it is not empty. A draw of 23 with a bound of 20 gives 3.
        return static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(bound));
    }
    // Keeps the upper 53 bits, as many as a double holds exactly, and divides by 2^53, so the
    // result can be 0 but stays below 1.
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
    // Costs one draw whatever the probability. As unit() stays below 1, a probability of 1 is
    // always met and one of 0 never is.
    bool chance(double probability) { return unit() < probability; }

    std::string uuid()
    {
        static constexpr char kHex[] = "0123456789abcdef";
        std::string out;
        // Two draws give the 32 hex digits, the first one digits 0 to 15 and the second the rest,
        // taken four bits at a time from the low end.
        std::uint64_t a = next();
        std::uint64_t b = next();
        for (int i = 0; i < 32; ++i) {
            std::uint64_t &source = i < 16 ? a : b;
            int nibble = static_cast<int>(source & 15);
            source >>= 4;
            // Digit 12 is the version, 4 for a random uuid, and digit 16 the variant, which must
            // be 8, 9, a or b: a nibble of 6 becomes 8 + (6 & 3) = 10, written as a.
            if (i == 12) {
                nibble = 4;
            } else if (i == 16) {
                nibble = 8 + (nibble & 3);
            }
            // The hyphen goes in before the digit, which gives groups of 8, 4, 4, 4 and 12.
            if (i == 8 || i == 12 || i == 16 || i == 20) {
                out += '-';
            }
            out += kHex[nibble];
        }
        return out;
    }

private:
    // All there is to the generator. A copy would repeat the same draws and so the same ids, which
    // is why it is passed by reference.
    std::uint64_t _state;
};

// A mixed remark holds praise and complaint at once; insertFeedback() therefore ticks no tag for
// it, positive or negative.
enum class Tone {
    positive,
    negative,
    mixed
};

// The category has to be spelled like an entry of kCategoryIds, since tags and analysis look a
// remark up by that text; with another spelling it would appear in the comment alone.
struct Phrase {
    const char *category;
    Tone tone;
    const char *text;
};

// Short guest remarks per category and tone, in the languages the demo restaurants' guests write.
const std::vector<Phrase> &phrases()
{
    using enum Tone;
    // Each tone needs phrases in at least two categories, because a second remark avoids the
    // category of the first and the pick must find a candidate. Feedback keeps pointers to these
    // entries, so the list must not change once built. Its order takes part in the random choice,
    // so moving a line changes the demo texts.
    static const std::vector<Phrase> list = {
        {"food", positive, "The pasta was perfectly al dente and full of flavour."},
        {"food", positive, "Das Schnitzel war knusprig und frisch."},
        {"food", positive, "Les desserts étaient délicieux."},
        {"food", positive, "La pizza estaba riquísima."},
        {"food", positive, "Il risotto ai funghi era squisito."},
        {"food", positive, "Fresh fish, beautifully cooked."},
        {"food", positive, "Die Muscheln waren hervorragend."},
        {"food", negative, "My soup arrived cold and the bread was stale."},
        {"food", negative, "Das Essen war leider versalzen."},
        {"food", negative, "Le plat était tiède et sans goût."},
        {"food", negative, "La carne era troppo cotta."},
        {"food", negative, "The risotto was bland and lukewarm."},
        {"food", negative, "Die Pasta kam kalt an den Tisch."},
        {"food", negative, "El pescado estaba seco y frío."},
        {"food", mixed, "Tasty pizza, but the crust was a little burnt."},
        {"food", mixed, "Gute Pasta, aber die Pommes waren kalt."},
        {"drinks", positive, "Great cocktails, the bartender knows his craft."},
        {"drinks", positive, "Sehr gute Weinauswahl."},
        {"drinks", positive, "Il caffè era ottimo."},
        {"drinks", positive, "Excellent house wine."},
        {"drinks", positive, "La limonada casera estaba buenísima."},
        {"drinks", negative, "The beer was flat and warm."},
        {"drinks", negative, "Die Getränke kamen erst nach zwanzig Minuten."},
        {"drinks", negative, "Le vin était bouchonné."},
        {"drinks", negative, "We waited ages for our drinks."},
        {"drinks", negative, "Il vino sapeva di tappo."},
        {"drinks", negative, "Das Bier war warm."},
        {"drinks", mixed, "Nice wine list, though the white wine came warm."},
        {"service", positive, "Our waiter was friendly and attentive."},
        {"service", positive, "Die Bedienung war super freundlich."},
        {"service", positive, "El servicio fue rápido y amable."},
        {"service", positive, "Il cameriere era gentilissimo."},
        {"service", positive, "Le personnel était aux petits soins."},
        {"service", negative, "We waited forty minutes for our main course."},
        {"service", negative, "Slow service, we had to ask twice for the bill."},
        {"service", negative, "Die Kellnerin war unfreundlich und langsam."},
        {"service", negative, "Le service était très lent."},
        {"service", negative, "Abbiamo aspettato troppo per il conto."},
        {"service", negative, "Wir mussten ewig auf die Rechnung warten."},
        {"service", negative, "Esperamos media hora para pagar la cuenta."},
        {"service", negative, "The waiter forgot part of our order."},
        {"service", mixed, "Friendly staff, but the bill took ages."},
        {"atmosphere", positive, "Lovely cosy atmosphere and nice music."},
        {"atmosphere", positive, "Sehr gemütlich, schöne Terrasse."},
        {"atmosphere", positive, "Ambiance chaleureuse."},
        {"atmosphere", positive, "Beautiful view of the harbour."},
        {"atmosphere", positive, "Locale accogliente e curato."},
        {"atmosphere", negative, "Far too loud, we could not talk."},
        {"atmosphere", negative, "Es war laut und zugig am Fenster."},
        {"atmosphere", negative, "Trop bruyant, on ne s'entendait pas."},
        {"atmosphere", negative, "Faceva freddo vicino alla porta."},
        {"atmosphere", negative, "Cramped tables, no room to move."},
        {"atmosphere", mixed, "Nice terrace, but very noisy at the weekend."},
        {"value", positive, "Fair prices for the quality."},
        {"value", positive, "Preis-Leistung stimmt absolut."},
        {"value", positive, "Buena relación calidad-precio."},
        {"value", positive, "Prezzi onesti per la zona."},
        {"value", negative, "Way too expensive for such small portions."},
        {"value", negative, "Demasiado caro para lo que es."},
        {"value", negative, "Zu teuer für die kleinen Portionen."},
        {"value", negative, "Prezzi troppo alti per porzioni così piccole."},
        {"value", negative, "Un peu cher pour des portions si petites."},
        {"value", mixed, "Worth it, though a bit pricey."},
    };
    return list;
}

// The order here is the order of tags in a row and of categories in the analysis, and also the
// order in which their random draws are made.
const std::array<const char *, 5> kCategoryIds = {"food", "drinks", "service", "atmosphere", "value"};

std::int64_t pickRating(DemoRandom &random)
{
    // Mostly happy guests, with a tail of complaints.
    static constexpr std::array<int, 20> kRatings = {5, 5, 5, 5, 5, 5, 5, 4, 4, 4, 4, 4, 3, 3, 3, 2, 2, 1, 1, 4};
    // A uniform pick from twenty entries makes their counts the weights: 5 comes up in 35 percent
    // of cases, 4 in 30, 3 in 15, and 2 and 1 in 10 each. The last entry counts towards the 4s.
    return kRatings[static_cast<std::size_t>(random.below(static_cast<std::int64_t>(kRatings.size())))];
}

// The tone of a guest's remark that goes with the rating: a delighted guest only praises, a guest who rated 4 may add
// a small complaint after praise, a guest who rated 3 says either, and an unhappy guest complains (perhaps after a
// complaint, with one good word).
Tone pickTone(DemoRandom &random, std::int64_t rating, int remark)
{
    // Drawn before the rating is looked at, so a call costs one draw even where the result does
    // not depend on it, as for a rating of 5.
    const double roll = random.unit();
    switch (rating) {
    case 5:
        return Tone::positive;
    case 4:
        // The first remark is index 0 and always praises. For the second, a roll of 0.6 praises,
        // 0.8 is mixed and 0.9 complains, so 70, 15 and 15 percent.
        return remark == 0 || roll < 0.7 ? Tone::positive : (roll < 0.85 ? Tone::mixed : Tone::negative);
    case 3:
        // Shares of 35 percent praise, 35 percent complaint and 30 percent mixed, for the first
        // and the second remark alike.
        return roll < 0.35 ? Tone::positive : (roll < 0.7 ? Tone::negative : Tone::mixed);
    default:
        // Covers ratings 1 and 2. The first remark always complains; the second praises in one
        // case out of five.
        return remark == 0 || roll < 0.8 ? Tone::negative : Tone::positive;
    }
}

const char *polarityName(Tone tone)
{
    // These words go into the analysis JSON; insertFeedback() adds "none" itself for a category
    // the guest did not mention.
    return tone == Tone::positive ? "positive" : (tone == Tone::negative ? "negative" : "mixed");
}

// The analysis's summary of what the guest said: "Praises the food; criticises the service."
std::string analysisSummary(const std::vector<const Phrase *> &said)
{
    // Needs at least one remark, as the first character is changed below; insertFeedback() calls
    // it only when there is one.
    std::string summary;
    for (const Phrase *phrase : said) {
        // The category id would read badly in a sentence, so "value" is written out, as in
        // "praises the value for money".
        const std::string category = std::string(phrase->category) == "value" ? "value for money" : phrase->category;
        const char *verb = phrase->tone == Tone::positive   ? "praises the "
                           : phrase->tone == Tone::negative ? "criticises the "
                                                            : "has mixed views on the ";
        summary += (summary.empty() ? "" : "; ") + std::string(verb) + category;
    }
    // Turns the first letter into a capital by its ASCII distance, p to P. That works because each
    // of the verbs starts with a small ASCII letter.
    summary[0] = static_cast<char>(summary[0] - 'a' + 'A');
    return summary + ".";
}

// One guest's feedback that tells one story: the rating, what the guest wrote, the categories ticked and the
// analysis agree. A guest who writes ticks now and then what the comment speaks of, the way it does; one who writes
// nothing ticks a category now and then the way the rating goes.
void insertFeedback(BackendContext &context, DemoRandom &random, const std::string &restaurantId,
                    const std::vector<std::string> &tables, std::int64_t createdAt)
{
    // The rating is drawn first because the tone of the remarks and the tags follow from it.
    const std::int64_t rating = pickRating(random);
    // Points into the static phrase list and holds at most one remark per category, which lets the
    // lookups below stop at the first match.
    std::vector<const Phrase *> said;
    const int remarks = static_cast<int>(random.below(3)); // 0, 1 or 2 remarks
    std::vector<const Phrase *> candidates;
    for (int i = 0; i < remarks; ++i) {
        // The position is passed on because the first remark has to fit the rating, while a second
        // may depart from it.
        const Tone tone = pickTone(random, rating, i);
        candidates.clear();
        for (const Phrase &phrase : phrases()) {
            // A category already spoken of is left out, so one comment cannot praise and criticise
            // the service in two separate sentences.
            const bool taken = std::any_of(said.begin(), said.end(), [&](const Phrase *p) {
                return std::string_view(p->category) == phrase.category;
            });
            if (phrase.tone == tone && !taken) {
                candidates.push_back(&phrase);
            }
        }
        // Relies on the phrase list having a match for every tone outside the first remark's
        // category; with no candidates the bound would be 0.
        said.push_back(
            candidates[static_cast<std::size_t>(random.below(static_cast<std::int64_t>(candidates.size())))]);
    }
    // Remarks are joined by a space, possibly in two languages. With no remark the text stays
    // empty and is stored as NULL further down.
    std::string comment;
    for (const Phrase *phrase : said) {
        comment += (comment.empty() ? "" : " ") + std::string(phrase->text);
    }
    // Both start as empty arrays, so a row without ticks stores the text [] and not NULL.
    Json tags = Json::array();
    Json negativeTags = Json::array();
    for (const char *category : kCategoryIds) {
        const auto remark = std::find_if(said.begin(), said.end(),
                                         [&](const Phrase *p) { return std::string_view(p->category) == category; });
        if (remark != said.end()) {
            // A mixed remark is skipped before the draw, so it costs none; a clear one is ticked
            // in half of the cases. A silent guest who rated 3 ticks nothing either, as that
            // rating leans neither way.
            if ((*remark)->tone != Tone::mixed && random.chance(0.5)) {
                ((*remark)->tone == Tone::positive ? tags : negativeTags).push_back(category);
            }
        } else if (said.empty() && rating != 3 && random.chance(0.15)) {
            (rating >= 4 ? tags : negativeTags).push_back(category);
        }
    }
    // Stays null for a guest who wrote nothing and for about one comment in ten, so the demo also
    // shows comments without an analysis.
    Json analysis = nullptr;
    if (!said.empty() && random.chance(0.9)) {
        Json categories = Json::object();
        // All five categories get an entry, mentioned or not, so a reader of the analysis need not
        // handle missing keys.
        for (const char *category : kCategoryIds) {
            const auto remark = std::find_if(
                said.begin(), said.end(), [&](const Phrase *p) { return std::string_view(p->category) == category; });
            Json entry;
            entry["mentioned"] = remark != said.end();
            if (remark != said.end()) {
                entry["polarity"] = polarityName((*remark)->tone);
                // below(29) yields 0 to 28, so the confidence runs from 0.70 to 0.98 in steps of
                // 0.01.
                entry["confidence"] = static_cast<double>(70 + random.below(29)) / 100.0;
                // The evidence is the phrase itself, so it can be found word for word in the
                // comment.
                entry["evidence"] = (*remark)->text;
            } else {
                entry["polarity"] = "none";
                entry["confidence"] = 0.0;
            }
            categories[category] = entry;
        }
        analysis = Json{{"summary", analysisSummary(said)}, {"categories", categories}};
    }
    // The test for an empty list comes first and keeps below() from getting a bound of 0 in the
    // insert. About one feedback in five names no table.
    const bool withTable = !tables.empty() && random.chance(0.8);
    // The values follow the order of the columns in the statement. The draws inside the braces run
    // from left to right, as C++ guarantees for a braced list, so the sequence does not depend on
    // the compiler. The ip_hash is made from a random uuid, cut to 32 hex digits, and stands for
    // no real address.
    context.db->run(
        "INSERT INTO feedbacks (id, restaurant_id, table_id, rating, comment, ip_hash, tags, negative_tags, "
        "ai_analysis, "
        "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {random.uuid(), restaurantId,
         withTable ? SqlValue(tables[static_cast<std::size_t>(random.below(static_cast<std::int64_t>(tables.size())))])
                   : SqlValue(nullptr),
         rating, comment.empty() ? SqlValue(nullptr) : SqlValue(comment),
         crypto::sha256Hex(random.uuid()).substr(0, 32), tags.dump(), negativeTags.dump(),
         analysis.is_null() ? SqlValue(nullptr) : SqlValue(analysis.dump()), createdAt});
}

void writeAppcast(BackendContext &context)
{
    // The folders below storageDir repeat the end of the public URLs written into the feed, so a
    // change to one has to be made to the other.
    const std::filesystem::path folder =
        std::filesystem::path(context.settings.storageDir) / "quenlar_public" / "downloads";
    // Does nothing if the folders are there already, and throws if they cannot be created.
    std::filesystem::create_directories(folder);
    // Version 1.3.0 with build 7 is also the newest public row that seedDemo() puts into
    // app_versions; the feed and that row have to be changed together.
    const std::string download =
        context.baseUrl + "/storage/v1/object/public/quenlar_public/downloads/Quenlar-1.3.0-setup.exe";
    // An existing feed is replaced as a whole, so seeding again leaves no remains of a longer one.
    std::ofstream out(folder / "appcast-windows.xml", std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">\n"
           "  <channel>\n"
           "    <title>Quenlar for Windows</title>\n"
           "    <link>"
        << context.baseUrl
        << "/storage/v1/object/public/quenlar_public/downloads/appcast-windows.xml</link>\n"
           "    <item>\n"
           "      <title>Version 1.3.0</title>\n"
           "      <pubDate>Mon, 03 Feb 2025 12:00:00 +0000</pubDate>\n"
           "      <sparkle:version>1.3.0.7</sparkle:version>\n"
           "      <sparkle:shortVersionString>1.3.0</sparkle:shortVersionString>\n"
           "      <sparkle:minimumSystemVersion>10.0.17763</sparkle:minimumSystemVersion>\n"
           "      <enclosure url=\""
        << download
        << "\" sparkle:os=\"windows-x64\" length=\"0\" type=\"application/octet-stream\"/>\n"
           "    </item>\n"
           "  </channel>\n"
           "</rss>\n";
}

} // namespace

// Meant for a database without these rows: the ids repeat from run to run, so a second run would
// meet its own primary keys. The steps follow the foreign keys: owner, restaurants, their tables,
// feedback, then the rows that name a restaurant.
void seedDemo(BackendContext &context)
{
    Database &db = *context.db;
    DemoRandom random(0x51E4D0C0FFEEULL);
    const std::int64_t now = context.nowMicros();
    // Everything up to commit() belongs to one transaction, including what createUser() and
    // insertFeedback() write through the same database. It also spares a separate commit for each
    // of the several hundred rows.
    Transaction transaction(db);

    const std::string ownerId =
        createUser(context, context.settings.demoEmail, context.settings.demoPassword,
                   Json{{"name", "Demo Owner"}, {"language", "en-US"}, {"newsletter_consent", false}}, true);
    // The demo owner keeps a stable id so that links and bookmarks survive a re-seed.
    const std::string stableOwnerId = random.uuid();
    // Done before any row below names the owner, because the references to users(id) have no ON
    // UPDATE action and would not follow the new id.
    db.run("UPDATE users SET id = ? WHERE id = ?", {stableOwnerId, ownerId});

    struct DemoRestaurant {
        const char *name;
        int tables;
        int feedbacks;
    };
    // Table and feedback counts per restaurant. The first one is also the restaurant that gets the
    // QR design and is selected in the owner's settings.
    const DemoRestaurant restaurants[] = {{"Trattoria Lumen", 8, 220}, {"Harbor Bistro", 5, 130}};
    std::vector<std::string> restaurantIds;
    std::int64_t step = 0;
    for (const DemoRestaurant &demo : restaurants) {
        const std::string restaurantId = random.uuid();
        // 120 days back, so a restaurant is older than its oldest feedback, which is under 90
        // days. The second restaurant is one second younger than the first, which makes their
        // order by created_at definite.
        const std::int64_t createdAt = now - 120 * kMicrosPerDay + step++ * kMicrosPerSecond;
        db.run("INSERT INTO restaurants (id, owner_id, name, created_at, updated_at) VALUES (?, ?, ?, ?, ?)",
               {restaurantId, stableOwnerId, std::string(demo.name), createdAt, createdAt});
        restaurantIds.push_back(restaurantId);
        std::vector<std::string> tables;
        for (int t = 1; t <= demo.tables; ++t) {
            // Drawn ahead of the insert because the id is needed again for the feedback; the token
            // in the insert is a separate draw. Table 3 is dated three seconds after its
            // restaurant, so the tables sort in the order of their labels.
            const std::string tableId = random.uuid();
            db.run(
                "INSERT INTO restaurant_tables (id, restaurant_id, label, qr_code_token, created_at) VALUES (?, ?, ?, "
                "?, ?)",
                {tableId, restaurantId, "Table " + std::to_string(t), random.uuid(), createdAt + t * kMicrosPerSecond});
            tables.push_back(tableId);
        }
        for (int f = 0; f < demo.feedbacks; ++f) {
            // Spread over the last 90 days, with microseconds like the hosted database writes them.
            const std::int64_t age = random.below(90 * kMicrosPerDay);
            // The age is at least 0 and less than 90 days, so no feedback lies in the future and
            // one may fall exactly on now.
            insertFeedback(context, random, restaurantId, tables, now - age);
        }
        // The feed opens on the newest feedback: the newest one that has a comment and its analysis takes its time.
        const auto newest =
            db.query("SELECT id, created_at FROM feedbacks WHERE restaurant_id = ? ORDER BY created_at DESC LIMIT 1",
                     {restaurantId});
        // Both conditions are needed, since about a tenth of the comments have no analysis and a
        // third of the guests write nothing.
        const auto spoken = db.query("SELECT id, created_at FROM feedbacks WHERE restaurant_id = ? AND comment IS NOT "
                                     "NULL AND ai_analysis IS NOT NULL ORDER BY created_at DESC LIMIT 1",
                                     {restaurantId});
        // Skipped when the newest feedback qualifies already. Otherwise the two rows exchange
        // times; both were read beforehand, so the second update still has the value that the
        // first one replaced.
        if (!newest.empty() && !spoken.empty() && newest[0][0] != spoken[0][0]) {
            db.run("UPDATE feedbacks SET created_at = ? WHERE id = ?", {spoken[0][1], newest[0][0]});
            db.run("UPDATE feedbacks SET created_at = ? WHERE id = ?", {newest[0][1], spoken[0][0]});
        }
        // One hour after the restaurant was created. The filters below become a JSON object
        // because each inner pair starts with a string; an entry of another shape would turn the
        // whole list into an array.
        const std::int64_t presetAt = createdAt + 3600 * kMicrosPerSecond;
        db.run(
            "INSERT INTO restaurant_feedback_filter_presets (id, restaurant_id, name, filters, created_at, updated_at) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {random.uuid(), restaurantId, std::string("Service complaints"),
             Json{{"period", "last30Days"},
                  {"rating", "all"},
                  {"tableId", nullptr},
                  {"category", "service"},
                  {"polarity", "issueEvidence"}}
                 .dump(),
             presetAt, presetAt});
    }
    // Only the first restaurant gets a saved design, so the demo shows one with a design and one
    // without. It comes after the loop because it needs that restaurant's id.
    db.run("INSERT INTO restaurant_qr_designs (id, restaurant_id, name, design, is_default, created_at, updated_at) "
           "VALUES (?, ?, ?, ?, 1, ?, ?)",
           {random.uuid(), restaurantIds[0], std::string("House style"),
            Json{{"templateId", "custom"},
                 {"name", "House style"},
                 {"frameWidthMm", 80},
                 {"frameHeightMm", 110},
                 {"qrSizeMm", 58},
                 {"cardPaddingMm", 8},
                 {"cardBackgroundColor", 4294967295u},
                 {"showBorder", true},
                 {"borderColor", 4279308561u},
                 {"borderRadiusMm", 3}}
                .dump(),
            now - 30 * kMicrosPerDay, now - 30 * kMicrosPerDay});

    // Every column is listed because the SQL has no defaults for this table. The weekday and time
    // are the same as those given to currentSummaryWeek() below, so the demo summaries match the
    // owner's schedule.
    db.run("INSERT INTO user_settings (user_id, language, newsletter_subscribed, email_weekly_summary, "
           "email_critical_alerts, "
           "weekly_summary_weekday, weekly_summary_time_minutes, timezone, critical_rating_threshold, "
           "selected_restaurant_id, "
           "updated_at) VALUES (?, 'en-US', 0, 1, 1, 'monday', 540, 'Etc/UTC', 2, ?, ?)",
           {stableOwnerId, restaurantIds[0], now});

    // Eight finished weeks and the week in progress, per restaurant.
    const SummaryWindow current = currentSummaryWeek(now, "monday", 540);
    for (const std::string &restaurantId : restaurantIds) {
        // Starts again from the current week for each restaurant; without the fresh copy the
        // second one would go on from where the first one ended.
        SummaryWindow week = current;
        for (int w = 0; w < 8; ++w) {
            // Steps back before writing, so the first summary is for the last finished week and
            // the eighth for the one that lies eight weeks back.
            week = previousSummaryWeek(week);
            // The time passed is six hours after the end of the week, plus w microseconds.
            writeSummary(db, restaurantId, "weekly", week, week.end + 6 * 3600 * kMicrosPerSecond + w, random.uuid());
        }
        SummaryWindow upToNow = current;
        // The copy keeps the start of the week and ends one microsecond past now, so a feedback
        // dated exactly now lies before the end.
        upToNow.end = now + 1;
        writeSummary(db, restaurantId, "current_weekly", upToNow, now, random.uuid());
    }

    // Each row holds the key, the English address and the German one. The other language columns
    // are not named in the insert and stay NULL.
    static const char *kLinks[][3] = {
        {"privacy", "https://quenlar.com/en/privacy", "https://quenlar.com/de/datenschutz"},
        {"terms", "https://quenlar.com/en/terms", "https://quenlar.com/de/agb"},
        {"impressum", "https://quenlar.com/en/imprint", "https://quenlar.com/de/impressum"},
        {"faq", "https://quenlar.com/en/faq", "https://quenlar.com/de/faq"},
        {"contact", "https://quenlar.com/en/contact", "https://quenlar.com/de/kontakt"},
        {"store_windows", "https://quenlar.com/en/download/windows", "https://quenlar.com/de/download/windows"},
    };
    for (const auto &link : kLinks) {
        db.run("INSERT INTO app_urls (id, key, url_en, url_de, is_active, created_at) VALUES (?, ?, ?, ?, 1, ?)",
               {random.uuid(), std::string(link[0]), std::string(link[1]), std::string(link[2]), now});
    }
    // The flag is a bool here and is turned into the integer 1 or 0 in the insert, the form
    // boolean columns are stored in.
    struct Version {
        const char *version;
        std::int64_t build;
        bool isPublic;
        std::int64_t daysAgo;
    };
    // The newest version, 1.4.0, is not public, so code that looks for the latest public one has
    // to pass over it and find 1.3.0.
    for (const Version &v :
         {Version{"1.2.0", 5, true, 60}, Version{"1.3.0", 7, true, 10}, Version{"1.4.0", 9, false, 1}}) {
        db.run("INSERT INTO app_versions (id, platform, version, build_number, is_public, released_at, created_at) "
               "VALUES (?, 'windows', ?, ?, ?, ?, ?)",
               {random.uuid(), std::string(v.version), v.build, std::int64_t{v.isPublic ? 1 : 0},
                now - v.daysAgo * kMicrosPerDay, now - v.daysAgo * kMicrosPerDay});
    }
    // The feed is a file and no part of the transaction, so it is written only once the rows it
    // goes with are committed.
    transaction.commit();
    writeAppcast(context);
}

// Makes one restaurant with as many feedback rows as asked for; a count of 0 or less leaves it
// without any. It uses the same demo email as seedDemo(), so the two are alternatives for a
// database, as users.email is unique.
void seedBench(BackendContext &context, int count)
{
    Database &db = *context.db;
    DemoRandom random(0xBE4C4B17C4E5ULL);
    const std::int64_t now = context.nowMicros();
    Transaction transaction(db);
    const std::string ownerId =
        createUser(context, context.settings.demoEmail, context.settings.demoPassword,
                   Json{{"name", "Bench Owner"}, {"language", "en-US"}, {"newsletter_consent", false}}, true);
    // The first draw here is the restaurant's id. The owner keeps the id that createUser() gave,
    // unlike in seedDemo().
    const std::string restaurantId = random.uuid();
    const std::int64_t createdAt = now - 30 * kMicrosPerDay;
    db.run("INSERT INTO restaurants (id, owner_id, name, created_at, updated_at) VALUES (?, ?, ?, ?, ?)",
           {restaurantId, ownerId, std::string("Bench Kitchen"), createdAt, createdAt});
    std::vector<std::string> tables;
    for (int t = 1; t <= 4; ++t) {
        // The id goes into the list first and is read back with back() for the insert, so the
        // token is the second draw of each round.
        tables.push_back(random.uuid());
        db.run(
            "INSERT INTO restaurant_tables (id, restaurant_id, label, qr_code_token, created_at) VALUES (?, ?, ?, ?, "
            "?)",
            {tables.back(), restaurantId, "Table " + std::to_string(t), random.uuid(), createdAt});
    }
    for (int f = 0; f < count; ++f) {
        // All rows fall within the last six days, well after the restaurant's creation 30 days
        // ago, so the load is packed into a short period.
        insertFeedback(context, random, restaurantId, tables, now - random.below(6 * kMicrosPerDay));
    }
    transaction.commit();
}

void renewDemoOwnerPassword(BackendContext &context)
{
    // Finds the owner by email and changes nothing if there is no such user. Only the hash and
    // updated_at are set, so the id, and with it the restaurants and settings, stay as they are.
    context.db->run("UPDATE users SET encrypted_password = ?, updated_at = ? WHERE email = ?",
                    {crypto::hashPassword(context.settings.demoPassword, context.settings.passwordIterations),
                     context.nowMicros(), context.settings.demoEmail});
}

} // namespace backend
