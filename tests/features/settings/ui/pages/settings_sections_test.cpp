/*
 * Drives the settings pages through simulated clicks and keys against a test backend and compares
 * what the widgets show with the stored row and the state held by the providers. A test usually
 * signs a user in with open(), goes to a page with show() and waits for a control to be enabled
 * before it acts. Calls run asynchronously, so results are polled with waitUntil instead of being
 * read right after a click. Failing, late or held answers are injected into the backend before the
 * action that should meet them. A second open() within a test stands for a restart, after which
 * apps.back() is the newest run.
 */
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
#include "support/click.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimeEdit>

using test_support::AppContainer;
using test_support::Json;
using test_support::RouteInjection;
using test_support::runTask;
using test_support::waitUntil;

namespace {

// Each test begins with a registered owner who has one restaurant, but with no program opened by
// this set-up. The tests call open() or openSettled() themselves, which leaves room to arrange the
// backend's answers before sign-in.
class SettingsSectionsTest : public test_support::SettingsPagesTest {
protected:
    void SetUp() override
    {
        SettingsPagesTest::SetUp();
        // The id has to exist before the restaurant can be tied to it. It is also the key with
        // which the settings row is read later on.
        ownerId = createOwner(QStringLiteral("owner@example.test"));
        insertRestaurant(ownerId, QStringLiteral("Bistro"));
    }

    // Looks the widget up on every call, so it also works after a page was built anew. A failed
    // ASSERT_NE leaves only this helper: the failure is recorded and the calling test runs on.
    void clickNamed(const char *name)
    {
        auto *widget = shown<QWidget>(QString::fromLatin1(name));
        ASSERT_NE(widget, nullptr) << name;
        test_support::click(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    // Picks the row of the open choice dialog whose label is `label`.
    void choose(const QString &label)
    {
        auto *choices = dialog<SettingsChoiceDialog>();
        ASSERT_NE(choices, nullptr);
        QListWidget *list = choices->list();
        for (int row = 0; row < list->count(); ++row) {
            // The label is compared exactly, through the accessible text of the row, and the first
            // match wins. The dialog must already be open, so a click on its tile or button comes
            // before this call.
            if (list->item(row)->data(Qt::AccessibleTextRole).toString() == label) {
                // visualItemRect answers in the coordinates of the viewport, so the click is sent
                // to the viewport and not to the list around it.
                test_support::click(list->viewport(), Qt::LeftButton, {},
                                    list->visualItemRect(list->item(row)).center());
                // Leaves at once, because choosing a row ends the dialog and its list may no
                // longer be usable.
                return;
            }
        }
        FAIL() << "no row " << label.toStdString();
    }

    // Opens the console for the owner once its own start-up write is stored.
    void openSettled()
    {
        open(QStringLiteral("owner@example.test"));
        // Tests that inject answers for a POST to user_settings need this wait. A start-up write
        // still under way could use up an injection with times = 1, or receive the failure that
        // was meant for the click.
        ASSERT_TRUE(startUpWriteStored(ownerId));
    }

    // The result can be null while the page does not show the box, which is why the first wait
    // after show() tests the pointer before it asks isEnabled().
    QCheckBox *toggle(const char *name) { return shown<QCheckBox>(QString::fromLatin1(name)); }
    // Gives a null string when the tile is not shown, so a wait on its text simply goes on polling
    // until the tile is there. The tile is looked up anew on each call.
    QString tileValue(const char *name)
    {
        auto *tile = shown<SettingsValueTile>(QString::fromLatin1(name));
        return tile ? tile->value() : QString();
    }
    // Waits for the stored row to have `value` under `column`.
    bool storedAs(const char *column, const Json &value)
    {
        // Reads the row afresh on each poll. Running out of time only returns false and fails
        // nothing by itself, so the callers wrap the result in EXPECT_TRUE or ASSERT_TRUE.
        return waitUntil([&] { return settingsRow(ownerId)[column] == value; });
    }

    // The log entries of the notices shown so far (each holds "[UI] error: " and the text, framed).
    QStringList notices() const { return apps.back()->logEntries().filter(QStringLiteral("[UI] ")); }
    // Accepts the confirmation that is open now. The button that opens it has to be clicked first,
    // as in the `confirmed` helper further down.
    void confirmDialog()
    {
        auto *confirm = dialog<ZConfirmDialog>();
        ASSERT_NE(confirm, nullptr);
        test_support::click(confirm->confirmButton(), Qt::LeftButton);
    }

    QString ownerId;
};

// The message "boom" differs from the texts the tests expect, so a notice that merely passed on
// the backend's own message would not match kSaveFailed.
const QByteArray kBackendFailure = R"({"code":"XX000","message":"boom","details":null,"hint":null})";
// The one notice for a settings row that could not be written, whichever of its columns the action
// was about to change.
const QString kSaveFailed = QStringLiteral("We could not save your changes right now. Please try again.");

// Moves the switches, the threshold, the weekday and the theme away from their start values, then
// opens the program again. The checks before the second open() show that a change was taken over;
// those after it show that it is also read back.
TEST_F(SettingsSectionsTest, EverySettingIsStoredAndFoundAgainAfterARestart)
{
    open(QStringLiteral("owner@example.test"));
    show(QStringLiteral("/settings/notifications"), QStringLiteral("settingsNotificationsPage"));
    ASSERT_TRUE(waitUntil([&] { return toggle("newsletterSwitch") && toggle("newsletterSwitch")->isEnabled(); }));
    // Makes sure that the row exists with its start value before the first click, so that a later
    // match comes from the change made here.
    ASSERT_TRUE(storedAs("email_weekly_summary", true));

    // `before` is the start value, and one click has to turn it round. For the newsletter it is
    // false: the box starts unchecked, the column becomes true and the box ends checked.
    struct Switch {
        const char *name;
        const char *column;
        bool before;
    };
    for (const Switch s : {Switch{"newsletterSwitch", "newsletter_subscribed", false},
                           Switch{"weeklySummarySwitch", "email_weekly_summary", true},
                           Switch{"criticalAlertsSwitch", "email_critical_alerts", true}}) {
        QCheckBox *box = toggle(s.name);
        // The controls are disabled while a change is being stored, and a disabled box ignores
        // clicks. Without this wait the click on the next switch could be lost.
        ASSERT_TRUE(waitUntil([&] { return box->isEnabled(); })) << s.name;
        EXPECT_EQ(box->isChecked(), s.before) << s.name;
        test_support::click(box, Qt::LeftButton, {}, box->rect().center());
        EXPECT_TRUE(storedAs(s.column, !s.before)) << s.name;
        // The row can be written before the page has heard of it, so the box is waited for
        // separately, until it shows the new value and can be used again.
        EXPECT_TRUE(waitUntil([&] { return box->isChecked() == !s.before && box->isEnabled(); })) << s.name;
    }

    EXPECT_EQ(tileValue("criticalThresholdTile"), "<= 2 stars");
    clickNamed("criticalThresholdTile");
    choose(QStringLiteral("<= 4 stars"));
    // The number is what gets stored, not the label of the row: "<= 4 stars" becomes 4.
    EXPECT_TRUE(storedAs("critical_rating_threshold", 4));
    EXPECT_TRUE(waitUntil([&] { return tileValue("criticalThresholdTile") == "<= 4 stars"; }));

    EXPECT_EQ(tileValue("weeklySummaryScheduleTile"), "Monday, 09:00");
    clickNamed("weeklySummaryScheduleTile");
    auto *schedule = dialog<WeeklySummaryScheduleDialog>();
    ASSERT_NE(schedule, nullptr);
    auto *weekday = schedule->findChild<QComboBox *>(QStringLiteral("scheduleWeekdayField"));
    // The day is found by the value behind the entry and not by its translated label. The time is
    // left alone, so "Monday, 09:00" has to become "Friday, 09:00".
    weekday->setCurrentIndex(weekday->findData(QStringLiteral("friday")));
    test_support::click(schedule->findChild<QPushButton *>(QStringLiteral("scheduleSaveButton")), Qt::LeftButton);
    EXPECT_TRUE(storedAs("weekly_summary_weekday", "friday"));
    EXPECT_TRUE(waitUntil([&] { return tileValue("weeklySummaryScheduleTile") == "Friday, 09:00"; }));

    show(QStringLiteral("/settings/preferences"), QStringLiteral("settingsPreferencesPage"));
    auto *picker = shown<ThemeModePicker>(QStringLiteral("themeModePicker"));
    ASSERT_NE(picker, nullptr);
    // The theme is not looked for in the settings row. It is checked on the picker and, after the
    // restart, on its own provider.
    test_support::click(picker->segment(ThemeMode::dark), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return picker->segment(ThemeMode::dark)->isChecked(); }));

