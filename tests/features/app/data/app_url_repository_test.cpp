/*
 * Checks which web address a page key and locale resolve to, and which addresses may be passed on
 * to the system to open. The table tests put rows into app_urls on a local backend, build an app
 * container over it and run the lookup, expecting either the stored address or the built-in page
 * of the website. They share one backend for the whole suite, so rows and the global container are
 * reset around the tests. The launcher test needs neither and instead swaps in a handler that
 * records what it receives.
 */
#include "features/app/data/app_url_repository.h"

#include "platform/config/build_settings.h"
#include "providers/container.h"
#include "providers/data_providers.h"
#include "support/app/app_container_fixture.h"
#include "support/backend_fixture.h"
#include "support/run_task.h"
#include "utils/app_urls.h"
#include "utils/url_launcher.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <vector>

using test_support::Json;
using test_support::runTask;

namespace {

const QLocale kGerman(QLocale::German, QLocale::Germany);
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kFrench(QLocale::French, QLocale::France);

// Expected addresses are built on the configured website URL, so the cases hold for whatever host
// the build uses. The path must bring its own leading slash.
QString site(const char *path) { return ZBuildSettings::websiteUrl() + QString::fromLatin1(path); }

struct LinkCase {
    const char *name;
    Json row; // null: no row
    QLocale locale;
    QString expected;
};

class LinkTableTest : public ::testing::Test {
protected:
    // Runs once for the suite, so rows and the request log outlive a single test unless they are
    // cleared.
    static void SetUpTestSuite() { backend = new test_support::LocalBackend; }
    static void TearDownTestSuite()
    {
        delete backend;
        backend = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure here leaves SetUp before the reset, and GoogleTest then skips the test
        // body but still runs TearDown.
        ASSERT_TRUE(backend->isRunning()) << backend->errorText().toStdString();
        backend->reset();
        resetAppContainerForTesting();
    }
    void TearDown() override { resetAppContainerForTesting(); }

    // Wraps the row in a one-element array and expects one row back. ASSERT_EQ needs a void
    // function and returns only from this helper, so a failed insert is reported while the calling
    // test carries on.
    static void insert(const Json &row)
    {
        ASSERT_EQ(backend->insertRows(QStringLiteral("app_urls"), Json::array({row})).size(), 1u) << row.dump();
    }

    static test_support::LocalBackend *backend;
};

test_support::LocalBackend *LinkTableTest::backend = nullptr;

} // namespace

TEST_F(LinkTableTest, RowsAndFallbacksGiveTheAddressOfTheLanguage)
{
    // German reads url_de and other locales read url_en, so French gets /en even though the row
    // has url_fr. An empty url_de falls through to url_en, but an unusable one does not: with
    // javascript:alert(1) in url_de and a good url_en, German gets the built-in /de/faq.
    const std::vector<LinkCase> cases = {
        {"GermanColumn",
         {{"key", "faq"}, {"url_de", "https://x.test/de-faq"}, {"url_en", "https://x.test/en-faq"}},
         kGerman,
         QStringLiteral("https://x.test/de-faq")},
        {"EnglishColumn",
         {{"key", "faq"}, {"url_de", "https://x.test/de-faq"}, {"url_en", "https://x.test/en-faq"}},
         kEnglish,
         QStringLiteral("https://x.test/en-faq")},
        {"FrenchReadsEnglish",
         {{"key", "faq"},
          {"url_de", "https://x.test/de"},
          {"url_en", "https://x.test/en"},
          {"url_fr", "https://x.test/fr"}},
         kFrench,
         QStringLiteral("https://x.test/en")},
        {"EmptyGermanReadsEnglish",
         {{"key", "faq"}, {"url_de", ""}, {"url_en", "http://x.test/en"}},
         kGerman,
         QStringLiteral("http://x.test/en")},
        {"BothEmpty", {{"key", "faq"}, {"url_de", ""}, {"url_en", ""}}, kEnglish, site("/en/faq")},
        {"NoRow", nullptr, kGerman, site("/de/faq")},
        {"Inactive",
         {{"key", "faq"}, {"url_en", "https://x.test/en"}, {"is_active", false}},
         kEnglish,
         site("/en/faq")},
        {"FileScheme", {{"key", "faq"}, {"url_en", "file:///C:/Windows/System32/calc.exe"}}, kEnglish, site("/en/faq")},
        {"CustomScheme", {{"key", "faq"}, {"url_en", "ms-settings:privacy"}}, kEnglish, site("/en/faq")},
        {"JavascriptScheme",
         {{"key", "faq"}, {"url_de", "javascript:alert(1)"}, {"url_en", "https://x.test/en"}},
         kGerman,
         site("/de/faq")},
        {"EmptyHost", {{"key", "faq"}, {"url_en", "https:///path"}}, kEnglish, site("/en/faq")},
        {"NotAnAddress", {{"key", "faq"}, {"url_en", "http://exa mple.test/"}}, kEnglish, site("/en/faq")},
    };
    for (const LinkCase &c : cases) {
        // Every case uses the key faq, so a row left from the previous pass would make a duplicate
        // or turn up in NoRow.
        backend->reset();
        if (!c.row.is_null())
            insert(c.row);
        test_support::AppContainer app(*backend);
        auto repository = app.container().read(appUrlRepositoryProvider);
        const QString fallback = fallbackAppURL(QStringLiteral("faq"), c.locale);
        // The same result is expected from the repository, which is handed its fallback, and from
        // getAppURL, which takes only key and locale.
        EXPECT_EQ(runTask(repository->getUrl(QStringLiteral("faq"), c.locale, fallback)), c.expected) << c.name;
        EXPECT_EQ(runTask(getAppURL(QStringLiteral("faq"), c.locale)), c.expected) << c.name;
    }
}

