/*
 * Drives the name dialog with simulated keys and clicks and checks how it ends: rejected, accepted
 * with a trimmed name, or still open. A test builds a DialogFixture, which opens the dialog in a
 * shown window and records the code of its finished signal. Input then goes to the field or to a
 * button found by object name, and the recorded result, the dialog's name and the notice text are
 * compared.
 */
#include "features/restaurant/ui/widgets/add_restaurant_name_dialog.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/widgets/dialog.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/text_field.h"
#include "utils/quenlar_logger.h"

#include "support/click.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

struct DialogFixture {
    ZProviderContainer container{{loggerProvider.overrideWithValue(std::make_shared<QuenlarLogger>())}};
    QWidget window;
    QPointer<AddRestaurantNameDialog> dialog;
    // Stays empty until finished fires, which separates a dialog that is still open from a
    // rejected one, whose code is 0.
    std::optional<int> result;

    DialogFixture()
    {
        window.resize(800, 600);
        window.show();
        dialog = new AddRestaurantNameDialog(container, QStringLiteral("Add a new restaurant"),
                                             QStringLiteral("Create"), &window);
        QObject::connect(dialog, &QDialog::finished, [this](int code) { result = code; });
        dialog->open();
        // Runs the event loop briefly so that pending show and focus events are handled before a
        // test types or checks the focus.
        QTest::qWait(1);
    }
    QLineEdit *field() const { return dialog->nameField()->lineEdit(); }
    QPushButton *button(const char *name) const { return dialog->findChild<QPushButton *>(QString::fromLatin1(name)); }
    QString toast() const
    {
        // The notice is looked up on the window, not on the dialog. No notice and a notice without
        // a label both give an empty text.
        QWidget *notice = ZMessageToast::current(&window);
        if (!notice)
            return {};
        auto *label = notice->findChild<QLabel *>();
        return label ? label->text() : QString();
    }
};

TEST(AddRestaurantNameDialogTest, TheFieldTakesTheFocusAndCancelClosesWithoutAName)
{
    DialogFixture f;
    EXPECT_EQ(f.dialog->nameField()->label(), QStringLiteral("Name"));
    EXPECT_TRUE(f.field()->hasFocus());
    QTest::keyClicks(f.field(), QStringLiteral("Bistro"));
    test_support::click(f.button("addRestaurantCancelButton"), Qt::LeftButton);
    EXPECT_EQ(f.result, std::optional<int>(QDialog::Rejected));
    // "Bistro" was typed before, so the empty name shows that cancelling discards the text.
    EXPECT_TRUE(f.dialog->name().isEmpty());
}

TEST(AddRestaurantNameDialogTest, BlanksShowANoticeOnConfirmAndNothingOnEnter)
{
    DialogFixture f;
    QTest::keyClicks(f.field(), QStringLiteral("   "));
    // Return goes first, while no notice exists, so the notice checked further down can come from
    // the button alone.
    QTest::keyClick(f.field(), Qt::Key_Return);
    EXPECT_FALSE(f.result);
    EXPECT_TRUE(f.toast().isEmpty());

    test_support::click(f.button("addRestaurantConfirmButton"), Qt::LeftButton);
    EXPECT_FALSE(f.result);
    EXPECT_TRUE(f.dialog->isVisible());
    EXPECT_EQ(f.toast(), QStringLiteral("Please enter a name."));
}

TEST(AddRestaurantNameDialogTest, EnterOrConfirmAnswersWithTheTrimmedName)
{
    for (const bool byEnter : {true, false}) {
        DialogFixture f;
        QTest::keyClicks(f.field(), QStringLiteral("  Cafe <b>Nord</b>  "));
        // Qt reports the keypad's Enter as Key_Enter and the main key as Key_Return, so this pass
        // covers the second of the two.
        if (byEnter)
            QTest::keyClick(f.field(), Qt::Key_Enter, Qt::KeypadModifier);
        else
            test_support::click(f.button("addRestaurantConfirmButton"), Qt::LeftButton);
        EXPECT_EQ(f.result, std::optional<int>(QDialog::Accepted)) << byEnter;
        EXPECT_EQ(f.dialog->name(), QStringLiteral("Cafe <b>Nord</b>")) << byEnter;
    }
}

TEST(AddRestaurantNameDialogTest, ShiftEnterNeverConfirms)
{
    DialogFixture f;
    QTest::keyClicks(f.field(), QStringLiteral("Bistro"));
    // The typed name would be accepted otherwise, so Shift is what keeps the result empty.
    QTest::keyClick(f.field(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_FALSE(f.result);
}

} // namespace
