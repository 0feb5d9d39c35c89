#include "ui/widgets/update_dialogs.h"

#include "platform/async/completion.h"
#include "ui/locale/strings/update_strings.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

using UpdateText = ZTranslatableMixin<ZUpdateStrings>;

QMessageBox *makeBox(QMessageBox::Icon icon, const QString &text)
{
    auto *box = new QMessageBox(icon, UpdateText::tr(ZUpdateStrings::updateTitle), text, QMessageBox::NoButton,
                                QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Version texts come from the feed.
    box->setTextFormat(Qt::PlainText);
    box->setObjectName(QStringLiteral("updateDialog"));
    return box;
}

void showMessage(QMessageBox::Icon icon, const QString &text)
{
    QMessageBox *box = makeBox(icon, text);
    QPushButton *ok = box->addButton(UpdateText::tr(ZUpdateStrings::ok), QMessageBox::AcceptRole);
    ok->setObjectName(QStringLiteral("updateOkButton"));
    box->setDefaultButton(ok);
    box->open();
}

} // namespace

QCoro::Task<bool> ZUpdateDialogs::confirmInstall(ZAppcastItem item, QString installedVersion)
{
    QMessageBox *box =
        makeBox(QMessageBox::Question, UpdateText::trArgs(ZUpdateStrings::updateAvailableQuestion,
                                                          {{QStringLiteral("version"), item.displayVersion()},
                                                           {QStringLiteral("installed"), installedVersion}}));
    QPushButton *install = box->addButton(UpdateText::tr(ZUpdateStrings::installNow), QMessageBox::AcceptRole);
    install->setObjectName(QStringLiteral("updateInstallButton"));
    QPushButton *later = box->addButton(UpdateText::tr(ZUpdateStrings::later), QMessageBox::RejectRole);
    later->setObjectName(QStringLiteral("updateLaterButton"));
    box->setDefaultButton(install);
    box->setEscapeButton(later);
    ZCompletion<bool> answer;
    QObject::connect(box, &QMessageBox::buttonClicked, box,
                     [answer, install](QAbstractButton *button) mutable { answer.complete(button == install); });
    QObject::connect(box, &QObject::destroyed, [answer]() mutable { answer.complete(false); });
    box->open();
    QCoro::Task<bool> answered = answer.wait();
    const bool accepted = co_await answered;
    co_return accepted;
}

void ZUpdateDialogs::showUpToDate(const QString &installedVersion)
{
    showMessage(QMessageBox::Information,
                UpdateText::trArgs(ZUpdateStrings::upToDate, {{QStringLiteral("installed"), installedVersion}}));
}

void ZUpdateDialogs::showFailure(ZUpdateFailure failure)
{
    ZUpdateStrings text = ZUpdateStrings::updateUnavailable;
    switch (failure) {
    case ZUpdateFailure::unavailable:
        text = ZUpdateStrings::updateUnavailable;
        break;
    case ZUpdateFailure::unverified:
        text = ZUpdateStrings::updateUnverified;
        break;
    case ZUpdateFailure::notStarted:
        text = ZUpdateStrings::updateNotStarted;
        break;
    }
    showMessage(QMessageBox::Warning, UpdateText::tr(text));
}
