/*
 * Shows the updater's questions and notices as message boxes that delete themselves on closing.
 * They are opened without blocking: confirmInstall suspends its coroutine until the box answers,
 * while the notices return at once.
 */
#include "platform/updater/update_dialogs.h"

#include "platform/async/completion.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox *makeBox(QMessageBox::Icon icon, const QString &text)
{
    auto *box = new QMessageBox(icon, QStringLiteral("Quenlar update"), text, QMessageBox::NoButton,
                                QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Version texts come from the feed; plain text keeps markup in them from being rendered.
    box->setTextFormat(Qt::PlainText);
    box->setObjectName(QStringLiteral("updateDialog"));
    return box;
}

} // namespace

QCoro::Task<bool> ZUpdateDialogs::confirmInstall(ZAppcastItem item, QString installedVersion)
{
    QMessageBox *box = makeBox(QMessageBox::Question,
                               QStringLiteral("Version %1 is available (you have %2). Install it now?")
                                   .arg(item.displayVersion(), installedVersion));
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(QMessageBox::Yes);
    ZCompletion<bool> answer;
    QObject::connect(box, &QMessageBox::finished, box,
                     [answer](int result) mutable { answer.complete(result == QMessageBox::Yes); });
    // Covers a box destroyed unanswered, for instance along with its parent window; otherwise the
    // waiting coroutine would never resume. After a normal close this runs too, later than
    // `finished`, so the code relies on the first answer standing.
    QObject::connect(box, &QObject::destroyed, [answer]() mutable { answer.complete(false); });
    box->open();
    co_return co_await answer.wait();
}

void ZUpdateDialogs::showUpToDate(const QString &installedVersion)
{
    QMessageBox *box = makeBox(QMessageBox::Information,
                               QStringLiteral("You have the newest version (%1).").arg(installedVersion));
    box->setStandardButtons(QMessageBox::Ok);
    box->open();
}

void ZUpdateDialogs::showFailure(const QString &message)
{
    QMessageBox *box = makeBox(QMessageBox::Warning, message);
    box->setStandardButtons(QMessageBox::Ok);
    box->open();
}