TEST_F(LinkTableTest, TheRequestReadsExactlyTheTwoColumnsOfTheActiveRow)
{
    // The row leaves out is_active and is still found by a request filtering on is_active=eq.true,
    // so the backend has to treat new rows as active.
    insert({{"key", "terms"}, {"url_en", "https://x.test/terms"}});
    test_support::AppContainer app(*backend);
    // Cleared after the container is built, so the count of one below covers only the lookup.
    backend->clearRequestLog();
    EXPECT_EQ(runTask(getAppURL(QStringLiteral("terms"), kEnglish)), QStringLiteral("https://x.test/terms"));
    const Json log = backend->requestLog(QStringLiteral("/rest/v1/app_urls"));
    // Fatal because the next line reads log[0].
    ASSERT_EQ(log.size(), 1u);
    // Decoded first, since commas and spaces in the query may arrive percent-encoded.
    const QString query = QUrl::fromPercentEncoding(QByteArray::fromStdString(log[0]["query"].get<std::string>()));
    EXPECT_TRUE(query.contains(QStringLiteral("select=url_en,url_de"))
                || query.contains(QStringLiteral("select=url_en, url_de")))
        << query.toStdString();
    EXPECT_TRUE(query.contains(QStringLiteral("key=eq.terms"))) << query.toStdString();
    EXPECT_TRUE(query.contains(QStringLiteral("is_active=eq.true"))) << query.toStdString();
}

TEST_F(LinkTableTest, FailuresGiveTheBuiltInPageAndAWarningThatNamesTheKey)
{
    // Two active rows share one key, which makes the lookup ambiguous. The test expects the
    // built-in page and a logged warning, not either of the two stored addresses.
    insert({{"key", "impressum"}, {"url_en", "https://x.test/one"}});
    insert({{"key", "impressum"}, {"url_en", "https://x.test/two"}});
    test_support::AppContainer app(*backend);
    EXPECT_EQ(runTask(getAppURL(QStringLiteral("impressum"), kGerman)), site("/de/impressum"));
    EXPECT_EQ(runTask(getAppURL(QStringLiteral("impressum"), kEnglish)), site("/en/legal"));
    EXPECT_TRUE(app.logged(QStringLiteral("ZAppUrlRepository.getUrl failed for key=impressum")));

    backend->inject({.path = QStringLiteral("/rest/v1/app_urls"), .status = 500, .body = R"({"message":"boom"})"});
    EXPECT_EQ(runTask(getPrivacyPolicyURL(kEnglish)), QUrl(site("/en/privacy")));
}

