/*
 * Tests the weekly summary schedule dialog on its own and as part of the running settings page.
 * The dialog tests build it directly and look at the values it opens with, the time picker above
 * it and the geometry of its weekday list. The flow test starts the whole app, opens the dialog
 * from its tile and follows a save to the user_settings row in the backend and back to the tile's
 * text. Both go through pickTime() for the time. The flow test also changes the TZ variable of the
 * whole process, so its fixture keeps the old value and puts it back.
 */
#include "features/settings/ui/widgets/settings_value_tile.h"
#include "features/settings/ui/widgets/weekly_summary_schedule_dialog.h"
#include "ui/widgets/button.h"
#include "ui/widgets/time_picker_dialog.h"

#include "../../../../ui/widgets/themed_test.h"
#include "features/settings/ui/settings_pages_fixture.h"
#include "support/click.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimeEdit>

using test_support::Json;
using test_support::waitUntil;

namespace {

// The time picker above `owner`, once it is open.
ZTimePickerDialog *timePicker(QWidget *owner)
{
    // Set anew on every poll, so after a timeout it holds what the last poll found: null, or a
    // picker that is not visible.
    ZTimePickerDialog *picker = nullptr;
    waitUntil([&] {
        picker = owner->findChild<ZTimePickerDialog *>();
        return picker && picker->isVisible();
    });
    return picker;
}

// Opens the picker from the dialog's time row, then confirms `time` with OK, or leaves through
// Cancel when there is none. A failed ASSERT returns from this helper only; the calling test goes
// on.
void pickTime(WeeklySummaryScheduleDialog *dialog, std::optional<QTime> time)
{
    test_support::click(dialog->findChild<QWidget *>(QStringLiteral("scheduleTimeRow")), Qt::LeftButton);
    ZTimePickerDialog *picker = timePicker(dialog);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->timeEdit()->displayFormat(), "HH:mm");
    if (time) {
        picker->timeEdit()->setTime(*time);
        test_support::click(picker->okButton(), Qt::LeftButton);
    } else {
        test_support::click(picker->cancelButton(), Qt::LeftButton);
    }
    // The picker is looked up by type among the dialog's children, so the old one has to be gone
    // before the next call, or timePicker() could find it again.
    ASSERT_TRUE(waitUntil([&] { return dialog->findChild<ZTimePickerDialog *>() == nullptr; }));
}

