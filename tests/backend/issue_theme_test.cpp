// The issue theme and the weekly summary that the local backend writes from a period's complaints: what the
// complaints share, in the owner's language.
#include "backend_test_support.h"

namespace {

using namespace backend_tests;

// The comment is used twice by addComplaints, as the guest's text and as the evidence in the
// analysis.
struct Complaint {
    int rating;
    const char *comment;
};

// Stores feedback with a ready-made analysis, asks the server for a theme or a summary, and
// compares the exact wording. Each test starts with one owner, one restaurant and a settings row
// in which no language is set.
class IssueTheme : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        owner = newOwner("owner@example.test");
        restaurant = createRestaurant(owner, "Lumen");
        // setLanguage changes this row with a PATCH, which updates existing rows and creates none,
        // so the row has to be there first.
        ASSERT_EQ(server()
                      .rest("POST", "/rest/v1/user_settings", Json{{"user_id", owner.userId.toStdString()}},
                            owner.accessToken)
                      .status,
                  201);
    }

    // Feedback of this week, each complaining about the category in its comment, as the analysis marks it.
    void addComplaints(const std::string &category, const std::vector<Complaint> &complaints)
    {
        // The rows are stored in one insert with their analysis already filled in, so the outcome
        // depends on these marks and comments and not on an analysis step. The category is the key
        // inside `categories`, which lets one helper serve service, food and atmosphere.
        Json rows = Json::array();
        for (const Complaint &complaint : complaints) {
            Json categories = Json::object();
            categories[category] = Json{
                {"mentioned", true}, {"polarity", "negative"}, {"confidence", 0.9}, {"evidence", complaint.comment}};
            rows.push_back(Json{{"restaurant_id", restaurant.toStdString()},
                                {"rating", complaint.rating},
                                {"comment", complaint.comment},
                                {"ai_analysis", Json{{"summary", "Criticises it."}, {"categories", categories}}}});
        }
        // A failed ASSERT leaves this helper only, and the calling test goes on.
        ASSERT_EQ(server().insertRows("feedbacks", rows).size(), complaints.size());
    }

    void setLanguage(const char *language)
    {
        const BackendResponse reply = server().rest("PATCH", "/rest/v1/user_settings?user_id=eq." + owner.userId,
                                                    Json{{"language", language}}, owner.accessToken);
        ASSERT_LT(reply.status, 300) << reply.body.toStdString();
    }

    // The fingerprint identifies the evidence. Calls that share it, in the same language, may be
    // answered from the cache, so a test that changes the feedback must pass a different one.
    Json theme(const std::string &category, const std::string &fingerprint = "weekly|x|1|1")
    {
        const BackendResponse reply = server().rest("POST", "/functions/v1/dashboard-issue-theme",
                                                    Json{{"restaurantId", restaurant.toStdString()},
                                                         {"period", "weekly"},
                                                         {"category", category},
                                                         {"fingerprint", fingerprint}},
                                                    owner.accessToken);
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        return reply.json();
    }

    BackendSession owner;
    QString restaurant;
};

// A week of service complaints in English and German names what they share, whatever the language it was said in.
const std::vector<Complaint> kServiceWeek = {
    {1, "We waited forty minutes and had to ask twice for the bill."},
    {2, "Wir mussten ewig auf die Rechnung warten."},
    {2, "Die Kellnerin war langsam, wir haben lange gewartet."},
    {3, "Slow service, but the food was fine."},
};

TEST_F(IssueTheme, AWeekOfComplaintsInTwoLanguagesIsNamedByWhatTheyShareInTheOwnersLanguage)
{
    // The ratings 1, 2, 2 and 3 average the 2.0 that the descriptions quote. Waiting or slowness
    // appears in all four comments, and the bill in two, one English and one German, which is why
    // the headline names both with the waits first.
    addComplaints("service", kServiceWeek);
    // The order of the cases matters. The first runs with no language set and gets English; the
    // last returns to English as en-GB and expects the entry that the first one left in the cache.
    // German and French in between must each miss it.
    const struct {
        const char *language; // none: the owner has not chosen one
        const char *headline;
        const char *descriptionStart;
        bool cached; // the theme of the same evidence in the same language is answered from the cache
    } cases[] = {
        {nullptr, "Service: long waits and the bill",
         "Mentioned in 4 of 4 complaints (average rating 2.0). For example: “", false},
        {"de-DE", "Service: lange Wartezeiten und die Rechnung",
         "In 4 von 4 Beschwerden genannt (Durchschnittsbewertung 2,0). Zum Beispiel: „", false},
        {"fr-FR", "Service : longues attentes et l’addition", "Cité dans 4 plaintes sur 4 (note moyenne 2,0).", false},
        {"en-GB", "Service: long waits and the bill", "Mentioned in 4 of 4 complaints", true},
    };
    for (const auto &c : cases) {
        // Skipping the call leaves the settings row as SetUp created it.
        if (c.language) {
            setLanguage(c.language);
        }
        // The same evidence (one fingerprint) in another language is written anew.
        const Json reply = theme("service");
        EXPECT_EQ(reply.value("headline", ""), c.headline) << (c.language ? c.language : "none");
        // Searching backwards from position 0 tests for a prefix: it gives 0 on a match and npos
        // otherwise. The quoted complaint that follows the prefix is left open.
        EXPECT_EQ(reply.value("description", "").rfind(c.descriptionStart, 0), 0u) << reply.value("description", "");
        // The fallback is the opposite of the expected value, so a reply without the field fails
        // in either case.
        EXPECT_EQ(reply.value("cached", !c.cached), c.cached);
    }
}