TEST_F(LinkTableTest, WithoutTheContainerTheBuiltInPagesAnswer)
{
    // The path is not always the key: privacy becomes /de/datenschutz in German, and impressum
    // becomes /en/legal in English. French again takes the English page.
    const struct {
        const char *key;
        QLocale locale;
        const char *path;
    } cases[] = {{"privacy", kGerman, "/de/datenschutz"},
                 {"privacy", kEnglish, "/en/privacy"},
                 {"terms", kGerman, "/de/agb"},
                 {"terms", kFrench, "/en/terms"},
                 {"impressum", kGerman, "/de/impressum"},
                 {"impressum", kEnglish, "/en/legal"},
                 {"faq", kGerman, "/de/faq"},
                 {"faq", kEnglish, "/en/faq"},
                 {"contact", kGerman, "/de/kontakt"},
                 {"contact", kEnglish, "/en/contact"}};
    // This test builds no container and SetUp cleared the global one. With one present, the cases
    // would no longer exercise the path without a container.
    ASSERT_EQ(appContainer(), nullptr);
    for (const auto &c : cases)
        EXPECT_EQ(runTask(getAppURL(QString::fromLatin1(c.key), c.locale)), site(c.path)) << c.key;
    // The named helpers return a QUrl, unlike getAppURL, whose result is compared as a string.
    EXPECT_EQ(runTask(getTermsAndConditionsURL(kGerman)), QUrl(site("/de/agb")));
    EXPECT_EQ(runTask(getImpressumURL(kEnglish)), QUrl(site("/en/legal")));
    EXPECT_EQ(runTask(getFaqURL(kGerman)), QUrl(site("/de/faq")));
    EXPECT_EQ(runTask(getContactURL(kEnglish)), QUrl(site("/en/contact")));
}

TEST(UrlLauncher, OnlyWebAddressesAreHandedToTheSystem)
{
    std::vector<std::pair<QUrl, ZUrlLauncher::Mode>> opened;
    // The handler stands in for the system and captures opened by reference, so it must be
    // replaced before this test returns.
    ZUrlLauncher::setHandler([&](const QUrl &url, ZUrlLauncher::Mode mode) {
        opened.emplace_back(url, mode);
        return true;
    });
    const struct {
        const char *url;
        bool handedOver;
    } cases[] = {{"https://quenlar.test/en/privacy", true},
                 {"http://quenlar.test/x", true},
                 {"file:///C:/Windows/System32/calc.exe", false},
                 {"ms-settings:privacy", false},
                 {"javascript:alert(1)", false},
                 {"https:///nohost", false},
                 {"\\\\server\\share", false}};
    for (const auto &c : cases) {
        opened.clear();
        EXPECT_EQ(runTask(launchExternalURL(QUrl(QString::fromLatin1(c.url)))), c.handedOver) << c.url;
        // Checks that the handler was not even called for a refused address, which the false
        // result alone would not show.
        EXPECT_EQ(opened.size(), c.handedOver ? 1u : 0u) << c.url;
        if (c.handedOver) {
            EXPECT_EQ(opened.front().second, ZUrlLauncher::Mode::externalApplication);
        }
    }
    opened.clear();
    EXPECT_TRUE(runTask(launchPortalURL()));
    // Fatal because front() on an empty vector is undefined.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front().first, QUrl(ZBuildSettings::webPortalUrl()));
    // The portal opens in the in-app browser view, whereas launchExternalURL asks for an external
    // application.
    EXPECT_EQ(opened.front().second, ZUrlLauncher::Mode::inAppBrowserView);

    // A refusing system reports false.
    ZUrlLauncher::setHandler([](const QUrl &, ZUrlLauncher::Mode) { return false; });
    // This address would pass the scheme and host checks, so the false comes from the handler.
    EXPECT_FALSE(runTask(launchExternalURL(QUrl(QStringLiteral("https://quenlar.test/")))));
    // The handler is set through a static call and would otherwise stay in place for later tests
    // in the same process.
    ZUrlLauncher::setHandler({});
}