TEST(WeeklySummaryScheduleDialogTest, OpensOnNormalisedValuesAndPicksTimesOnThe24HourClock)
{
    struct Opening {
        const char *weekday;
        int minutes;
        const char *expectedWeekday;
        int expectedMinutes;
    };
    // Weekday and minutes are normalised apart from each other: " SUNDAY " is trimmed and
    // lowercased, an unknown day becomes monday, and minutes outside 0 to 1439 become 540 (09:00).
    // 1440 is one past 23:59, so it falls back, while 0 is midnight and stays. In the last case
    // only the minutes are replaced and tuesday is kept.
    for (const Opening o : {Opening{"friday", 1110, "friday", 1110}, Opening{" SUNDAY ", 0, "sunday", 0},
                            Opening{"someday", 1440, "monday", 540}, Opening{"tuesday", -1, "tuesday", 540}}) {
        WeeklySummaryScheduleDialog dialog(QString::fromLatin1(o.weekday), o.minutes);
        EXPECT_EQ(dialog.selectedWeekday(), o.expectedWeekday) << o.weekday;
        EXPECT_EQ(dialog.selectedMinutes(), o.expectedMinutes) << o.minutes;
        auto *field = dialog.findChild<QComboBox *>(QStringLiteral("scheduleWeekdayField"));
        // The item's data carries the stored key, its text the label people read.
        EXPECT_EQ(field->currentData().toString(), o.expectedWeekday);
        EXPECT_EQ(field->count(), 7);
        EXPECT_EQ(field->itemText(0), "Monday");
        EXPECT_EQ(field->itemText(6), "Sunday");
    }

    QWidget window;
    window.show();
    auto *dialog = new WeeklySummaryScheduleDialog(QStringLiteral("monday"), 540, &window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    auto *row = dialog->findChild<SettingsValueTile *>(QStringLiteral("scheduleTimeRow"));
    EXPECT_EQ(row->value(), "09:00");
    // Both ends of the day: 23 * 60 + 59 = 1439 and 0. Midnight must count as a chosen time and
    // not as a missing one.
    for (const auto &[time, minutes, text] :
         {std::tuple{QTime(23, 59), 1439, "23:59"}, std::tuple{QTime(0, 0), 0, "00:00"}}) {
        pickTime(dialog, time);
        EXPECT_EQ(dialog->selectedMinutes(), minutes);
        EXPECT_EQ(row->value(), text);
    }
    // A cancelled picker leaves the time that was chosen before.
    pickTime(dialog, std::nullopt);
    // The loop ended on 00:00, so 0 is the value the cancelled picker must leave alone.
    EXPECT_EQ(dialog->selectedMinutes(), 0);
    test_support::click(dialog->findChild<QPushButton *>(QStringLiteral("scheduleSaveButton")), Qt::LeftButton);
    EXPECT_EQ(dialog->selection(), (WeeklySummaryScheduleSelection{QStringLiteral("monday"), 0}));
}

class WeeklySummaryScheduleFlowTest : public test_support::SettingsPagesTest {
protected:
    void SetUp() override
    {
        SettingsPagesTest::SetUp();
        // Null when TZ is not set at all; TearDown() then removes the variable instead of writing
        // an empty one.
        _zone = qgetenv("TZ");
        ownerId = createOwner(QStringLiteral("owner@example.test"));
        insertRestaurant(ownerId, QStringLiteral("Bistro"));
    }
    void TearDown() override
    {
        // Closes the app first, so that it does not go on running under the restored zone.
        SettingsPagesTest::TearDown();
        if (_zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", _zone);
    }

    // Opens the dialog from its tile on the page. Returns null when the tile or the dialog does
    // not turn up, which callers have to check.
    WeeklySummaryScheduleDialog *openSchedule()
    {
        auto *tile = shown<SettingsValueTile>(QStringLiteral("weeklySummaryScheduleTile"));
        EXPECT_NE(tile, nullptr);
        if (!tile)
            return nullptr;
        // A disabled widget ignores key presses, so the tile must be enabled before the key is
        // sent.
        EXPECT_TRUE(waitUntil([&] { return tile->isEnabled(); }));
        // The row answers the keyboard as it answers a click.
        QTest::keyClick(tile, Qt::Key_Space);
        return dialog<WeeklySummaryScheduleDialog>();
    }
    // Returns once the dialog is gone from the window, so the next openSchedule() cannot pick up
    // the old one. That says nothing about the backend: callers poll the row for the write.
    void save(WeeklySummaryScheduleDialog *schedule)
    {
        test_support::click(schedule->findChild<QPushButton *>(QStringLiteral("scheduleSaveButton")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return window->findChild<WeeklySummaryScheduleDialog *>() == nullptr; }));
    }
    QString tileValue() { return shown<SettingsValueTile>(QStringLiteral("weeklySummaryScheduleTile"))->value(); }

    QString ownerId;

private:
    QByteArray _zone;
};

TEST_F(WeeklySummaryScheduleFlowTest, SavesWeekdayTimeAndTheZoneOfAMachineWithDaylightSaving)
{
    // 02:30 on a Sunday does not exist in Berlin on the last Sunday of March; the schedule stores the wall clock.
    qputenv("TZ", "Europe/Berlin");
    // TZ is set before the app starts, so the whole run sees the Berlin zone.
    open(QStringLiteral("owner@example.test"));
    show(QStringLiteral("/settings/notifications"), QStringLiteral("settingsNotificationsPage"));
    ASSERT_TRUE(waitUntil([&] { return tileValue() == "Monday, 09:00"; }));

    // Saving what is stored writes nothing. The first restaurant's selection is written on its own after the
    // sign-in, so it has to land before the log starts, and the check looks at what the schedule writes.
    ASSERT_TRUE(waitUntil([&] { return settingsRow(ownerId)["selected_restaurant_id"].is_string(); }));
    backend.clearRequestLog();
    WeeklySummaryScheduleDialog *schedule = openSchedule();
    ASSERT_NE(schedule, nullptr);
    save(schedule);
    for (const Json &entry : backend.requestLog(QStringLiteral("/rest/v1/user_settings"))) {
        if (entry["method"] == "GET")
            continue;
        // Parsed without exceptions: a body that is not JSON gives a discarded value, for which
        // is_object() is false, so the check passes over it.
        const Json body = Json::parse(entry["body"].get<std::string>(), nullptr, false);
        for (const char *field : {"weekly_summary_weekday", "weekly_summary_time_minutes", "timezone"})
            EXPECT_FALSE(body.is_object() && body.contains(field)) << entry.dump();
    }

    schedule = openSchedule();
    ASSERT_NE(schedule, nullptr);
    auto *weekday = schedule->findChild<QComboBox *>(QStringLiteral("scheduleWeekdayField"));
    // Chosen by key, so neither the order nor the labels of the list matter here.
    weekday->setCurrentIndex(weekday->findData(QStringLiteral("sunday")));
    pickTime(schedule, QTime(2, 30));
    save(schedule);
    // 2 * 60 + 30 = 150: the time is kept as minutes of the wall clock, with no shift for the
    // zone.
    ASSERT_TRUE(waitUntil([&] { return settingsRow(ownerId)["weekly_summary_time_minutes"] == 150; }));
    const Json row = settingsRow(ownerId);
    EXPECT_EQ(row["weekly_summary_weekday"], "sunday");
    EXPECT_EQ(row["timezone"], "Europe/Berlin");
    EXPECT_TRUE(waitUntil([&] { return tileValue() == "Sunday, 02:30"; })) << tileValue().toStdString();

    // A machine whose zone cannot be told writes "Etc/UTC".
    qputenv("TZ", "Nowhere/Atlantis");
    // The app is still running, so the save has to look the zone up again instead of using the one
    // it started with.
    schedule = openSchedule();
    ASSERT_NE(schedule, nullptr);
    pickTime(schedule, QTime(21, 5));
    save(schedule);
    // 21 * 60 + 5 = 1265. This differs from the 150 stored before, so seeing it proves that the
    // second save has landed and the zone below is from that save.
    ASSERT_TRUE(waitUntil([&] { return settingsRow(ownerId)["weekly_summary_time_minutes"] == 1265; }));
    EXPECT_EQ(settingsRow(ownerId)["timezone"], "Etc/UTC");
}

} // namespace

