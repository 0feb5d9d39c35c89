/*
 * Drives ZDialog::show from small coroutines and checks that the caller gets control back while
 * the dialog is open, and the answer later from the ordinary event loop. Each test starts a
 * coroutine, clicks a button or destroys the dialog, then runs the event loop until the coroutine
 * has written its result into a shared Outcome. One coroutine deletes the page as soon as it
 * resumes, which the dialog has to survive.
 */
#include "ui/widgets/dialog.h"

#include "support/click.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

// Written by the coroutine and read by the test. An empty result means that it has not resumed
// yet, and -1 is a depth that a running thread does not report.
struct Outcome {
    std::optional<int> result;
    int eventLoopDepthAtResume = -1;
};

QCoro::Task<void> awaitDialog(QDialog *dialog, std::shared_ptr<Outcome> outcome)
{
    const int result = co_await ZDialog::show(dialog);
    outcome->result = result;
    outcome->eventLoopDepthAtResume = QThread::currentThread()->loopLevel();
}

// Leaves the page as a caller would after the answer: by deleting the dialog's parent at once.
QCoro::Task<void> awaitDialogThenClosePage(QDialog *dialog, QWidget *page, std::shared_ptr<Outcome> outcome)
{
    const int result = co_await ZDialog::show(dialog);
    // This deletes the dialog as well, since it is a child of the page, so both pointers dangle
    // from here on. The result is stored afterwards, so a test that sees it knows the deletion is
    // done.
    delete page;
    outcome->result = result;
}

// The button box does not close a dialog by itself, so its signals are connected to accept and
// reject. The object names are how the tests find the buttons.
QDialog *makeDialog(QWidget *parent)
{
    auto *dialog = new QDialog(parent);
    auto *layout = new QVBoxLayout(dialog);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return dialog;
}

} // namespace

TEST(Dialog, ShowReturnsAtOnceAndResolvesOnTheOrdinaryEventLoop)
{
    const struct {
        const char *button; // nullptr: the dialog is destroyed without an answer
        int expected;
    } cases[] = {{"okButton", QDialog::Accepted}, {"cancelButton", QDialog::Rejected}, {nullptr, QDialog::Rejected}};
    for (const auto &c : cases) {
        QWidget page;
        page.show();
        QPointer<QDialog> dialog = makeDialog(&page);
        auto outcome = std::make_shared<Outcome>();
        // If the test body runs outside an event loop this is 0, and the coroutine has to record
        // 1.
        const int depthBefore = QThread::currentThread()->loopLevel();
        auto task = awaitDialog(dialog, outcome);
        // No nested loop: the caller is back here while the dialog is open.
        EXPECT_FALSE(task.isReady());
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(outcome->result.has_value());

        // Deleting the dialog gives no answer, yet the waiting coroutine must still resume, with
        // Rejected.
        if (c.button)
            test_support::click(dialog->findChild<QPushButton *>(QString::fromLatin1(c.button)), Qt::LeftButton);
        else
            delete dialog.data();
        EXPECT_TRUE(test_support::waitUntil([&] { return outcome->result.has_value(); }));
        EXPECT_EQ(outcome->result, c.expected) << (c.button ? c.button : "destroyed");
        // Resumed from the event loop that waitUntil runs, not from one the dialog opened.
        EXPECT_EQ(outcome->eventLoopDepthAtResume, depthBefore + 1);
        // Deleted on close.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull());
    }
}

TEST(Dialog, TheCallerMayDeleteTheDialogsParentRightAfterTheAnswer)
{
    // The page lives on the heap because the coroutine deletes it; a page on the stack would be
    // destroyed twice.
    auto *page = new QWidget;
    page->show();
    QPointer<QDialog> dialog = makeDialog(page);
    auto outcome = std::make_shared<Outcome>();
    auto task = awaitDialogThenClosePage(dialog, page, outcome);
    test_support::click(dialog->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
    EXPECT_TRUE(test_support::waitUntil([&] { return outcome->result.has_value(); }));
    EXPECT_EQ(outcome->result, QDialog::Accepted);
    EXPECT_TRUE(dialog.isNull());
}
