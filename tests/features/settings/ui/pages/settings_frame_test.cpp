/*
 * Drives the settings pages through a running app against a test backend, finding widgets by
 * object name and clicking them as a user would. The tests cover the switch between wide and
 * narrow layout, the shortening of tile texts, the way back through the page stack, the links of
 * the help page, and the version and update offer on the app information page. Most follow one
 * order: put rows, files or failures into the backend, open the app with provider overrides, show
 * a location, then wait until the page reflects them. The waits matter because pages load and lay
 * out asynchronously, so a check made too early would read an intermediate state.
 */
#include "features/app/domain/app_update_providers.h"
#include "features/settings/ui/pages/settings_app_info_page.h"
#include "features/settings/ui/pages/settings_help_page.h"
#include "features/settings/ui/pages/settings_licenses_page.h"
#include "features/settings/ui/pages/settings_page.h"
#include "features/settings/ui/widgets/settings_list_tile.h"
#include "features/settings/ui/widgets/settings_scaffold.h"
#include "platform/config/build_settings.h"
#include "ui/widgets/confirm_dialog.h"
#include "utils/url_launcher.h"

#include "features/settings/ui/settings_pages_fixture.h"
#include "support/click.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <atomic>

using test_support::Json;
using test_support::waitUntil;

namespace {

// Each test starts with one owner who has one restaurant; the tests open the app themselves,
// because several need backend rows or provider overrides in place first.
class SettingsFrameTest : public test_support::SettingsPagesTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before any data is created, and the restaurant is tied to the
        // owner through the id that createOwner returns.
        SettingsPagesTest::SetUp();
        const QString owner = createOwner(QStringLiteral("owner@example.test"));
        insertRestaurant(owner, QStringLiteral("Bistro"));
    }
    void TearDown() override
    {
        // The handler outlives a test body, while the one set by the help link test holds a
        // reference to a local list. Clearing it here keeps a later launch from writing to a list
        // that no longer exists.
        ZUrlLauncher::setHandler({});
        SettingsPagesTest::TearDown();
    }
    // Works for tiles, push buttons and tool buttons alike, as the lookup asks only for
    // QAbstractButton. ASSERT_NE leaves just this helper: when the button is missing the failure
    // is recorded, but the calling test runs on to its next check.
    void click(const char *name)
    {
        auto *button = shown<QAbstractButton>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        test_support::click(button, Qt::LeftButton);
    }
};

TEST_F(SettingsFrameTest, HubHasItsOwnHeadlineFrom960PixelsAndTheAppBarBelow)
{
    open(QStringLiteral("owner@example.test"));
    auto *hub = qobject_cast<SettingsPage *>(show(QStringLiteral("/settings"), QStringLiteral("settingsPage")));
    ASSERT_NE(hub, nullptr);
    // 960 and 959 lie on either side of the breakpoint, so an off-by-one in the comparison shows
    // up. 1280 and 420 then switch to wide and back again, which proves that the layout changes in
    // both directions on a live page.
    for (const int width : {960, 959, 1280, 420}) {
        setWidth(width);
        const bool wide = width >= 960;
        // The visibility checks below are only meaningful once the scaffold has followed the
        // resize.
        EXPECT_TRUE(waitUntil([&] { return hub->scaffold()->isWide() == wide; })) << width;
        EXPECT_EQ(hub->findChild<QLabel *>(QStringLiteral("settingsHubTitle"))->isVisible(), wide) << width;
        QWidget *bar = hub->scaffold()->appBar();
        EXPECT_EQ(bar->isVisible(), !wide) << width;
        // findChild also returns hidden widgets, so nullptr means the button does not exist at
        // all, not merely that the bar is hidden at this width.
        EXPECT_EQ(bar->findChild<QWidget *>(QStringLiteral("appBarBackButton")), nullptr);
        EXPECT_EQ(bar->findChild<QLabel *>(QStringLiteral("appBarTitle"))->text(), "Settings");
        // The hub keeps the scaffold's desktop header hidden even when wide, since its own
        // headline takes that place.
        EXPECT_FALSE(hub->scaffold()->desktopHeader()->isVisible()) << width;
    }
}

