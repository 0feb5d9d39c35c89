#include "features/authentication/domain/auth_notifier.h"
#include "features/settings/domain/settings_notifier.h"
#include "features/settings/ui/pages/settings_details_page.h"
#include "features/settings/ui/widgets/account_section.h"
#include "features/settings/ui/widgets/settings_choice_dialog.h"
#include "features/settings/ui/widgets/settings_toggle_tile.h"
#include "features/settings/ui/widgets/settings_value_tile.h"
#include "features/settings/ui/widgets/theme_mode_picker.h"
#include "features/settings/ui/widgets/weekly_summary_schedule_dialog.h"
#include "platform/async/fire_and_forget.h"
#include "ui/locale/locale_state.h"
#include "ui/theme/theme_mode_notifier.h"
#include "ui/widgets/button.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/time_picker_dialog.h"

#include "features/settings/ui/settings_pages_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimeEdit>

using test_support::Json;
using test_support::runTask;
using test_support::waitUntil;

namespace {

class SettingsSectionsTest : public test_support::SettingsPagesTest {
protected:
    void SetUp() override
    {
        SettingsPagesTest::SetUp();
        ownerId = createOwner(QStringLiteral("owner@example.test"));
        insertRestaurant(ownerId, QStringLiteral("Bistro"));
    }

    void clickNamed(const char *name)
    {
        auto *widget = shown<QWidget>(QString::fromLatin1(name));
        ASSERT_NE(widget, nullptr) << name;
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    // Picks the row of the open choice dialog whose label is `label`.
    void choose(const QString &label)
    {
        auto *choices = dialog<SettingsChoiceDialog>();
        ASSERT_NE(choices, nullptr);
        QListWidget *list = choices->list();
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->data(Qt::AccessibleTextRole).toString() == label) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
                return;
            }
        }
        FAIL() << "no row " << label.toStdString();
    }

    QCheckBox *toggle(const char *name) { return shown<QCheckBox>(QString::fromLatin1(name)); }
    QString tileValue(const char *name)
    {
        auto *tile = shown<SettingsValueTile>(QString::fromLatin1(name));
        return tile ? tile->value() : QString();
    }
    // Waits for the stored row to have `value` under `column`.
    bool storedAs(const char *column, const Json &value)
    {
        return waitUntil([&] { return settingsRow(ownerId)[column] == value; });
    }

    QString ownerId;
};

