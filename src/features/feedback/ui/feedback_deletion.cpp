/*
 * Runs the deletion as one coroutine: question, deletion, then a toast and the move to the feed.
 * The widget or the router may be destroyed during a wait, so the guards are asked before either
 * is used again.
 */
#include "features/feedback/ui/feedback_deletion.h"

#include "features/feedback/domain/feedback_deletions_notifier.h"
#include "features/feedback/ui/locale/feedback_strings.h"
#include "platform/async/owner_guard.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/message_toast.h"
#include "utils/app_error.h"

QCoro::Task<void> showFeedbackDeleteConfirmation(QWidget *caller, ZProviderContainer &container, ZRouterEngine &router,
                                                 QString feedbackId)
{
    const ZOwnerGuard alive(caller);
    const ZOwnerGuard routerAlive(&router);
    // The texts and the toast are fetched before the first wait, so a locale change while the
    // question is open does not alter them.
    const QString success = tr(ZFeedbackStrings::deleteFeedbackSuccess);
    const QString failed = tr(ZFeedbackStrings::deleteFeedbackFailed);
    const auto toast = container.read(messageToastProvider);
    ZConfirmDialog::Options question;
    question.title = tr(ZFeedbackStrings::deleteFeedbackDialogTitle);
    question.paragraphs = {tr(ZFeedbackStrings::deleteFeedbackDialogMessage)};
    question.confirmLabel = tr(ZGeneralStrings::delete_);
    question.destructive = true;
    question.confirmObjectName = QStringLiteral("deleteFeedbackConfirmButton");
    QCoro::Task<bool> asking = ZConfirmDialog::ask(caller, std::move(question));
    const bool confirmed = co_await std::move(asking);
    // Nothing has been deleted yet, so a declined question or a vanished caller ends here without
    // a message.
    if (!confirmed || !alive)
        co_return;
    std::exception_ptr failure;
    try {
        QCoro::Task<void> deleting = container.readNotifier(feedbackDeletionsProvider)->deleteFeedback(feedbackId);
        co_await std::move(deleting);
        // The deletion has gone through at this point; just the toast and the navigation are
        // dropped.
        if (!alive || !routerAlive)
            co_return;
        toast->showSuccess(caller, success);
        router.go(QStringLiteral("/feedback"));
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive)
        toast->showError(caller, ZAppError::message(failure, failed));
}