TEST_F(IssueTheme, FunctionWordsAndTheCategorysNameAreNoThemeAndTooLittleSharedGivesThePlainForm)
{
    // In the first case words such as “could” and “have” recur, and so does the category's name,
    // yet none may become the theme, and the headline just counts the guests. In the last case
    // “wilted” stands in both comments beside the function word “the”, so it is quoted as written,
    // in the German headline too.
    const struct {
        const char *name;
        const char *category;
        std::vector<Complaint> complaints;
        const char *english;
        const char *german;
    } cases[] = {
        {"only function words and the category's names in common",
         "service",
         {{2, "The service could have been much better."},
          {1, "Der Service war nicht gut, aber wirklich nicht."},
          {2, "Servizio che poteva essere migliore, davvero."},
          {2, "The service could not have been worse."}},
         "4 guests raised service issues",
         "Service: Beschwerden von 4 Gästen"},
        {"nothing in common",
         "food",
         {{2, "Cold soup."}, {1, "Das Schnitzel war versalzen."}},
         "2 guests raised food issues",
         "Essen: Beschwerden von 2 Gästen"},
        {"a word outside the known themes that several guests use",
         "atmosphere",
         {{2, "The lighting is harsh and the roses were wilted."}, {3, "Everything on the tables looked wilted."}},
         "Atmosphere: “wilted”",
         "Atmosphäre: „wilted“"},
    };
    for (const auto &c : cases) {
        // Removes the feedback of the previous case, so that its complaints cannot mix with the
        // new ones. On the first pass there is nothing to delete.
        server().serviceRest("DELETE", "/rest/v1/feedbacks?restaurant_id=eq." + restaurant);
        // Set on each pass because the previous one ended in German.
        setLanguage("en-US");
        addComplaints(c.category, c.complaints);
        // The case's name serves as the fingerprint, so a theme cached for an earlier case cannot
        // answer this one. The German request below repeats it and depends on the language to get
        // its own text.
        EXPECT_EQ(theme(c.category, c.name).value("headline", ""), c.english) << c.name;
        setLanguage("de-DE");
        EXPECT_EQ(theme(c.category, c.name).value("headline", ""), c.german) << c.name;
    }
}

TEST_F(IssueTheme, TheWeeklySummaryIsWrittenInTheOwnersLanguageAndNamesTheTheme)
{
    addComplaints("service", kServiceWeek);
    // The language has to be set before the trigger, because the summary is stored as finished
    // text.
    setLanguage("de-DE");
    const BackendResponse trigger = server().rest("POST", "/functions/v1/summary-generate-weekly-trigger",
                                                  Json{{"restaurantId", restaurant.toStdString()}}, owner.accessToken);
    ASSERT_EQ(trigger.status, 200) << trigger.body.toStdString();
    // Read straight after the trigger without waiting, so the summary must be stored by the time
    // the trigger answers.
    const Json rows = server()
                          .rest("GET",
                                "/rest/v1/ai_summaries?select=summary_text,topics,highlights&period_type=eq."
                                "current_weekly&restaurant_id=eq."
                                    + restaurant,
                                nullptr, owner.accessToken)
                          .json();
    // Stops the test unless there is exactly one row, since the checks below index into the first.
    ASSERT_EQ(rows.size(), 1u) << rows.dump();
    // The complaint in brackets has the same wording as the German theme headline for these
    // comments, and the average again comes from the ratings 1, 2, 2 and 3.
    EXPECT_EQ(rows[0].value("summary_text", ""),
              "Feedback in diesem Zeitraum: 4 Gäste, Durchschnittsbewertung 2,0. Am meisten besprochen: Service. "
              "Häufigste Beschwerde: Service (lange Wartezeiten und die Rechnung).");
    EXPECT_EQ(rows[0]["topics"][0].value("label", ""), "Service");
    // The highlight adds the number of complaints to the theme, 4 for the four stored rows.
    EXPECT_EQ(rows[0]["highlights"][0].value("summary", ""),
              "Service: lange Wartezeiten und die Rechnung (4 Beschwerden)");
}

} // namespace