TEST_F(SettingsSectionsTest, EverySettingIsStoredAndFoundAgainAfterARestart)
{
    open(QStringLiteral("owner@example.test"));
    show(QStringLiteral("/settings/notifications"), QStringLiteral("settingsNotificationsPage"));
    ASSERT_TRUE(waitUntil([&] { return toggle("newsletterSwitch") && toggle("newsletterSwitch")->isEnabled(); }));
    ASSERT_TRUE(storedAs("email_weekly_summary", true));

    struct Switch {
        const char *name;
        const char *column;
        bool before;
    };
    for (const Switch s : {Switch{"newsletterSwitch", "newsletter_subscribed", false},
                           Switch{"weeklySummarySwitch", "email_weekly_summary", true},
                           Switch{"criticalAlertsSwitch", "email_critical_alerts", true}}) {
        QCheckBox *box = toggle(s.name);
        ASSERT_TRUE(waitUntil([&] { return box->isEnabled(); })) << s.name;
        EXPECT_EQ(box->isChecked(), s.before) << s.name;
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        EXPECT_TRUE(storedAs(s.column, !s.before)) << s.name;
        EXPECT_TRUE(waitUntil([&] { return box->isChecked() == !s.before && box->isEnabled(); })) << s.name;
    }

    EXPECT_EQ(tileValue("criticalThresholdTile"), "<= 2 stars");
    clickNamed("criticalThresholdTile");
    choose(QStringLiteral("<= 4 stars"));
    EXPECT_TRUE(storedAs("critical_rating_threshold", 4));
    EXPECT_TRUE(waitUntil([&] { return tileValue("criticalThresholdTile") == "<= 4 stars"; }));

    EXPECT_EQ(tileValue("weeklySummaryScheduleTile"), "Monday, 09:00");
    clickNamed("weeklySummaryScheduleTile");
    auto *schedule = dialog<WeeklySummaryScheduleDialog>();
    ASSERT_NE(schedule, nullptr);
    auto *weekday = schedule->findChild<QComboBox *>(QStringLiteral("scheduleWeekdayField"));
    weekday->setCurrentIndex(weekday->findData(QStringLiteral("friday")));
    QTest::mouseClick(schedule->findChild<QPushButton *>(QStringLiteral("scheduleSaveButton")), Qt::LeftButton);
    EXPECT_TRUE(storedAs("weekly_summary_weekday", "friday"));
    EXPECT_TRUE(waitUntil([&] { return tileValue("weeklySummaryScheduleTile") == "Friday, 09:00"; }));

    show(QStringLiteral("/settings/preferences"), QStringLiteral("settingsPreferencesPage"));
    auto *picker = shown<ThemeModePicker>(QStringLiteral("themeModePicker"));
    ASSERT_NE(picker, nullptr);
    QTest::mouseClick(picker->segment(ThemeMode::dark), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return picker->segment(ThemeMode::dark)->isChecked(); }));

    // After a restart of the program every value is back.
    open(QStringLiteral("owner@example.test"));
    show(QStringLiteral("/settings/notifications"), QStringLiteral("settingsNotificationsPage"));
    ASSERT_TRUE(waitUntil([&] { return tileValue("criticalThresholdTile") == "<= 4 stars"; }));
    EXPECT_TRUE(toggle("newsletterSwitch")->isChecked());
    EXPECT_FALSE(toggle("weeklySummarySwitch")->isChecked());
    EXPECT_FALSE(toggle("criticalAlertsSwitch")->isChecked());
    EXPECT_EQ(tileValue("weeklySummaryScheduleTile"), "Friday, 09:00");
    show(QStringLiteral("/settings/preferences"), QStringLiteral("settingsPreferencesPage"));
    picker = shown<ThemeModePicker>(QStringLiteral("themeModePicker"));
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(waitUntil([&] { return picker->segment(ThemeMode::dark)->isChecked(); }));
    EXPECT_EQ(apps.back()->container().read(themeModeNotifierProvider), ThemeMode::dark);
}