    // After a restart of the program every value is back.
    open(QStringLiteral("owner@example.test"));
    show(QStringLiteral("/settings/notifications"), QStringLiteral("settingsNotificationsPage"));
    // The settings arrive some time after the page does. Once this tile shows the stored 4 the row
    // has been loaded, so the switches and the schedule, which come from the same row, are read
    // without a wait of their own.
    ASSERT_TRUE(waitUntil([&] { return tileValue("criticalThresholdTile") == "<= 4 stars"; }));
    EXPECT_TRUE(toggle("newsletterSwitch")->isChecked());
    EXPECT_FALSE(toggle("weeklySummarySwitch")->isChecked());
    EXPECT_FALSE(toggle("criticalAlertsSwitch")->isChecked());
    EXPECT_EQ(tileValue("weeklySummaryScheduleTile"), "Friday, 09:00");
    show(QStringLiteral("/settings/preferences"), QStringLiteral("settingsPreferencesPage"));
    // The earlier pointer belongs to a page of the first run, so the picker has to be looked up
    // again.
    picker = shown<ThemeModePicker>(QStringLiteral("themeModePicker"));
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(waitUntil([&] { return picker->segment(ThemeMode::dark)->isChecked(); }));
    EXPECT_EQ(apps.back()->container().read(themeModeNotifierProvider), ThemeMode::dark);
}

// The label and the button are fetched once, before the change, and asked again afterwards. This
// shows that widgets already on screen change their text in place, without the page being opened
// again.
TEST_F(SettingsSectionsTest, GermanRetranslatesTheOpenPagesAndStaysAfterARestart)
{
    open(QStringLiteral("owner@example.test"));
    show(QStringLiteral("/settings/preferences"), QStringLiteral("settingsPreferencesPage"));
    auto *name = shown<QLabel>(QStringLiteral("settingsLanguageName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "English (US)");
    auto *button = shown<QPushButton>(QStringLiteral("settingsLanguageButton"));
    ASSERT_TRUE(waitUntil([&] { return button->isEnabled(); }));
    test_support::click(button, Qt::LeftButton);

    // The languages by their own names in code-unit order, the current one marked.
    auto *languages = dialog<SettingsChoiceDialog>();
    ASSERT_NE(languages, nullptr);
    QStringList order;
    for (int row = 0; row < languages->list()->count(); ++row)
        order << languages->list()->item(row)->data(Qt::AccessibleTextRole).toString();
    // Code-unit order differs from alphabetical order: "Č" is U+010C and so comes after every name
    // that starts with a plain Latin letter, which puts "Čeština" behind "Svenska". The Greek and
    // Cyrillic names have still higher code units and end the list.
    EXPECT_EQ(order.join(QStringLiteral(", ")).toStdString(),
              "Dansk, Deutsch, English (UK), English (US), Español, Français, Italiano, Nederlands, Polski, Português, "
              "Português (Brasil), Svenska, Čeština, Ελληνικά, Русский");
    EXPECT_EQ(languages->findChildren<QLabel *>(QStringLiteral("settingsChoiceCheck")).size(), 1);
    choose(QStringLiteral("Deutsch"));

    // The row holds the language tag, while the page shows the language's own name, so the two are
    // compared with different texts.
    EXPECT_TRUE(storedAs("language", "de-DE"));
    EXPECT_TRUE(waitUntil([&] { return name->text() == "Deutsch"; }));
    EXPECT_EQ(shown<QLabel>(QStringLiteral("settingsDesktopTitle"))->text(), "Präferenzen");
    EXPECT_EQ(shown<QPushButton>(QStringLiteral("themeModeDark"))->text(), "Dunkel");
    EXPECT_EQ(button->text(), "Ändern");
    // The pages below in the stack and the shell follow as well.
    engine().pop();
    // The hub is reached by going back and not by show(). A page opened after the change would be
    // German anyway and would say nothing about one that was already in the stack.
    ASSERT_TRUE(waitUntil([&] { return engine().currentLocation() == "/settings"; }));
    EXPECT_EQ(shown<QLabel>(QStringLiteral("settingsHubTitle"))->text(), "Einstellungen");

    open(QStringLiteral("owner@example.test"));
    show(QStringLiteral("/settings/preferences"), QStringLiteral("settingsPreferencesPage"));
    // Polled because the language may be applied only after the page has appeared.
    EXPECT_TRUE(waitUntil([&] { return shown<QLabel>(QStringLiteral("settingsLanguageName"))->text() == "Deutsch"; }));
}

TEST_F(SettingsSectionsTest, TheLanguageDialogGoesAwayOnAClickOutsideAndEnterChoosesARow)
{
    open(QStringLiteral("owner@example.test"));
    show(QStringLiteral("/settings/preferences"), QStringLiteral("settingsPreferencesPage"));
    auto *button = shown<QPushButton>(QStringLiteral("settingsLanguageButton"));
    ASSERT_TRUE(waitUntil([&] { return button->isEnabled(); }));
    backend.clearRequestLog();

    // A press outside the dialog, here on the page's back arrow, only closes the dialog.
    test_support::click(button, Qt::LeftButton);
    // A QPointer becomes null when the dialog is deleted, so the waits below can accept a dialog
    // that is hidden as well as one that is gone.
    QPointer<SettingsChoiceDialog> languages = dialog<SettingsChoiceDialog>();
    ASSERT_NE(languages, nullptr);
    auto *back = shown<QWidget>(QStringLiteral("settingsDesktopBackButton"));
    ASSERT_NE(back, nullptr);
    const QPoint outside = back->mapTo(window.get(), back->rect().center());
    // The point has to lie outside the dialog for the test to mean anything. frameGeometry() of a
    // top-level window is in screen coordinates, hence mapToGlobal.
    ASSERT_FALSE(languages->frameGeometry().contains(window->mapToGlobal(outside)));
    // The press goes to the window and not straight to the arrow's widget, so Qt decides who
    // receives it, as with a press by the user.
    test_support::click(window->windowHandle(), Qt::LeftButton, {}, outside);
    EXPECT_TRUE(waitUntil([&] { return !languages || !languages->isVisible(); }));
    // Had the press also reached the arrow, the page would have been left. The unchanged location
    // shows that it was used up by closing the dialog.
    EXPECT_EQ(engine().currentLocation(), "/settings/preferences");

    // The arrow keys move between the rows; Enter chooses the current one.
    test_support::click(button, Qt::LeftButton);
    languages = dialog<SettingsChoiceDialog>();
    ASSERT_NE(languages, nullptr);
    QListWidget *list = languages->list();
    EXPECT_EQ(list->currentItem()->data(Qt::AccessibleTextRole).toString(), "English (US)");
    // The dialog opens with the current language as its current row. One step down from "English
    // (US)" is "Español", so Enter has to store es-ES.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return !languages || !languages->isVisible(); }));
    EXPECT_TRUE(storedAs("language", "es-ES"));
    // The stored row and the language in use are two separate results of the choice, and each gets
    // its own wait.
    EXPECT_TRUE(waitUntil([&] { return ZLocaleState::instance().locale().tag() == "es-ES"; }));
}

// A preferences folder that takes no file: a language or an appearance chosen on the page applies to this run, and
// the notice says that this computer could not keep it. The account's row keeps the language, so that the settings
// and what is shown agree; the next start finds it there once the owner is signed in.
TEST_F(SettingsSectionsTest, AChoiceThisComputerCannotStoreAppliesForThisRunAndSaysSo)
{
    open(QStringLiteral("owner@example.test"));
    show(QStringLiteral("/settings/preferences"), QStringLiteral("settingsPreferencesPage"));
    auto *button = shown<QPushButton>(QStringLiteral("settingsLanguageButton"));
    ASSERT_TRUE(waitUntil([&] { return button->isEnabled(); }));
    // The row must hold its start language before the preferences folder starts to refuse files,
    // so that the German found later can only come from the choice below.
    ASSERT_TRUE(storedAs("language", "en-US"));
    // Only the store on this computer refuses from here on. The backend goes on accepting writes,
    // which is what separates the two results checked below.
    refusePreferenceWrites(true);

    // The notices shown after the first `count`, each as one line.
    const auto noticesAfter = [&](qsizetype count) {
        QStringList lines;
        for (const QString &entry : notices().mid(count))
            lines << AppContainer::unframed(entry);
        // Every entry keeps its "[UI] " mark in the joined text, so counting that mark counts the
        // notices. With nothing new the result is empty.
        return lines.join(u'|');
    };
    // Taken before the click, so that notices from the start or from an earlier step are left out.
    qsizetype before = notices().size();
    clickNamed("themeModeDark");
    const QString notKept =
        QStringLiteral("This choice could not be saved on this computer and may not be kept after Quenlar restarts.");
    ASSERT_TRUE(waitUntil([&] { return notices().size() > before; }));
    // The wait above ends with the first new notice; this line then requires that it is the only
    // one.
    EXPECT_EQ(noticesAfter(before).count(QStringLiteral("[UI] ")), 1) << noticesAfter(before).toStdString();
    EXPECT_TRUE(noticesAfter(before).contains(QStringLiteral("[UI] info: ") + notKept))
        << noticesAfter(before).toStdString();
    // The refused write does not take the choice back: dark is in force for this run.
    EXPECT_EQ(apps.back()->container().read(themeModeNotifierProvider), ThemeMode::dark);

    // Cleared so that the writes counted below belong to the choice of German and not to the
    // start.
    backend.clearRequestLog();
    before = notices().size();
    test_support::click(button, Qt::LeftButton);
    choose(QStringLiteral("Deutsch"));
    // The notice is expected in the language just chosen, so the new language has to be in force
    // before the text of the notice is made.
    const QString notKeptInGerman = QStringLiteral("Diese Auswahl konnte auf diesem Computer nicht gespeichert werden "
                                                   "und bleibt nach einem Neustart von Quenlar möglicherweise nicht "
                                                   "erhalten.");
    ASSERT_TRUE(waitUntil([&] { return notices().size() > before; }));
    EXPECT_TRUE(noticesAfter(before).contains(QStringLiteral("[UI] info: ") + notKeptInGerman))
        << noticesAfter(before).toStdString();
    // The button is enabled again once the change is over, so the checks that follow see a
    // finished state and not one in between.
    EXPECT_TRUE(waitUntil([&] { return button->isEnabled(); }));
    EXPECT_EQ(ZLocaleState::instance().locale().tag(), "de-DE");
    EXPECT_EQ(shown<QLabel>(QStringLiteral("settingsLanguageName"))->text(), "Deutsch");
    // The language writes only: the start's own write of the selected restaurant may land in the same log.
    Json writes = Json::array();
    for (const Json &body : bodiesOf(QStringLiteral("/rest/v1/user_settings"), QStringLiteral("POST"))) {
        if (body.contains("language"))
            writes.push_back(body);
    }
    // Exactly one write means that the local failure caused neither a second attempt nor a write
    // that puts en-US back into the row.
    ASSERT_EQ(writes.size(), 1u) << writes.dump();
    EXPECT_EQ(writes[0]["language"], "de-DE");
    EXPECT_EQ(settingsRow(ownerId)["language"], "de-DE");
    EXPECT_EQ(apps.back()->container().read(settingsNotifierProvider).valueOrNullopt()->language, "de-DE");

    // The next start, with a store that works again: the default appearance, and the account's language once the
    // owner is signed in.
    refusePreferenceWrites(false);
    // Writes are allowed again before this start, so what is missing now was lost in the run
    // before and not refused in this one.
    AppContainer &restarted = open(QStringLiteral("owner@example.test"));
    // Loaded settings alone are not enough: the account's language is applied in a step of its
    // own. The log entry marks the end of that step, before which the provider could still give
    // the default language.
    ASSERT_TRUE(waitUntil([&] {
        return restarted.container().read(settingsNotifierProvider).isData()
               && restarted.logged(QStringLiteral("AuthNotifier.build: language hydration ended"));
    }));
    // The two choices part here. Dark was refused by the folder and has no other copy, so the
    // appearance is back at system; German was kept in the account's row and returns from there.
    EXPECT_EQ(restarted.container().read(themeModeNotifierProvider), ThemeMode::system);
    EXPECT_EQ(restarted.container().read(localeNotifierProvider).tag(), "de-DE");
    // The instance is shared by the whole process and outlives both runs, so the language is put
    // back to the default at the end.
    ZLocaleState::instance().setLocale(ZLocalization::defaultLocale());
}

TEST_F(SettingsSectionsTest, TheThemeLabelsFitTheirSegmentsInEveryLanguage)
{
    open(QStringLiteral("owner@example.test"));
    show(QStringLiteral("/settings/preferences"), QStringLiteral("settingsPreferencesPage"));
    auto *picker = shown<ThemeModePicker>(QStringLiteral("themeModePicker"));
    ASSERT_NE(picker, nullptr);
    // Checks the present layout and leaves the reason in `why`. The text is emptied first on each
    // poll, so after a timeout it describes the last layout and not a sum of all the polls.
    const auto fits = [&](std::string &why) {
        why.clear();
        // Measured in window coordinates. A picker that grew past the window's edge could give
        // each segment enough room and still be cut off, so its right end is checked as well.
        const int right = picker->mapTo(window.get(), QPoint(picker->width(), 0)).x();
        if (right > window->width())
            why = "picker ends at " + std::to_string(right);
        for (const ThemeMode mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark}) {
            QPushButton *segment = picker->segment(mode);
            QFont font = segment->font();
            // Every label is measured in DemiBold, whatever weight its segment has now. Heavier
            // text is usually wider, so a label that passes here also has room in a lighter
            // weight.
            font.setWeight(QFont::DemiBold);
            // The label and the icon with the gap after it, inside the segment's padding and border.
            QStyleOptionButton option;
            option.initFrom(segment);
            // The style takes the padding and border off the segment's rectangle, and initFrom
            // gives it the size and state to work with. What remains is the width for icon and
            // text.
            const int room = segment->style()->subElementRect(QStyle::SE_PushButtonContents, &option, segment).width();
            // The 4 is the gap in pixels between icon and text. With a 16 pixel icon and a 50
            // pixel label, 70 are needed: a room of 70 passes and one of 69 is reported.
            const int needed = QFontMetrics(font).horizontalAdvance(segment->text()) + segment->iconSize().width() + 4;
            if (needed > room)
                why += " " + segment->text().toStdString() + " needs " + std::to_string(needed) + " of "
                       + std::to_string(room);
        }
        return why.empty();
    };
    std::string why;
    // Each language is tried in a narrow and in a wide window. The locale is set directly, without
    // the dialog or the backend, as only the layout matters here.
    for (const int width : {340, 1280}) {
        setWidth(width, 900);
        for (const ZSupportedAppLanguage &language : ZLocalization::supportedLanguages()) {
            ZLocaleState::instance().setLocale(language.locale);
            // New texts and sizes may take effect only after some events have run, so each
            // combination gets up to five seconds. `why` is printed after the wait and then holds
            // the last reason.
            EXPECT_TRUE(waitUntil([&] { return fits(why); }, std::chrono::seconds(5)))
                << language.locale.tag().toStdString() << " at " << width << ": " << why;
        }
    }
    // With room enough the labels keep their own size.
    ZLocaleState::instance().setLocale(ZLocalization::defaultLocale());
    // The loop ends at a width of 1280, so this runs in the wide window. A style sheet on the
    // segment itself would mean that its label is still being adjusted to a lack of room.
    EXPECT_TRUE(waitUntil([&] { return picker->segment(ThemeMode::system)->styleSheet().isEmpty(); }));
}

// Every action of the settings pages when its call fails: the notice of that action, and nothing changed.
TEST_F(SettingsSectionsTest, AFailedActionShowsItsNoticeAndChangesNothing)
{
    // The start's own write has to be over, or it would meet an injected failure or change the row
    // after the copy below was taken.
    openSettled();
    show(QStringLiteral("/settings/notifications"), QStringLiteral("settingsNotificationsPage"));
    ASSERT_TRUE(waitUntil([&] { return toggle("newsletterSwitch") && toggle("newsletterSwitch")->isEnabled(); }));
    // All cases are compared with this one copy and not with the state after the case before, so a
    // change that slipped through stays visible in the later cases too.
    const Json before = settingsRow(ownerId);
    const auto failWrites = [&] {
        backend.inject({.path = QStringLiteral("/rest/v1/user_settings"),
                        .method = QStringLiteral("POST"),
                        .status = 500,
                        .body = kBackendFailure});
    };
    // Returns the function that injects the failure later, when the loop reaches the case. `path`
    // is captured by value because the parameter itself no longer exists by then.
    const auto failPath = [&](const char *path) {
        return [this, path] {
            backend.inject({.path = QString::fromLatin1(path),
                            .method = QStringLiteral("POST"),
                            .status = 500,
                            .body = R"({"error":"boom","message":"boom"})"});
        };
    };
    const auto clickSwitch = [&](const char *name) {
        return [this, name] {
            QCheckBox *box = toggle(name);
            // The switches are disabled while a change or the first load is under way, and a click
            // on a disabled box would start no call to fail.
            ASSERT_TRUE(waitUntil([&] { return box->isEnabled(); })) << name;
            test_support::click(box, Qt::LeftButton, {}, box->rect().center());
        };
    };
    // Opens the confirmation behind the named button and accepts it, since these actions send
    // nothing until they are confirmed.
    const auto confirmed = [&](const char *button) {
        return [this, button] {
            clickNamed(button);
            confirmDialog();
        };
    };
    // `arrange` and `act` are kept apart because the loop counts the notices between them: the
    // failure is in place first, then the count is taken, and only then is the page used.
    struct Failure {
        const char *action;
        const char *location;
        const char *page;
        std::function<void()> arrange;
        std::function<void()> act;
        QString notice;
    };
    const Failure failures[] = {
        {"newsletter", "/settings/notifications", "settingsNotificationsPage", failWrites,
         clickSwitch("newsletterSwitch"), kSaveFailed},
        {"weekly summary", "/settings/notifications", "settingsNotificationsPage", failWrites,
         clickSwitch("weeklySummarySwitch"), kSaveFailed},
        {"critical alerts", "/settings/notifications", "settingsNotificationsPage", failWrites,
         clickSwitch("criticalAlertsSwitch"), kSaveFailed},
        {"threshold", "/settings/notifications", "settingsNotificationsPage", failWrites,
         [&] {
             clickNamed("criticalThresholdTile");
             choose(QStringLiteral("<= 4 stars"));
         },
         kSaveFailed},
        {"language", "/settings/preferences", "settingsPreferencesPage", failWrites,
         [&] {
             clickNamed("settingsLanguageButton");
             choose(QStringLiteral("Deutsch"));
         },
         kSaveFailed},
        {"e-mail change", "/settings/account", "settingsAccountPage",
         failPath("/functions/v1/account-request-email-change"), confirmed("settingsChangeEmailButton"),
         QStringLiteral("We could not start the email change right now.")},
        {"password", "/settings/account", "settingsAccountPage", failPath("/auth/v1/recover"),
         confirmed("settingsChangePasswordButton"), QStringLiteral("Authentication failed. Please try again.")},
        {"deletion request", "/settings/account", "settingsAccountPage",
         failPath("/functions/v1/account-request-account-deletion"), confirmed("settingsDeleteAccountButton"),
         QStringLiteral("We could not send the account deletion email right now.")},
    };
    for (const Failure &failure : failures) {
        SCOPED_TRACE(failure.action);
        show(QString::fromLatin1(failure.location), QString::fromLatin1(failure.page));
        // Clears what the case before left behind. It has to come before arrange(), as it would
        // otherwise remove the failure just injected.
        backend.clearInjections();
        backend.clearOutbox();
        failure.arrange();
        const qsizetype shownBefore = notices().size();
        failure.act();
        EXPECT_TRUE(waitUntil([&] { return notices().size() > shownBefore; }));
        const QStringList shown = notices().mid(shownBefore);
        // More than one notice would mean that the same failure was reported twice, for instance
        // by the page and again by a layer below it.
        EXPECT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
        // The entry is framed, so the text is searched for inside it and not compared as a whole.
        // The "error" level is part of the match.
        EXPECT_TRUE(shown.join(u'|').contains(QStringLiteral("[UI] error: ") + failure.notice))
            << shown.join(u'|').toStdString();
        // The notice may appear while the action is still finishing. The state is compared only
        // when no change is pending any more.
        EXPECT_TRUE(waitUntil([&] { return !apps.back()->container().read(settingsMutationPendingProvider); }));
        refusePreferenceWrites(false);
        // Nothing changed: the row, the language, the theme, the mail and the signed-in state are as before.
        for (const char *column :
             {"language", "newsletter_subscribed", "email_weekly_summary", "email_critical_alerts",
              "critical_rating_threshold", "weekly_summary_weekday", "weekly_summary_time_minutes"})
            EXPECT_EQ(settingsRow(ownerId)[column], before[column]) << column;
        // Matters most for the language case: German was picked, but as the write failed the
        // program has to be in English.
        EXPECT_EQ(ZLocaleState::instance().locale().tag(), "en-US");
        EXPECT_EQ(apps.back()->container().read(themeModeNotifierProvider), ThemeMode::system);
        // The mail actions must not have sent anything when their call was answered with an error.
        EXPECT_TRUE(backend.outbox().empty()) << backend.outbox().dump();
        EXPECT_EQ(apps.back()->container().read(authNotifierProvider), ZAuthState::authenticated);
        EXPECT_EQ(engine().currentLocation(), QString::fromLatin1(failure.location));
    }
    // What the page shows is the stored state.
    show(QStringLiteral("/settings/notifications"), QStringLiteral("settingsNotificationsPage"));
    // A click turns a box over by itself, so a failed write could leave it in the wrong position.
    // The boxes have to show the stored values again.
    EXPECT_FALSE(toggle("newsletterSwitch")->isChecked());
    EXPECT_TRUE(toggle("weeklySummarySwitch")->isChecked());
    EXPECT_TRUE(toggle("criticalAlertsSwitch")->isChecked());
    EXPECT_EQ(tileValue("criticalThresholdTile"), "<= 2 stars");
    show(QStringLiteral("/settings/preferences"), QStringLiteral("settingsPreferencesPage"));
    EXPECT_EQ(shown<QLabel>(QStringLiteral("settingsLanguageName"))->text(), "English (US)");
    EXPECT_TRUE(shown<ThemeModePicker>(QStringLiteral("themeModePicker"))->segment(ThemeMode::system)->isChecked());
}

// An action whose page was left while its call waited completes that call and shows nothing.
TEST_F(SettingsSectionsTest, LeavingAPageWhileItsActionWaitsShowsNothingAndStaysWhereTheOwnerWent)
{
    openSettled();
    // As no notice is expected, the log text in `logged` is the sign that the call came to its
    // end. `slow` is the answer held back until the page has been left.
    struct Waiting {
        const char *action;
        const char *location;
        const char *page;
        RouteInjection slow;
        const char *ready; // enabled once the page can act
        std::function<void()> act;
        const char *logged; // the end of the call
    };
    const Waiting cases[] = {
        {"newsletter",
         "/settings/notifications",
         "settingsNotificationsPage",
         {.path = QStringLiteral("/rest/v1/user_settings"),
          .method = QStringLiteral("POST"),
          .status = 500,
          .body = kBackendFailure,
          .times = 1,
          .held = true},
         "newsletterSwitch",
         [&] {
             QCheckBox *box = toggle("newsletterSwitch");
             test_support::click(box, Qt::LeftButton, {}, box->rect().center());
         },
         "SettingsNotifier.updateNotificationSettings failed"},
        {"e-mail change",
         "/settings/account",
         "settingsAccountPage",
         {.path = QStringLiteral("/functions/v1/account-request-email-change"),
          .status = 500,
          .body = R"({"error":"boom"})",
          .times = 1,
          .held = true},
         "settingsChangeEmailButton",
         [&] {
             clickNamed("settingsChangeEmailButton");
             confirmDialog();
         },
         "AuthNotifier.requestEmailChange failed"},
        {"password",
         "/settings/account",
         "settingsAccountPage",
         {.path = QStringLiteral("/auth/v1/recover"), .status = 500, .body = "{}", .times = 1, .held = true},
         "settingsChangePasswordButton",
         [&] {
             clickNamed("settingsChangePasswordButton");
             confirmDialog();
         },
         "AuthNotifier.resetPassword failed"},
    };
    for (const Waiting &c : cases) {
        SCOPED_TRACE(c.action);
        show(QString::fromLatin1(c.location), QString::fromLatin1(c.page));
        // The section shows the stored settings and waits for no change.
        ASSERT_TRUE(waitUntil([&] {
            // Looked up on each poll, as the control may not be there yet right after show().
            auto *ready = shown<QWidget>(QString::fromLatin1(c.ready));
            return ready && ready->isEnabled();
        })) << c.ready;
        // With an empty log, any later entry for the path stems from this action. The old
        // injections go before the new one is set, whose number is needed to release it.
        backend.clearRequestLog();
        backend.clearInjections();
        const int held = backend.inject(c.slow);
        const qsizetype shownBefore = notices().size();
        c.act();
        // The request must have reached the backend before the page is left, or the test would
        // show only that a page can be left before its call begins.
        ASSERT_TRUE(waitUntil([&] { return !backend.requestLog(c.slow.path).empty(); }));
        engine().go(QStringLiteral("/settings"));
        ASSERT_TRUE(waitUntil([&] { return engine().currentLocation() == "/settings"; }));
        // Released only now that the owner is on another page, so the failure arrives when the
        // page that asked is no longer in front.
        backend.release(held);
        // The call still runs to its end.
        EXPECT_TRUE(waitUntil([&] { return apps.back()->logged(QString::fromLatin1(c.logged)); }));
        // The pending state is held by the container and not by the page, so it has to end even
        // though the page was left. Otherwise the settings controls would stay disabled on the
        // next visit.
        EXPECT_TRUE(waitUntil([&] { return !apps.back()->container().read(settingsMutationPendingProvider); }));
        // Gives a notice that was queued at the end of the call the chance to appear before the
        // count is compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(notices().size(), shownBefore) << notices().mid(shownBefore).join(u'|').toStdString();
        EXPECT_EQ(engine().currentLocation(), "/settings");
    }
}

TEST_F(SettingsSectionsTest, AnAccountWithoutAnAddressCannotAskForAddressOrPasswordMail)
{
    // The backend's sign-in answers with a user that has no e-mail address.
    test_support::BackendSession session = backend.signIn(QStringLiteral("owner@example.test"), password);
    ASSERT_FALSE(session.accessToken.isEmpty());
    Json answer = session.raw;
    answer["user"]["email"] = "";
    // Set before open(), whose sign-in receives the changed answer. With times = 1, later requests
    // to this path are answered by the backend itself.
    backend.inject({.path = QStringLiteral("/auth/v1/token"),
                    .method = QStringLiteral("POST"),
                    .status = 200,
                    .body = QByteArray::fromStdString(answer.dump()),
                    .times = 1});
    open(QStringLiteral("owner@example.test"));
    show(QStringLiteral("/settings/account"), QStringLiteral("settingsAccountPage"));
    auto *address = shown<QLabel>(QStringLiteral("settingsAccountEmail"));
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->text(), "Unknown account");
    EXPECT_EQ(address->property("textStyle").toString(), "titleSmall");
    // findChild also finds hidden labels, which is needed here: the label exists, but it must not
    // be visible.
    EXPECT_FALSE(window->findChild<QLabel *>(QStringLiteral("settingsAccountName"))->isVisible());
    // Both mails would go to the account's address, so without one their buttons are disabled. The
    // three actions in the next loop stay available.
    for (const char *name : {"settingsChangeEmailButton", "settingsChangePasswordButton"})
        EXPECT_FALSE(shown<QPushButton>(QString::fromLatin1(name))->isEnabled()) << name;
    for (const char *name : {"settingsOpenWebPortalButton", "settingsLogoutButton", "settingsDeleteAccountButton"})
        EXPECT_TRUE(shown<QPushButton>(QString::fromLatin1(name))->isEnabled()) << name;
}

TEST_F(SettingsSectionsTest, WhileAChangeIsPendingOnlyTheSettingsControlsWait)
{
    openSettled();
    show(QStringLiteral("/settings/notifications"), QStringLiteral("settingsNotificationsPage"));
    QCheckBox *newsletter = toggle("newsletterSwitch");
    ASSERT_TRUE(waitUntil([&] { return newsletter->isEnabled(); }));
    // No status is given, only a delay: the write succeeds, but 1.5 seconds late. That leaves time
    // to look at the page while the change is pending.
    backend.inject({.path = QStringLiteral("/rest/v1/user_settings"),
                    .method = QStringLiteral("POST"),
                    .delayMs = 1500,
                    .times = 1});
    test_support::click(newsletter, Qt::LeftButton, {}, newsletter->rect().center());
    // The pointer is kept, as the same bar has to be hidden again when the change is over.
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
    // The box alone could show the new value without its being stored, so the row is checked as
    // well.
    EXPECT_TRUE(storedAs("newsletter_subscribed", true));

    // The same on the preferences page, where the theme picker stays usable.
    show(QStringLiteral("/settings/preferences"), QStringLiteral("settingsPreferencesPage"));
    auto *language = shown<QPushButton>(QStringLiteral("settingsLanguageButton"));
    ASSERT_TRUE(waitUntil([&] { return language->isEnabled(); }));
    backend.inject({.path = QStringLiteral("/rest/v1/user_settings"),
                    .method = QStringLiteral("POST"),
                    .delayMs = 1500,
                    .times = 1});
    // Started on the notifier and not by a control of this page, so the page can learn of the
    // change only through the shared state. The task is not waited for, because the checks below
    // need it still under way.
    fireAndForget(apps.back()->container().readNotifier(settingsNotifierProvider)->updateThreshold(3));
    ASSERT_TRUE(waitUntil([&] { return !language->isEnabled(); }));
    EXPECT_NE(shown<QProgressBar>(QStringLiteral("settingsMutationProgress")), nullptr);
    auto *picker = shown<ThemeModePicker>(QStringLiteral("themeModePicker"));
    // The theme has its own notifier and takes no part in the settings change, so none of its
    // three segments has to wait.
    for (const ThemeMode mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark})
        EXPECT_TRUE(picker->segment(mode)->isEnabled());
    EXPECT_TRUE(storedAs("critical_rating_threshold", 3));
    // The row being stored is not yet the end for the page; the button has to come back by itself.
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

