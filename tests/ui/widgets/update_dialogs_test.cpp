/*
 * Drives the update dialogs the way a user would: it opens one, finds it among the application's
 * top-level windows, compares its texts and clicks its buttons. An install offer is a coroutine
 * whose answer lands in a shared optional, so a test can examine the dialog while the task is
 * pending and read the answer once the task has run to its end. A notice gives no answer; the
 * tests wait until it has been destroyed. The language is process-wide state, so tear-down puts it
 * back and deletes dialogs a failed test left open.
 */
#include "ui/locale/locale_state.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/update_dialogs.h"

#include "support/click.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// The open update dialog: the design's own dialog, never a platform message box with its native icon.
ZConfirmDialog *openUpdateDialog()
{
    // The wait's own result is dropped because a null return already tells the caller that no
    // dialog came up within 60 s.
    ZConfirmDialog *found = nullptr;
    (void)QTest::qWaitFor(
        [&found] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<ZConfirmDialog *>(widget);
                // Visibility counts: a dialog that is hidden but not yet deleted is passed over.
                // With several visible matches the last in the list wins, so a test closes one
                // dialog before it looks for the next.
                if (box && box->objectName() == QLatin1String("updateDialog") && box->isVisible())
                    found = box;
            }
            return found != nullptr;
        },
        60000);
    return found;
}

QString messageOf(const QDialog *box)
{
    // A missing label gives an empty text, so the caller's comparison fails instead of the test
    // crashing on a null pointer.
    auto *message = box->findChild<QLabel *>(QStringLiteral("confirmDialogMessage"));
    return message ? message->text() : QString();
}

// The item and the result pointer are taken by value, so they live in the coroutine's frame while
// it waits for the click. The dialogs are only referenced and must outlive the task. The optional
// stays empty until an answer has come.
QCoro::Task<void> answerOffer(ZUpdateDialogs &dialogs, ZAppcastItem item, std::shared_ptr<std::optional<bool>> result)
{
    const bool accepted = co_await dialogs.confirmInstall(std::move(item), QStringLiteral("1.2.0"));
    *result = accepted;
}

class UpdateDialogsTest : public testing::Test {
protected:
    void TearDown() override
    {
        ZLocaleState::instance().setLocale(ZLocalization::defaultLocale());
        // Collected first and deleted afterwards through guarded pointers: if deleting one dialog
        // takes another with it, that pointer turns null and its delete does nothing.
        QList<QPointer<ZConfirmDialog>> open;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<ZConfirmDialog *>(widget))
                open << dialog;
        }
        for (const QPointer<ZConfirmDialog> &dialog : open)
            delete dialog.data();
    }
    ZUpdateDialogs dialogs;
};

TEST_F(UpdateDialogsTest, theOfferIsAnsweredByItsButtonsInTheCurrentLanguage)
{
    ZLocaleState::instance().setLocale(ZLocalization::localeForLanguageCode(QStringLiteral("de-DE")));
    ZAppcastItem item;
    item.version = QStringLiteral("1.3.0.7");
    // The markup must appear literally in the message, which the plain text format checked below
    // ensures.
    item.shortVersion = QStringLiteral("<b>1.3.0</b>");

    for (const char *button : {"updateInstallButton", "updateLaterButton"}) {
        auto result = std::make_shared<std::optional<bool>>();
        // A QCoro task starts on the call and runs to its first suspension, so the dialog can be
        // awaited before the task itself is.
        auto task = answerOffer(dialogs, item, result);
        ZConfirmDialog *box = openUpdateDialog();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(messageOf(box),
                  QStringLiteral("Version <b>1.3.0</b> ist verfügbar (Sie haben 1.2.0). Jetzt installieren?"));
        EXPECT_EQ(box->findChild<QLabel *>(QStringLiteral("confirmDialogMessage"))->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->findChild<QPushButton *>(QStringLiteral("updateLaterButton"))->text(), QStringLiteral("Später"));
        auto *install = box->findChild<QPushButton *>(QStringLiteral("updateInstallButton"));
        ASSERT_NE(install, nullptr);
        EXPECT_EQ(install->text(), QStringLiteral("Jetzt installieren"));
        test_support::click(box->findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
        test_support::runTask(std::move(task));
        // A value must be there before it is compared: an unanswered offer would otherwise be read
        // through an empty optional.
        ASSERT_TRUE(result->has_value()) << button;
        EXPECT_EQ(**result, QLatin1String(button) == QLatin1String("updateInstallButton")) << button;
    }
}

TEST_F(UpdateDialogsTest, eachFailureKindHasItsOwnMessage)
{
    const std::pair<ZUpdateFailure, const char *> cases[] = {
        {ZUpdateFailure::unavailable, "The update could not be loaded. Please try again later."},
        {ZUpdateFailure::unverified,
         "The update was refused because its installer could not be verified. Nothing was installed."},
        {ZUpdateFailure::notStarted, "The installer could not be started. Nothing was installed."},
    };
    for (const auto &[failure, text] : cases) {
        dialogs.showFailure(failure);
        ZConfirmDialog *box = openUpdateDialog();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(messageOf(box), QString::fromUtf8(text));
        // A notice: one button, which closes it.
        EXPECT_EQ(box->cancelButton(), nullptr);
        EXPECT_EQ(box->findChildren<QPushButton *>().size(), 1);
        test_support::click(box->findChild<QPushButton *>(QStringLiteral("updateOkButton")), Qt::LeftButton);
        // The guarded pointer turns null when the dialog is destroyed. Waiting for that keeps the
        // next round from finding the old notice again.
        EXPECT_TRUE(QTest::qWaitFor([box = QPointer<ZConfirmDialog>(box)] { return box.isNull(); }, 60000));
    }
}

TEST_F(UpdateDialogsTest, theNewestVersionIsToldByTheDesignsNotice)
{
    dialogs.showUpToDate(QStringLiteral("1.0.0"));
    ZConfirmDialog *box = openUpdateDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(messageOf(box), QStringLiteral("You have the newest version (1.0.0)."));
    EXPECT_EQ(box->findChild<QLabel *>(QStringLiteral("confirmDialogTitle"))->text(), box->windowTitle());
    test_support::click(box->findChild<QPushButton *>(QStringLiteral("updateOkButton")), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([box = QPointer<ZConfirmDialog>(box)] { return box.isNull(); }, 60000));
}

} // namespace