TEST_F(SettingsSectionsTest, GermanRetranslatesTheOpenPagesAndStaysAfterARestart)
{
    open(QStringLiteral("owner@example.test"));
    show(QStringLiteral("/settings/preferences"), QStringLiteral("settingsPreferencesPage"));
    auto *name = shown<QLabel>(QStringLiteral("settingsLanguageName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "English (US)");
    auto *button = shown<QPushButton>(QStringLiteral("settingsLanguageButton"));
    ASSERT_TRUE(waitUntil([&] { return button->isEnabled(); }));
    QTest::mouseClick(button, Qt::LeftButton);

    // The languages by their own names in code-unit order, the current one marked.
    auto *languages = dialog<SettingsChoiceDialog>();
    ASSERT_NE(languages, nullptr);
    QStringList order;
    for (int row = 0; row < languages->list()->count(); ++row)
        order << languages->list()->item(row)->data(Qt::AccessibleTextRole).toString();
    EXPECT_EQ(order.join(QStringLiteral(", ")).toStdString(),
              "Dansk, Deutsch, English (UK), English (US), Español, Français, Italiano, Nederlands, Polski, Português, "
              "Português (Brasil), Svenska, Čeština, Ελληνικά, Русский");
    EXPECT_EQ(languages->findChildren<QLabel *>(QStringLiteral("settingsChoiceCheck")).size(), 1);
    choose(QStringLiteral("Deutsch"));

    EXPECT_TRUE(storedAs("language", "de-DE"));
    EXPECT_TRUE(waitUntil([&] { return name->text() == "Deutsch"; }));
    EXPECT_EQ(shown<QLabel>(QStringLiteral("settingsDesktopTitle"))->text(), "Präferenzen");
    EXPECT_EQ(shown<QPushButton>(QStringLiteral("themeModeDark"))->text(), "Dunkel");
    EXPECT_EQ(button->text(), "Ändern");
    // The pages below in the stack and the shell follow as well.
    engine().pop();
    ASSERT_TRUE(waitUntil([&] { return engine().currentLocation() == "/settings"; }));
    EXPECT_EQ(shown<QLabel>(QStringLiteral("settingsHubTitle"))->text(), "Einstellungen");

    open(QStringLiteral("owner@example.test"));
    show(QStringLiteral("/settings/preferences"), QStringLiteral("settingsPreferencesPage"));
    EXPECT_TRUE(waitUntil([&] { return shown<QLabel>(QStringLiteral("settingsLanguageName"))->text() == "Deutsch"; }));
}

TEST_F(SettingsSectionsTest, WhileAChangeIsPendingOnlyTheSettingsControlsWait)
{
    open(QStringLiteral("owner@example.test"));
    show(QStringLiteral("/settings/notifications"), QStringLiteral("settingsNotificationsPage"));
    QCheckBox *newsletter = toggle("newsletterSwitch");
    ASSERT_TRUE(waitUntil([&] { return newsletter->isEnabled(); }));
    backend.inject({.path = QStringLiteral("/rest/v1/user_settings"),
                    .method = QStringLiteral("POST"),
                    .delayMs = 1500,
                    .times = 1});
    QTest::mouseClick(newsletter, Qt::LeftButton, {}, newsletter->rect().center());
    auto *progress = shown<QProgressBar>(QStringLiteral("settingsMutationProgress"));
    ASSERT_NE(progress, nullptr);
    // The switch still shows the stored value; every settings control waits.
    EXPECT_FALSE(newsletter->isChecked());
    for (const char *name : {"newsletterSwitch", "weeklySummarySwitch", "criticalAlertsSwitch"})
        EXPECT_FALSE(toggle(name)->isEnabled()) << name;
    for (const char *name : {"weeklySummaryScheduleTile", "criticalThresholdTile"})
        EXPECT_FALSE(shown<QWidget>(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(
        waitUntil([&] { return newsletter->isChecked() && newsletter->isEnabled() && !progress->isVisible(); }));
    EXPECT_TRUE(storedAs("newsletter_subscribed", true));

    // The same on the preferences page, where the theme picker stays usable.
    show(QStringLiteral("/settings/preferences"), QStringLiteral("settingsPreferencesPage"));
    auto *language = shown<QPushButton>(QStringLiteral("settingsLanguageButton"));
    ASSERT_TRUE(waitUntil([&] { return language->isEnabled(); }));
    backend.inject({.path = QStringLiteral("/rest/v1/user_settings"),
                    .method = QStringLiteral("POST"),
                    .delayMs = 1500,
                    .times = 1});
    fireAndForget(apps.back()->container().readNotifier(settingsNotifierProvider)->updateThreshold(3));
    ASSERT_TRUE(waitUntil([&] { return !language->isEnabled(); }));
    EXPECT_NE(shown<QProgressBar>(QStringLiteral("settingsMutationProgress")), nullptr);
    auto *picker = shown<ThemeModePicker>(QStringLiteral("themeModePicker"));
    for (const ThemeMode mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark})
        EXPECT_TRUE(picker->segment(mode)->isEnabled());
    EXPECT_TRUE(storedAs("critical_rating_threshold", 3));
    EXPECT_TRUE(waitUntil([&] { return language->isEnabled(); }));
}

TEST_F(SettingsSectionsTest, AccountActionsReachTheBackendAndSignOutEndsOnTheSignInPage)
{
    open(QStringLiteral("owner@example.test"));
    show(QStringLiteral("/settings/account"), QStringLiteral("settingsAccountPage"));
    auto *email = shown<QLabel>(QStringLiteral("settingsAccountEmail"));
    ASSERT_NE(email, nullptr);
    EXPECT_EQ(email->text(), "owner@example.test");
    EXPECT_FALSE(window->findChild<QLabel *>(QStringLiteral("settingsAccountName"))->isVisible());

    struct Confirmed {
        const char *button;
        const char *submit;
        const char *path;
        const char *toast;
    };
    const Confirmed flows[] = {
        {"settingsChangeEmailButton", "settingsChangeEmailSubmitButton", "/functions/v1/account-request-email-change",
         "Verification email sent to owner@example.test. Please check that inbox."},
        {"settingsChangePasswordButton", "settingsChangePasswordSubmitButton", "/auth/v1/recover",
         "Password reset email sent. Please check your inbox."},
        {"settingsDeleteAccountButton", "settingsDeleteAccountSubmitButton",
         "/functions/v1/account-request-account-deletion",
         "Email sent. Please check your inbox and follow the link to complete account deletion."},
    };
    for (const Confirmed &flow : flows) {
        backend.clearRequestLog();
        // Cancelling the confirmation sends nothing.
        clickNamed(flow.button);
        auto *confirm = dialog<ZConfirmDialog>();
        ASSERT_NE(confirm, nullptr) << flow.button;
        QTest::mouseClick(confirm->cancelButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !confirm || !confirm->isVisible(); }));
        clickNamed(flow.button);
        confirm = dialog<ZConfirmDialog>();
        ASSERT_NE(confirm, nullptr) << flow.button;
        EXPECT_EQ(confirm->confirmButton()->objectName(), flow.submit);
        QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
        EXPECT_TRUE(waitForToast(QString::fromUtf8(flow.toast))) << flow.button << " " << toastText().toStdString();
        const Json requests = backend.requestLog(QString::fromLatin1(flow.path));
        ASSERT_EQ(requests.size(), 1u) << flow.path;
        if (QString::fromLatin1(flow.path).startsWith(QStringLiteral("/functions"))) {
            EXPECT_EQ(Json::parse(requests[0]["body"].get<std::string>())["language"], "en-US");
        }
    }
    // The deletion happens from the e-mail's link: the owner is still signed in on the account page.
    EXPECT_EQ(engine().currentLocation(), "/settings/account");
    EXPECT_EQ(apps.back()->container().read(authNotifierProvider), ZAuthState::authenticated);

    clickNamed("settingsLogoutButton");
    EXPECT_TRUE(waitUntil([&] { return engine().currentLocation() == "/login"; }));
    EXPECT_EQ(apps.back()->container().read(authNotifierProvider), ZAuthState::unauthenticated);
}

TEST_F(SettingsSectionsTest, ADisplayNameStandsAboveTheAddressAsPlainText)
{
    const QString named =
        backend.createUser(QStringLiteral("named@example.test"), password, Json{{"name", "  <b>Ana</b>  "}});
    insertRestaurant(named, QStringLiteral("Casa"));
    open(QStringLiteral("named@example.test"));
    show(QStringLiteral("/settings/account"), QStringLiteral("settingsAccountPage"));
    auto *name = shown<QLabel>(QStringLiteral("settingsAccountName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "<b>Ana</b>");
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    const std::pair<Json, std::optional<QString>> metadata[] = {{Json{{"name", "  Ana "}}, QStringLiteral("Ana")},
                                                                {Json{{"name", "   "}}, std::nullopt},
                                                                {Json{{"name", 7}}, std::nullopt},
                                                                {Json::object(), std::nullopt},
                                                                {Json(), std::nullopt}};
    for (const auto &[value, expected] : metadata)
        EXPECT_EQ(AccountSection::accountDisplayName(value), expected) << value.dump();
}

} // namespace