    // `submit` is the object name expected on the confirming button, which shows that the button
    // of the page opened its own confirmation and not another one.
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
        // Cleared once for both rounds, the cancelled and the confirmed one, so the count at the
        // end covers them together.
        backend.clearRequestLog();
        // Cancelling the confirmation sends nothing.
        clickNamed(flow.button);
        auto *confirm = dialog<ZConfirmDialog>();
        ASSERT_NE(confirm, nullptr) << flow.button;
        test_support::click(confirm->cancelButton(), Qt::LeftButton);
        // The first dialog has to be gone before the button is clicked again, so that the next
        // lookup finds the second dialog.
        ASSERT_TRUE(waitUntil([&] { return !confirm || !confirm->isVisible(); }));
        clickNamed(flow.button);
        confirm = dialog<ZConfirmDialog>();
        ASSERT_NE(confirm, nullptr) << flow.button;
        EXPECT_EQ(confirm->confirmButton()->objectName(), flow.submit);
        test_support::click(confirm->confirmButton(), Qt::LeftButton);
        EXPECT_TRUE(waitForToast(QString::fromUtf8(flow.toast))) << flow.button << " " << toastText().toStdString();
        const Json requests = backend.requestLog(QString::fromLatin1(flow.path));
        // One request for two openings of the dialog: had cancelling sent anything as well, there
        // would be two.
        ASSERT_EQ(requests.size(), 1u) << flow.path;
        if (QString::fromLatin1(flow.path).startsWith(QStringLiteral("/functions"))) {
            // The log keeps the body as a string, so it is parsed once more. Only the paths under
            // /functions are checked for the language, not the password request.
            EXPECT_EQ(Json::parse(requests[0]["body"].get<std::string>())["language"], "en-US");
        }
    }
    // The deletion happens from the e-mail's link: the owner is still signed in on the account page.
    EXPECT_EQ(engine().currentLocation(), "/settings/account");
    EXPECT_EQ(apps.back()->container().read(authNotifierProvider), ZAuthState::authenticated);

    clickNamed("settingsLogoutButton");
    EXPECT_TRUE(waitUntil([&] { return engine().currentLocation() == "/login"; }));
    // The sign-in page alone does not prove the sign-out, so the state is read too.
    EXPECT_EQ(apps.back()->container().read(authNotifierProvider), ZAuthState::unauthenticated);
}

