/*
 * Checks from a table which result a dialog finishes with when Enter or Escape is pressed on a
 * given widget. Small factories bring the different dialog constructors to one signature, so that
 * a single loop can build the dialog, focus a child by its object name, send one key and compare
 * the result code. The provider container is shared by all cases, while the parent window and the
 * dialog are new for each, so no focus or result carries over.
 */
#include "features/ai_insights/ui/widgets/summary_delete_dialog.h"
#include "features/qr_codes/ui/widgets/bulk_create_tables_dialog.h"
#include "features/qr_codes/ui/widgets/table_label_dialog.h"
#include "features/restaurant/ui/widgets/add_restaurant_name_dialog.h"
#include "features/settings/ui/widgets/settings_choice_dialog.h"
#include "features/settings/ui/widgets/weekly_summary_schedule_dialog.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/time_picker_dialog.h"
#include "utils/quenlar_logger.h"

#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimeEdit>

#include <functional>
#include <optional>

namespace {

using Factory = std::function<QDialog *(QWidget *parent, ZProviderContainer &container)>;

// The factories return a dialog owned by its parent. The container parameter stays unnamed where a
// dialog does not need it, but has to be there to fit Factory.
QDialog *confirmDialog(QWidget *parent, ZProviderContainer &)
{
    return new ZConfirmDialog({.title = QStringLiteral("Delete?"), .confirmLabel = QStringLiteral("Delete")}, parent);
}
QDialog *summaryDeleteDialog(QWidget *parent, ZProviderContainer &) { return new SummaryDeleteDialog(parent); }
QDialog *tableLabelDialog(QWidget *parent, ZProviderContainer &container)
{
    return new TableLabelDialog(container, QStringLiteral("Rename"), QStringLiteral("Save"), QStringLiteral("Bar"),
                                parent);
}
QDialog *restaurantNameDialog(QWidget *parent, ZProviderContainer &container)
{
    auto *dialog = new AddRestaurantNameDialog(container, QStringLiteral("Add"), QStringLiteral("Add"), parent);
    // The cases send nothing but the one key, so the name is filled in here; the accepting cases
    // submit "Bistro".
    dialog->nameField()->setText(QStringLiteral("Bistro"));
    return dialog;
}
QDialog *bulkCreateDialog(QWidget *parent, ZProviderContainer &container)
{
    // The creation callback completes at once and creates nothing, so accepting the dialog needs
    // no backend.
    return new BulkCreateTablesDialog(
        container, 1, [](int) -> QCoro::Task<void> { co_return; }, parent);
}
QDialog *choiceDialog(QWidget *parent, ZProviderContainer &)
{
    // The current value 2 is the one paired with "Dark". The list therefore opens with an existing
    // choice, and Enter can accept it without moving the selection first.
    SettingsChoiceDialog::Options options{.title = QStringLiteral("Theme"),
                                          .choices = {{QStringLiteral("Light"), 1}, {QStringLiteral("Dark"), 2}},
                                          .current = 2,
                                          .cancelButton = true};
    return new SettingsChoiceDialog(std::move(options), parent);
}
QDialog *scheduleDialog(QWidget *parent, ZProviderContainer &)
{
    return new WeeklySummaryScheduleDialog(QStringLiteral("monday"), 540, parent);
}
QDialog *timePicker(QWidget *parent, ZProviderContainer &)
{
    return new ZTimePickerDialog(QStringLiteral("Time"), QTime(9, 30), parent);
}

// Every dialog of the console finishes from the keyboard: Enter on a focused button presses it, Enter in a field
// presses the default button (or the dialog's own submit), Escape cancels, whatever has the focus.
TEST(DialogKeys, EnterPressesTheFocusedButtonOrInAFieldTheDefaultOneAndEscapeCancels)
{
    struct Case {
        // Used in the failure trace only; the dialog itself comes from make.
        const char *dialog;
        Factory make;
        const char *focus; // the object name of the widget that has the focus
        Qt::Key key;
        // The code that QDialog::finished is expected to deliver.
        int result;
    };
    // Plain int copies of the enumerators, because finished() delivers an int and Case stores one.
    constexpr int accepted = QDialog::Accepted;
    constexpr int rejected = QDialog::Rejected;
    // Key_Return is the main Enter key and Key_Enter the one on the keypad; both have to work. The
    // rows with a focused Cancel button expect a rejection on Enter, which shows that the focused
    // button wins over the default one. The Escape row on the confirm button shows the reverse:
    // there the focus must not matter.
    const std::vector<Case> cases = {
        {"confirm", confirmDialog, "confirmDialogConfirmButton", Qt::Key_Return, accepted},
        {"confirm", confirmDialog, "confirmDialogCancelButton", Qt::Key_Enter, rejected},
        {"confirm", confirmDialog, "confirmDialogConfirmButton", Qt::Key_Escape, rejected},
        {"summary deletion", summaryDeleteDialog, "deleteSummaryConfirmButton", Qt::Key_Return, accepted},
        {"summary deletion", summaryDeleteDialog, "deleteSummaryCancelButton", Qt::Key_Return, rejected},
        {"summary deletion", summaryDeleteDialog, "deleteSummaryCancelButton", Qt::Key_Escape, rejected},
        {"table label", tableLabelDialog, "tableLabelField", Qt::Key_Return, accepted},
        {"table label", tableLabelDialog, "tableLabelCancelButton", Qt::Key_Return, rejected},
        {"table label", tableLabelDialog, "tableLabelConfirmButton", Qt::Key_Enter, accepted},
        {"table label", tableLabelDialog, "tableLabelField", Qt::Key_Escape, rejected},
        {"restaurant name", restaurantNameDialog, "addRestaurantNameField", Qt::Key_Return, accepted},
        {"restaurant name", restaurantNameDialog, "addRestaurantCancelButton", Qt::Key_Return, rejected},
        {"restaurant name", restaurantNameDialog, "addRestaurantConfirmButton", Qt::Key_Return, accepted},
        {"restaurant name", restaurantNameDialog, "addRestaurantNameField", Qt::Key_Escape, rejected},
        {"bulk create", bulkCreateDialog, "bulkCreateCountField", Qt::Key_Return, accepted},
        {"bulk create", bulkCreateDialog, "bulkCreateCancelButton", Qt::Key_Return, rejected},
        {"bulk create", bulkCreateDialog, "bulkCreateCountField", Qt::Key_Escape, rejected},
        {"settings choice", choiceDialog, "settingsChoiceList", Qt::Key_Return, accepted},
        {"settings choice", choiceDialog, "settingsChoiceCancelButton", Qt::Key_Return, rejected},
        {"settings choice", choiceDialog, "settingsChoiceList", Qt::Key_Escape, rejected},
        {"schedule", scheduleDialog, "scheduleSaveButton", Qt::Key_Return, accepted},
        {"schedule", scheduleDialog, "scheduleCancelButton", Qt::Key_Return, rejected},
        {"schedule", scheduleDialog, "scheduleWeekdayField", Qt::Key_Return, accepted},
        {"schedule", scheduleDialog, "scheduleTimeRow", Qt::Key_Enter, accepted},
        {"schedule", scheduleDialog, "scheduleTimeRow", Qt::Key_Escape, rejected},
        {"time picker", timePicker, "timePickerEdit", Qt::Key_Return, accepted},
        {"time picker", timePicker, "timePickerOkButton", Qt::Key_Return, accepted},
        {"time picker", timePicker, "timePickerCancelButton", Qt::Key_Return, rejected},
        {"time picker", timePicker, "timePickerEdit", Qt::Key_Escape, rejected},
    };
    // Created outside the loop so that it outlives the dialogs that were given it. Its logger
    // drops what it receives.
    ZProviderContainer container({loggerProvider.overrideWithValue(
        std::make_shared<QuenlarLogger>([](QuenlarLogger::Level, const QStringList &) {}))});
    for (const Case &c : cases) {
        // All cases fail at the same source lines, so the trace is what tells which dialog, widget
        // and key was being tried.
        const std::string trace = std::string(c.dialog) + " / " + c.focus + " / key " + std::to_string(int(c.key));
        SCOPED_TRACE(trace);
        QWidget window;
        window.resize(900, 700);
        window.show();
        // Becomes null by itself if the dialog is deleted on closing, which the check and the
        // deletion at the end of the loop depend on.
        QPointer<QDialog> dialog = c.make(&window, container);
        // Empty means "not finished yet". A plain int could not tell that from QDialog::Rejected,
        // which is 0.
        std::optional<int> result;
        QObject::connect(dialog, &QDialog::finished, [&result](int code) { result = code; });
        // open() returns at once, unlike exec(), so the test can go on to send the key.
        dialog->open();
        // A fatal assertion inside the loop leaves the whole test, so the remaining cases are not
        // run after it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        // The dialogs hand the focus to their first field on the next turn.
        QApplication::processEvents();
        // The lookup is by object name: renaming a widget in a dialog ends the test at the next
        // assertion.
        auto *target = dialog->findChild<QWidget *>(QString::fromLatin1(c.focus));
        ASSERT_NE(target, nullptr);
        // A ZTextField wraps a line edit, and that inner widget is what has to get the focus and
        // the key. Other targets receive them directly.
        auto *field = qobject_cast<ZTextField *>(target);
        QWidget *receiver = field ? field->lineEdit() : target;
        // Has to come after the events were processed; otherwise the dialog's own focus change
        // would take the focus away from the target again.
        receiver->setFocus(Qt::TabFocusReason);
        QTest::keyClick(receiver, c.key);
        // A dialog may finish on a later turn of the event loop, for example when its submit runs
        // through a coroutine, so the result is waited for.
        EXPECT_TRUE(test_support::waitUntil([&] { return result.has_value(); }));
        // An empty optional never equals an int, so a dialog that did not finish fails here too,
        // without an invalid access.
        EXPECT_EQ(result, c.result);
        // Nothing opened above the dialog on the way (the schedule's time row opens its picker on Space or a click).
        if (dialog) {
            EXPECT_EQ(dialog->findChild<ZTimePickerDialog *>(), nullptr);
        }
        // Deleting a null pointer does nothing, so this also holds for a dialog that is already
        // gone. A remaining one removes itself from the window's children, and the window does not
        // delete it again.
        delete dialog.data();
    }
}

} // namespace
