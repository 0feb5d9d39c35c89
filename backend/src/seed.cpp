#include "seed.h"

#include "auth_service.h"
#include "crypto.h"
#include "summaries.h"
#include "time_util.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace backend {

namespace {

// SplitMix64: the same sequence on every machine and standard library.
class DemoRandom {
public:
    explicit DemoRandom(std::uint64_t seed) : _state(seed) {}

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
        return static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(bound));
    }
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
    bool chance(double probability) { return unit() < probability; }

    std::string uuid()
    {
        static constexpr char kHex[] = "0123456789abcdef";
        std::string out;
        std::uint64_t a = next();
        std::uint64_t b = next();
        for (int i = 0; i < 32; ++i) {
            std::uint64_t &source = i < 16 ? a : b;
            int nibble = static_cast<int>(source & 15);
            source >>= 4;
            if (i == 12) {
                nibble = 4;
            } else if (i == 16) {
                nibble = 8 + (nibble & 3);
            }
            if (i == 8 || i == 12 || i == 16 || i == 20) {
                out += '-';
            }
            out += kHex[nibble];
        }
        return out;
    }

private:
    std::uint64_t _state;
};

struct Phrase {
    const char *category;
    bool positive;
    const char *text;
};

// Short guest remarks per category and tone, in several languages.
const std::vector<Phrase> &phrases()
{
    static const std::vector<Phrase> list = {
        {"food", true, "The pasta was perfectly al dente and full of flavour."},
        {"food", true, "Das Schnitzel war knusprig und frisch."},
        {"food", true, "Les desserts étaient délicieux."},
        {"food", true, "La pizza estaba riquísima."},
        {"food", false, "My soup arrived cold and the bread was stale."},
        {"food", false, "Das Essen war leider versalzen."},
        {"food", false, "Le plat était tiède et sans goût."},
        {"food", false, "La carne era troppo cotta."},
        {"drinks", true, "Great cocktails, the bartender knows his craft."},
        {"drinks", true, "Sehr gute Weinauswahl."},
        {"drinks", true, "Il caffè era ottimo."},
        {"drinks", false, "The beer was flat and warm."},
        {"drinks", false, "Die Getränke kamen erst nach zwanzig Minuten."},
        {"drinks", false, "Le vin était bouchonné."},
        {"service", true, "Our waiter was friendly and attentive."},
        {"service", true, "Die Bedienung war super freundlich."},
        {"service", true, "El servicio fue rápido y amable."},
        {"service", false, "We waited forty minutes for our main course."},
        {"service", false, "Slow service, we had to ask twice for the bill."},
        {"service", false, "Die Kellnerin war unfreundlich und langsam."},
        {"service", false, "Le service était très lent."},
        {"service", false, "Abbiamo aspettato troppo per il conto."},
        {"atmosphere", true, "Lovely cosy atmosphere and nice music."},
        {"atmosphere", true, "Sehr gemütlich, schöne Terrasse."},
        {"atmosphere", true, "Ambiance chaleureuse."},
        {"atmosphere", false, "Far too loud, we could not talk."},
        {"atmosphere", false, "Es war laut und zugig am Fenster."},
        {"value", true, "Fair prices for the quality."},
        {"value", true, "Preis-Leistung stimmt absolut."},
        {"value", false, "Way too expensive for such small portions."},
        {"value", false, "Demasiado caro para lo que es."},
        {"value", false, "Zu teuer für die kleinen Portionen."},
    };
    return list;
}

const std::array<const char *, 5> kCategoryIds = {"food", "drinks", "service", "atmosphere", "value"};

std::int64_t pickRating(DemoRandom &random)
{
    // Mostly happy guests, with a tail of complaints.
    static constexpr std::array<int, 20> kRatings = {5, 5, 5, 5, 5, 5, 5, 4, 4, 4, 4, 4, 3, 3, 3, 2, 2, 1, 1, 4};
    return kRatings[static_cast<std::size_t>(random.below(static_cast<std::int64_t>(kRatings.size())))];
}

