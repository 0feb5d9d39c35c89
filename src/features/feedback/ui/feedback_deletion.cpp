#include "features/feedback/ui/feedback_deletion.h"

#include "features/feedback/data/feedback_repository.h"
#include "features/feedback/domain/feedback_notifier.h"
#include "features/feedback/ui/locale/feedback_strings.h"
#include "features/feedback/ui/widgets/feedback_confirm_dialog.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/dialog.h"
#include "ui/widgets/message_toast.h"
#include "utils/app_error.h"

#include <QPointer>

void invalidateAfterFeedbackDeletion(ZProviderContainer &container)
{
    container.invalidate(feedbackNotifierProvider);
    // The dashboard's statistics and the AI insights join here as they land.
}

QCoro::Task<void> showFeedbackDeleteConfirmation(QWidget *caller, ZProviderContainer &container, ZRouterEngine &router,
                                                 QString feedbackId)
{
    const QPointer<QWidget> shown(caller);
    const QPointer<ZRouterEngine> routerAlive(&router);
    const QString success = tr(ZFeedbackStrings::deleteFeedbackSuccess);
    const QString failed = tr(ZFeedbackStrings::deleteFeedbackFailed);
    const auto toast = container.read(messageToastProvider);
    const auto repository = container.read(feedbackRepositoryProvider);
    auto *dialog = new FeedbackConfirmDialog(tr(ZFeedbackStrings::deleteFeedbackDialogTitle),
                                             tr(ZFeedbackStrings::deleteFeedbackDialogMessage),
                                             tr(ZGeneralStrings::delete_), ZButton::Variant::danger, caller);
    dialog->setObjectName(QStringLiteral("deleteFeedbackDialog"));
    QCoro::Task<int> asking = ZDialog::show(dialog);
    const int answer = co_await std::move(asking);
    if (answer != QDialog::Accepted || !shown)
        co_return;
    std::exception_ptr failure;
    try {
        QCoro::Task<void> deleting = repository->deleteFeedback(feedbackId);
        co_await std::move(deleting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (shown)
            toast->showError(shown, ZAppError::message(failure, failed));
        co_return;
    }
    // The row is gone whatever became of the page: what counted it must not show it any more.
    invalidateAfterFeedbackDeletion(container);
    if (!shown || !routerAlive)
        co_return;
    toast->showSuccess(shown, success);
    routerAlive->go(QStringLiteral("/feedback"));
}