// The weekday list opens with all seven days in full view, nothing behind a scroll arrow, in both themes.
TEST(WeeklySummaryScheduleDialogTest, TheWeekdayListShowsAllSevenDays)
{
    for (const ZBrightness brightness : {ZBrightness::light, ZBrightness::dark}) {
        widget_test::ScopedTheme theme(brightness);
        QWidget window;
        window.resize(800, 600);
        window.show();
        // Opens on the last day. A list too short for seven rows would scroll down to it and cut
        // off the first ones.
        auto *dialog = new WeeklySummaryScheduleDialog(QStringLiteral("sunday"), 540, &window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        auto *field = dialog->findChild<QComboBox *>(QStringLiteral("scheduleWeekdayField"));
        ASSERT_NE(field, nullptr);
        test_support::click(field, Qt::LeftButton);
        QAbstractItemView *list = field->view();
        ASSERT_TRUE(waitUntil([&] { return list->isVisible(); }));
        // Row positions are only worth measuring once the popup's layout has come to rest.
        test_support::settleLayouts();
        // visualRect() answers in viewport coordinates, so rows are compared with the viewport's
        // own rectangle.
        const QRect inView = list->viewport()->rect();
        QStringList cut;
        for (int row = 0; row < field->count(); ++row) {
            const QRect item = list->visualRect(field->model()->index(row, 0));
            // A cut row is noted with its extent: with rows 30 pixels high and a viewport ending
            // at 199, the seventh reads "Sunday 180-209 of 199".
            if (item.top() < inView.top() || item.bottom() > inView.bottom())
                cut << field->itemText(row)
                           + QStringLiteral(" %1-%2 of %3").arg(item.top()).arg(item.bottom()).arg(inView.bottom());
        }
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u' ').toStdString();
        // A scroll range of zero means the list has nowhere to scroll to.
        EXPECT_EQ(list->verticalScrollBar()->maximum(), 0);
        // The list lies inside its window, above or below the field.
        const QRect popup(list->window()->mapToGlobal(QPoint(0, 0)), list->window()->size());
        EXPECT_TRUE(list->window()->screen()->availableGeometry().contains(popup));
        field->hidePopup();
        dialog->reject();
    }
}