TEST_F(SettingsFrameTest, ATileSubtitleTakesAtMostTwoLinesCutWithAnEllipsis)
{
    open(QStringLiteral("owner@example.test"));
    show(QStringLiteral("/settings"), QStringLiteral("settingsPage"));
    // At 320 pixels the sentence needs more than two lines, which forces the cut.
    setWidth(320, 900);
    auto *tile = shown<SettingsListTile>(QStringLiteral("settingsTileRestaurants"));
    ASSERT_NE(tile, nullptr);
    const QString full = QStringLiteral("Every restaurant has its own QR codes, feedback feed and AI insights.");
    // The tile keeps the complete text; only the label inside it carries the shortened one, so a
    // later resize can start from the full sentence.
    EXPECT_EQ(tile->subtitle(), full);
    auto *subtitle = tile->findChild<QLabel *>(QStringLiteral("settingsTileSubtitle"));
    // A text that differs from the full one shows that the label has been fitted to the narrow
    // width. The breaks are written into the text as newlines, so splitting at them gives the
    // lines as displayed.
    ASSERT_TRUE(waitUntil([&] { return subtitle->text() != full; })) << subtitle->text().toStdString();
    const QStringList lines = subtitle->text().split(u'\n');
    EXPECT_EQ(lines.size(), 2) << subtitle->text().toStdString();
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << subtitle->text().toStdString();
    // Two line spacings, with 2 pixels of tolerance for rounding and margins.
    EXPECT_LE(subtitle->height(), 2 * subtitle->fontMetrics().lineSpacing() + 2);
    // Each line is measured in the label's own font, because a line wider than the contents would
    // be wrapped again or clipped despite the correct line count.
    for (const QString &line : lines)
        EXPECT_LE(subtitle->fontMetrics().horizontalAdvance(line), subtitle->contentsRect().width())
            << line.toStdString();

    // With room for it, the whole subtitle is shown again.
    setWidth(1280);
    // simplified() turns the inserted newlines into single spaces, so the full sentence matches
    // whether it stands on one line or two.
    EXPECT_TRUE(waitUntil([&] { return subtitle->text().simplified() == full; })) << subtitle->text().toStdString();
}

TEST_F(SettingsFrameTest, TilesLeadToTheirPagesAndBackLeadsToTheParent)
{
    open(QStringLiteral("owner@example.test"));
    // Object name of the tile and the location it must open.
    const std::pair<const char *, const char *> tiles[] = {{"settingsTileRestaurants", "/settings/restaurants"},
                                                           {"settingsTileNotifications", "/settings/notifications"},
                                                           {"settingsTilePreferences", "/settings/preferences"},
                                                           {"settingsTileAccount", "/settings/account"},
                                                           {"settingsTileHelp", "/settings/help"}};
    for (const auto &[tile, location] : tiles) {
        show(QStringLiteral("/settings"), QStringLiteral("settingsPage"));
        click(tile);
        // Back is looked up only after the location has changed, so that the button found belongs
        // to the opened page.
        ASSERT_TRUE(waitUntil([&] { return engine().currentLocation() == location; })) << tile;
        // The stack is built from the path: the hub lies below, so back returns to it.
        auto *back = shown<QToolButton>(QStringLiteral("settingsDesktopBackButton"));
        ASSERT_NE(back, nullptr) << tile;
        test_support::click(back, Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return engine().currentLocation() == "/settings"; })) << tile;
    }

    // From the app information page back leads to the help page, in the narrow layout through the app bar.
    show(QStringLiteral("/settings/help"), QStringLiteral("settingsHelpPage"));
    click("settingsHelpAppInfo");
    ASSERT_TRUE(waitUntil([&] { return engine().currentLocation() == "/settings/help/app-info"; }));
    // 420 is below the 960 breakpoint, so the app bar is shown and its back button replaces the
    // one in the desktop header.
    setWidth(420, 860);
    click("appBarBackButton");
    ASSERT_TRUE(waitUntil([&] { return engine().currentLocation() == "/settings/help"; }));

    // With nothing below it, back goes to the hub.
    auto *help = qobject_cast<SettingsHelpPage *>(shown<QWidget>(QStringLiteral("settingsHelpPage")));
    ASSERT_NE(help, nullptr);
    while (engine().canPop())
        engine().pop();
    ASSERT_EQ(engine().stack().size(), 1u);
    help->scaffold()->goBack();
    EXPECT_TRUE(waitUntil([&] { return engine().currentLocation() == "/settings"; }));
}