// Takes an account of its own, as the owner made in SetUp has no name. It also gets its own
// restaurant, since the one from SetUp belongs to that owner.
TEST_F(SettingsSectionsTest, ADisplayNameStandsAboveTheAddressAsPlainText)
{
    const QString named =
        backend.createUser(QStringLiteral("named@example.test"), password, Json{{"name", "  <b>Ana</b>  "}});
    insertRestaurant(named, QStringLiteral("Casa"));
    open(QStringLiteral("named@example.test"));
    show(QStringLiteral("/settings/account"), QStringLiteral("settingsAccountPage"));
    auto *name = shown<QLabel>(QStringLiteral("settingsAccountName"));
    ASSERT_NE(name, nullptr);
    // The spaces around the name are dropped, while the tags stay in the text as they were typed.
    EXPECT_EQ(name->text(), "<b>Ana</b>");
    // text() returns the same string in every format, so it cannot show how the label is drawn.
    // With QLabel's default format the tags would be taken as markup and the name would appear in
    // bold.
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    // Only a string with something left after trimming counts as a name. Blanks, a number, an
    // object without the key and a null value all give no name at all, which is different from an
    // empty one.
    const std::pair<Json, std::optional<QString>> metadata[] = {{Json{{"name", "  Ana "}}, QStringLiteral("Ana")},
                                                                {Json{{"name", "   "}}, std::nullopt},
                                                                {Json{{"name", 7}}, std::nullopt},
                                                                {Json::object(), std::nullopt},
                                                                {Json(), std::nullopt}};
    // Calls the function directly, so the odd values need neither an account nor a page of their
    // own.
    for (const auto &[value, expected] : metadata)
        EXPECT_EQ(AccountSection::accountDisplayName(value), expected) << value.dump();
}

} // namespace
