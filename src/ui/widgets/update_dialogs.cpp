/*
 * Asks whether an update should be installed and tells the user how a check or an installation
 * ended. The dialogs are built by makeDialog from options that the callers fill with button
 * captions and object names. The question suspends its coroutine until the dialog is answered,
 * while the notices go through showMessage, which starts the dialog and returns at once.
 */
#include "ui/widgets/update_dialogs.h"

#include "platform/async/fire_and_forget.h"
#include "ui/locale/strings/update_strings.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/dialog.h"

#include <QApplication>

namespace {

using UpdateText = ZTranslatableMixin<ZUpdateStrings>;

// The design's dialog over the active window. Version texts come from the feed: the dialog shows plain text.
ZConfirmDialog *makeDialog(const QString &text, ZConfirmDialog::Options options)
{
    // Title and paragraphs are set here and replace whatever the caller put there; the buttons
    // remain the caller's choice. Without an active window the dialog simply has no parent.
    options.title = UpdateText::tr(ZUpdateStrings::updateTitle);
    options.paragraphs = {text};
    auto *dialog = new ZConfirmDialog(std::move(options), QApplication::activeWindow());
    dialog->setObjectName(QStringLiteral("updateDialog"));
    return dialog;
}

void showMessage(const QString &text)
{
    ZConfirmDialog::Options options;
    options.confirmLabel = UpdateText::tr(ZUpdateStrings::ok);
    options.confirmObjectName = QStringLiteral("updateOkButton");
    options.withCancel = false;
    // Nobody waits for the answer to a notice, so the task is handed to fireAndForget instead of
    // being awaited.
    fireAndForget(ZDialog::show(makeDialog(text, std::move(options))), QStringLiteral("ZUpdateDialogs.message"));
}

} // namespace

QCoro::Task<bool> ZUpdateDialogs::confirmInstall(ZAppcastItem item, QString installedVersion)
{
    ZConfirmDialog::Options options;
    options.confirmLabel = UpdateText::tr(ZUpdateStrings::installNow);
    options.confirmObjectName = QStringLiteral("updateInstallButton");
    options.cancelLabel = UpdateText::tr(ZUpdateStrings::later);
    options.cancelObjectName = QStringLiteral("updateLaterButton");
    ZConfirmDialog *dialog = makeDialog(
        UpdateText::trArgs(ZUpdateStrings::updateAvailableQuestion, {{QStringLiteral("version"), item.displayVersion()},
                                                                     {QStringLiteral("installed"), installedVersion}}),
        std::move(options));
    // Only the result code is used after the suspension, never the dialog pointer. A result other
    // than Accepted counts as "not now" and gives false.
    const int result = co_await ZDialog::show(dialog);
    co_return result == QDialog::Accepted;
}

void ZUpdateDialogs::showUpToDate(const QString &installedVersion)
{
    showMessage(UpdateText::trArgs(ZUpdateStrings::upToDate, {{QStringLiteral("installed"), installedVersion}}));
}

void ZUpdateDialogs::showFailure(ZUpdateFailure failure)
{
    // The starting value covers a number outside the named enumerators. With no default label in
    // the switch, a compiler can still warn when a new enumerator is not handled.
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
    showMessage(UpdateText::tr(text));
}