TEST_F(SettingsFrameTest, HelpLinksAreLookedUpOnEveryTapAndOnlyWebAddressesOpen)
{
    // The rows cover three situations: privacy has a usable web address, terms and faq have
    // addresses with schemes that must not be opened, and imprint and contact have no row here.
    const Json links = backend.insertRows(
        QStringLiteral("app_urls"),
        Json::array({Json{{"key", "privacy"},
                          {"url_en", "https://legal.example.test/privacy"},
                          {"url_de", "https://legal.example.test/datenschutz"},
                          {"is_active", true}},
                     Json{{"key", "terms"}, {"url_en", "file:///C:/Windows/notepad.exe"}, {"is_active", true}},
                     Json{{"key", "faq"}, {"url_en", "ms-settings:privacy"}, {"is_active", true}}}));
    // Without this check, rows that were never stored would go unnoticed, since terms and faq
    // expect the website fallback anyway.
    ASSERT_EQ(links.size(), 3u);
    QList<QUrl> opened;
    // Records the address instead of starting a browser, and returns true to report the launch as
    // successful.
    ZUrlLauncher::setHandler([&opened](const QUrl &url, ZUrlLauncher::Mode mode) {
        EXPECT_EQ(mode, ZUrlLauncher::Mode::externalApplication);
        opened << url;
        return true;
    });
    open(QStringLiteral("owner@example.test"));
    setWidth(1280);
    auto *help =
        qobject_cast<SettingsHelpPage *>(show(QStringLiteral("/settings/help"), QStringLiteral("settingsHelpPage")));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->scaffold()->desktopHeader()->isVisible());
    EXPECT_EQ(help->findChild<QLabel *>(QStringLiteral("settingsDesktopTitle"))->text(), "Help & legal");

    struct Case {
        const char *tile;
        const char *expected;
    };
    const QString site = ZBuildSettings::websiteUrl();
    // An expected value starting with a slash is a path on the website, anything else a complete
    // address. Privacy opens its url_en as stored; terms has a file address, so the website's
    // /en/terms opens instead; imprint has no row and gets /en/legal.
    const Case cases[] = {{"settingsHelpPrivacy", "https://legal.example.test/privacy"},
                          {"settingsHelpTerms", "/en/terms"},
                          {"settingsHelpImprint", "/en/legal"},
                          {"settingsHelpFaq", "/en/faq"},
                          {"settingsHelpContact", "/en/contact"}};
    for (const Case &c : cases) {
        // The list must be empty before the click, or the wait would end at once with the address
        // of the previous tile.
        opened.clear();
        click(c.tile);
        ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); })) << c.tile;
        // For "/en/faq" the website address is put in front, while the privacy address is compared
        // unchanged. Taking the site from the build settings keeps the test independent of the
        // configured website.
        const QString expected = QString::fromLatin1(c.expected).startsWith(u'/')
                                     ? site + QString::fromLatin1(c.expected)
                                     : QString::fromLatin1(c.expected);
        EXPECT_EQ(opened.first().toString().toStdString(), expected.toStdString()) << c.tile;
    }

    // Nothing is kept between taps: a changed row is read on the next one.
    backend.serviceRest("PATCH", QStringLiteral("/rest/v1/app_urls?key=eq.privacy"),
                        Json{{"url_en", "https://legal.example.test/privacy-v2"}});
    // The list still holds the contact address from the last case, which would satisfy the wait
    // below before the new lookup is done.
    opened.clear();
    click("settingsHelpPrivacy");
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened.first().toString().toStdString(), "https://legal.example.test/privacy-v2");
}