void insertFeedback(BackendContext &context, DemoRandom &random, const std::string &restaurantId,
                    const std::vector<std::string> &tables, std::int64_t createdAt)
{
    const std::int64_t rating = pickRating(random);
    const bool happy = rating >= 4;
    Json tags = Json::array();
    Json negativeTags = Json::array();
    std::vector<const Phrase *> used;
    const int topics = static_cast<int>(random.below(3)); // 0, 1 or 2 remarks
    for (int i = 0; i < topics; ++i) {
        const bool positive = rating == 3 ? random.chance(0.5) : (happy ? random.chance(0.85) : random.chance(0.15));
        std::vector<const Phrase *> candidates;
        for (const Phrase &phrase : phrases()) {
            if (phrase.positive == positive) {
                bool taken = false;
                for (const Phrase *u : used) {
                    taken = taken || std::string(u->category) == phrase.category;
                }
                if (!taken) {
                    candidates.push_back(&phrase);
                }
            }
        }
        if (!candidates.empty()) {
            used.push_back(
                candidates[static_cast<std::size_t>(random.below(static_cast<std::int64_t>(candidates.size())))]);
        }
    }
    std::string comment;
    for (const Phrase *phrase : used) {
        if (!comment.empty()) {
            comment += ' ';
        }
        comment += phrase->text;
    }
    // Guests tick categories now and then, more often than they write.
    for (const char *category : kCategoryIds) {
        if (random.chance(0.12)) {
            (happy ? tags : negativeTags).push_back(category);
        }
    }
    Json analysis = nullptr;
    if (!comment.empty() && random.chance(0.9)) {
        Json categories = Json::object();
        for (const char *category : kCategoryIds) {
            const Phrase *mention = nullptr;
            for (const Phrase *phrase : used) {
                if (std::string(phrase->category) == category) {
                    mention = phrase;
                }
            }
            Json entry;
            entry["mentioned"] = mention != nullptr;
            if (mention) {
                const bool mixed = random.chance(0.1);
                entry["polarity"] = mixed ? "mixed" : (mention->positive ? "positive" : "negative");
                entry["confidence"] = static_cast<double>(55 + random.below(45)) / 100.0;
                entry["evidence"] = mention->text;
            } else {
                entry["polarity"] = "none";
                entry["confidence"] = 0.0;
            }
            categories[category] = entry;
        }
        analysis =
            Json{{"summary", used.size() == 1 ? std::string(used[0]->text) : "The guest commented on several aspects."},
                 {"categories", categories}};
    }
    const bool withTable = !tables.empty() && random.chance(0.8);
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
    const std::filesystem::path folder =
        std::filesystem::path(context.settings.storageDir) / "quenlar_public" / "downloads";
    std::filesystem::create_directories(folder);
    const std::string download =
        context.baseUrl + "/storage/v1/object/public/quenlar_public/downloads/Quenlar-1.3.0-setup.exe";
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

void seedDemo(BackendContext &context)
{
    Database &db = *context.db;
    DemoRandom random(0x51E4D0C0FFEEULL);
    const std::int64_t now = context.nowMicros();
    Transaction transaction(db);

    const std::string ownerId =
        createUser(context, context.settings.demoEmail, context.settings.demoPassword,
                   Json{{"name", "Demo Owner"}, {"language", "en-US"}, {"newsletter_consent", false}}, true);
    // The demo owner keeps a stable id so that links and bookmarks survive a re-seed.
    const std::string stableOwnerId = random.uuid();
    db.run("UPDATE users SET id = ? WHERE id = ?", {stableOwnerId, ownerId});

    struct DemoRestaurant {
        const char *name;
        int tables;
        int feedbacks;
    };
    const DemoRestaurant restaurants[] = {{"Trattoria Lumen", 8, 220}, {"Harbor Bistro", 5, 130}};
    std::vector<std::string> restaurantIds;
    std::int64_t step = 0;
    for (const DemoRestaurant &demo : restaurants) {
        const std::string restaurantId = random.uuid();
        const std::int64_t createdAt = now - 120 * kMicrosPerDay + step++ * kMicrosPerSecond;
        db.run("INSERT INTO restaurants (id, owner_id, name, created_at, updated_at) VALUES (?, ?, ?, ?, ?)",
               {restaurantId, stableOwnerId, std::string(demo.name), createdAt, createdAt});
        restaurantIds.push_back(restaurantId);
        std::vector<std::string> tables;
        for (int t = 1; t <= demo.tables; ++t) {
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
            insertFeedback(context, random, restaurantId, tables, now - age);
        }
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

    db.run("INSERT INTO user_settings (user_id, language, newsletter_subscribed, email_weekly_summary, "
           "email_critical_alerts, "
           "weekly_summary_weekday, weekly_summary_time_minutes, timezone, critical_rating_threshold, "
           "selected_restaurant_id, "
           "updated_at) VALUES (?, 'en-US', 0, 1, 1, 'monday', 540, 'Etc/UTC', 2, ?, ?)",
           {stableOwnerId, restaurantIds[0], now});

    // Eight finished weeks and the week in progress, per restaurant.
    const SummaryWindow current = currentSummaryWeek(now, "monday", 540);
    for (const std::string &restaurantId : restaurantIds) {
        SummaryWindow week = current;
        for (int w = 0; w < 8; ++w) {
            week = previousSummaryWeek(week);
            writeSummary(db, restaurantId, "weekly", week, week.end + 6 * 3600 * kMicrosPerSecond + w, random.uuid());
        }
        SummaryWindow upToNow = current;
        upToNow.end = now + 1;
        writeSummary(db, restaurantId, "current_weekly", upToNow, now, random.uuid());
    }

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
    struct Version {
        const char *version;
        std::int64_t build;
        bool isPublic;
        std::int64_t daysAgo;
    };
    for (const Version &v :
         {Version{"1.2.0", 5, true, 60}, Version{"1.3.0", 7, true, 10}, Version{"1.4.0", 9, false, 1}}) {
        db.run("INSERT INTO app_versions (id, platform, version, build_number, is_public, released_at, created_at) "
               "VALUES (?, 'windows', ?, ?, ?, ?, ?)",
               {random.uuid(), std::string(v.version), v.build, std::int64_t{v.isPublic ? 1 : 0},
                now - v.daysAgo * kMicrosPerDay, now - v.daysAgo * kMicrosPerDay});
    }
    transaction.commit();
    writeAppcast(context);
}

void renewDemoOwnerPassword(BackendContext &context)
{
    context.db->run("UPDATE users SET encrypted_password = ?, updated_at = ? WHERE email = ?",
                    {crypto::hashPassword(context.settings.demoPassword, context.settings.passwordIterations),
                     context.nowMicros(), context.settings.demoEmail});
}

} // namespace backend