TEST_F(SettingsFrameTest, AppInfoShowsTheVersionTheUpdateOfferAndTheLicences)
{
    // Stored before the app opens, so the first lookup finds 1.3.0+9 as newer than the installed
    // 1.2.0+7 set below.
    const Json published = backend.insertRows(QStringLiteral("app_versions"),
                                              Json::array({Json{{"platform", "windows"},
                                                                {"version", "1.3.0"},
                                                                {"build_number", 9},
                                                                {"is_public", true},
                                                                {"released_at", "2026-01-01T00:00:00Z"}}}));
    ASSERT_EQ(published.size(), 1u) << published.dump();
    // std::function needs a copyable callable and an atomic cannot be copied, so the lambda holds
    // a shared pointer. All copies count into the same number, which lives as long as the last of
    // them.
    auto checks = std::make_shared<std::atomic<int>>(0);
    open(QStringLiteral("owner@example.test"),
         {packageInfoProvider.overrideWithValue(PackageInfo{QStringLiteral("1.2.0"), QStringLiteral("7")}),
          desktopUpdateCheckerProvider.overrideWithValue(
              std::function<QCoro::Task<void>()>([checks]() -> QCoro::Task<void> {
                  // Stands in for the real update check: the test only needs to know that the
                  // button started it, without a feed or a dialog.
                  ++*checks;
                  co_return;
              }))});
    auto *page = qobject_cast<SettingsAppInfoPage *>(
        show(QStringLiteral("/settings/help/app-info"), QStringLiteral("settingsAppInfoPage")));
    ASSERT_NE(page, nullptr);
    auto *version = page->findChild<QLabel *>(QStringLiteral("settingsAppInfoVersion"));
    // The line joins version and build number with a plus sign: 1.2.0 and 7 give "1.2.0+7".
    ASSERT_TRUE(waitUntil([&] { return version->text() == "Version: 1.2.0+7"; })) << version->text().toStdString();
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("settingsAppInfoName"))->text(), "Quenlar");
    auto *offer = shown<QLabel>(QStringLiteral("settingsAppInfoNewVersion"));
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->text(), "New version available: 1.3.0+9");
    click("settingsAppInfoUpdateButton");
    EXPECT_TRUE(waitUntil([&] { return checks->load() == 1; }));

    click("settingsAppInfoLicensesButton");
    auto *licences = shown<SettingsLicensesPage>(QStringLiteral("settingsLicensesPage"));
    ASSERT_NE(licences, nullptr);
    QStringList texts;
    // The texts are joined below, so a component or licence name may appear in whichever label the
    // page puts it.
    for (QLabel *label : licences->findChildren<QLabel *>())
        texts << label->text();
    for (const char *component : {"Qt 6", "QCoro", "nlohmann-json", "libqrencode", "QtKeychain", "Inter (font)",
                                  "Material Icons (font)", "LGPL-3.0-only", "MIT", "LGPL-2.1-or-later", "OFL-1.1"})
        EXPECT_TRUE(texts.join(u'\n').contains(QString::fromLatin1(component))) << component;
    // The licences are a plain page above the information page, not a location of their own.
    EXPECT_EQ(engine().currentLocation(), "/settings/help/app-info");
    test_support::click(licences->backButton(), Qt::LeftButton);
    // The information page stayed alive underneath, so the same page object must forget the
    // licences page and show its version label again.
    EXPECT_TRUE(waitUntil([&] { return page->licensesPage() == nullptr && version->isVisible(); }));
}

// The owner sees the offer of the published version on app info and presses "Update": the updater reads the feed of
// the same platform and offers that version in the design's dialog (not "You have the newest version" in a platform
// message box).
TEST_F(SettingsFrameTest, UpdateOffersTheVersionAppInfoShows)
{
    // Version and build number here must agree with the feed below, since the test compares what
    // the page offers with what the updater offers.
    const Json published = backend.insertRows(QStringLiteral("app_versions"),
                                              Json::array({Json{{"platform", "windows"},
                                                                {"version", "1.3.0"},
                                                                {"build_number", 7},
                                                                {"is_public", true},
                                                                {"released_at", "2026-01-01T00:00:00Z"}}}));
    ASSERT_EQ(published.size(), 1u) << published.dump();
    const QByteArray feed =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
        "<channel><title>Quenlar</title><item><title>Version 1.3.0</title>"
        "<sparkle:version>1.3.0.7</sparkle:version>"
        "<sparkle:shortVersionString>1.3.0</sparkle:shortVersionString>"
        "<enclosure url=\""
        + backend.baseUrl().toUtf8()
        + "/storage/v1/object/public/quenlar_public/downloads/Quenlar-1.3.0-setup.exe\" "
          "sparkle:os=\"windows\" length=\"0\" type=\"application/octet-stream\"/>"
          "</item></channel></rss>\n";
    ASSERT_TRUE(backend.writeStorageFile(QStringLiteral("quenlar_public/downloads/appcast-windows.xml"), feed));
    // Unlike in the previous test the update checker itself is not replaced, only the backend
    // address from which it reads. The package info is not overridden either, so the offer depends
    // on the running build being older than 1.3.0+7.
    open(QStringLiteral("owner@example.test"), {updateBackendUrlProvider.overrideWithValue(backend.baseUrl())});
    auto *page = show(QStringLiteral("/settings/help/app-info"), QStringLiteral("settingsAppInfoPage"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return shown<QLabel>(QStringLiteral("settingsAppInfoNewVersion")) != nullptr; }));
    EXPECT_EQ(shown<QLabel>(QStringLiteral("settingsAppInfoNewVersion"))->text(), "New version available: 1.3.0+7");
    click("settingsAppInfoUpdateButton");
    ZConfirmDialog *dialog = nullptr;
    // The dialog is a window of its own and not a child of the page, so it is searched among the
    // top-level widgets. It appears only after the feed has been read, hence the repeated search.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *shownDialog = qobject_cast<ZConfirmDialog *>(widget);
                shownDialog && shownDialog->isVisible() && shownDialog->objectName() == "updateDialog")
                dialog = shownDialog;
        }
        return dialog != nullptr;
    }));
    const QString message = dialog->findChild<QLabel *>(QStringLiteral("confirmDialogMessage"))->text();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Version 1.3.0 is available"))) << message.toStdString();
    auto *later = dialog->findChild<QPushButton *>(QStringLiteral("updateLaterButton"));
    ASSERT_NE(later, nullptr);
    // The dialog may be deleted or merely hidden when it closes. QPointer becomes null on
    // deletion, so the wait accepts both outcomes without touching a dangling pointer.
    const QPointer<ZConfirmDialog> asked(dialog);
    test_support::click(later, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return !asked || !asked->isVisible(); }));
}

// The published and the installed version are both 1.2.0+7, the boundary case in which an equal
// version must not count as newer.
TEST_F(SettingsFrameTest, AnOfferThatIsNotNewerShowsOnlyTheVersionLine)
{
    backend.insertRows(QStringLiteral("app_versions"), Json::array({Json{{"platform", "windows"},
                                                                         {"version", "1.2.0"},
                                                                         {"build_number", 7},
                                                                         {"is_public", true},
                                                                         {"released_at", "2026-01-01T00:00:00Z"}}}));
    open(QStringLiteral("owner@example.test"),
         {packageInfoProvider.overrideWithValue(PackageInfo{QStringLiteral("1.2.0"), QStringLiteral("7")})});
    auto *page = show(QStringLiteral("/settings/help/app-info"), QStringLiteral("settingsAppInfoPage"));
    ASSERT_NE(page, nullptr);
    auto *version = page->findChild<QLabel *>(QStringLiteral("settingsAppInfoVersion"));
    // The update button is also hidden while the version is loading, so its absence proves
    // something only after this line has appeared.
    ASSERT_TRUE(waitUntil([&] { return version->text() == "Version: 1.2.0+7"; }));
    EXPECT_FALSE(page->findChild<QWidget *>(QStringLiteral("settingsAppInfoUpdateButton"))->isVisible());
    EXPECT_TRUE(page->findChild<QWidget *>(QStringLiteral("settingsAppInfoLicensesButton"))->isVisible());
}

// Kept at namespace scope because failingOffer is passed as a plain function pointer and cannot
// capture a counter.
int failedOfferLoads = 0;

QCoro::Task<AppUpdateAvailability> failingOffer(ZRef)
{
    ++failedOfferLoads;
    throw std::runtime_error("offer unavailable");
    // Never reached, but a co_return in the body is what makes this function a coroutine. The
    // exception is therefore stored in the task and surfaces when it is awaited, instead of being
    // thrown at the caller.
    co_return AppUpdateAvailability(QStringLiteral("windows"), QString(), 0, std::nullopt);
}

TEST_F(SettingsFrameTest, AFailedLookupShowsTheVersionAndAFailedOfferTheLoadingLine)
{
    // The latest published version cannot be read: the installed version, without an update.
    backend.inject({.path = QStringLiteral("/rest/v1/app_versions"),
                    .status = 500,
                    .body = R"({"code":"XX000","message":"boom","details":null,"hint":null})"});
    // The failure is injected before the app opens, so the first lookup already meets it.
    open(QStringLiteral("owner@example.test"),
         {packageInfoProvider.overrideWithValue(PackageInfo{QStringLiteral("1.2.0"), QStringLiteral("7")})});
    auto *page = show(QStringLiteral("/settings/help/app-info"), QStringLiteral("settingsAppInfoPage"));
    ASSERT_NE(page, nullptr);
    auto *version = page->findChild<QLabel *>(QStringLiteral("settingsAppInfoVersion"));
    EXPECT_TRUE(waitUntil([&] { return version->text() == "Version: 1.2.0+7"; })) << version->text().toStdString();
    // Shows that the lookup was really attempted; otherwise the version line could also come from
    // a page that never asked the backend.
    EXPECT_FALSE(backend.requestLog(QStringLiteral("/rest/v1/app_versions")).empty());
    EXPECT_FALSE(page->findChild<QWidget *>(QStringLiteral("settingsAppInfoUpdateButton"))->isVisible());

    // The offer itself fails to load: the loading line stays, without an update, and the licences still open.
    failedOfferLoads = 0;
    // Opens a second app whose offer provider itself throws. In the first half only the request
    // failed, and the provider still delivered the installed version.
    open(QStringLiteral("owner@example.test"), {appUpdateAvailabilityProvider.overrideWith(&failingOffer)});
    page = show(QStringLiteral("/settings/help/app-info"), QStringLiteral("settingsAppInfoPage"));
    ASSERT_NE(page, nullptr);
    // Failed and tried again, or given up.
    ASSERT_TRUE(waitUntil([&] {
        // The counter rises before the throw, so a value of 1 only says that a load has started. A
        // second load proves that the first one failed, and hasError covers the case without
        // another attempt.
        return failedOfferLoads >= 2 || apps.back()->container().read(appUpdateAvailabilityProvider).hasError();
    }));
    // The version belongs to the result that failed to load, so the page has no number to show and
    // stays at its loading text.
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("settingsAppInfoVersion"))->text(), "Loading version...");
    EXPECT_FALSE(page->findChild<QWidget *>(QStringLiteral("settingsAppInfoUpdateButton"))->isVisible());
    click("settingsAppInfoLicensesButton");
    EXPECT_NE(shown<SettingsLicensesPage>(QStringLiteral("settingsLicensesPage")), nullptr);
}

} // namespace
