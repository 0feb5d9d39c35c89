#include "features/feedback/domain/feedback_deletions_notifier.h"

#include "features/feedback/data/feedback_repository.h"
#include "features/feedback/domain/feedback_detail_notifier.h"
#include "features/feedback/domain/feedback_notifier.h"
#include "platform/async/owner_guard.h"
#include "providers/data_providers.h"

const ZNotifierProvider<FeedbackDeletionsNotifier> feedbackDeletionsProvider{
    QStringLiteral("feedbackDeletionsProvider")};

QCoro::Task<void> FeedbackDeletionsNotifier::deleteFeedback(QString feedbackId)
{
    const ZOwnerGuard alive = keepAlive();
    const auto repository = ref().read(feedbackRepositoryProvider);
    std::exception_ptr failure;
    try {
        QCoro::Task<void> deleting = repository->deleteFeedback(feedbackId);
        co_await std::move(deleting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        // The row is gone whatever became of the page that asked: what counted it must not show it any more.
        if (alive)
            _recordDeletion();
        co_return;
    }
    // The answer may have been lost after the backend deleted the row: what shows it reads it again.
    if (alive) {
        try {
            _recordDeletion();
            ref().invalidate(feedbackDetailNotifierProvider(feedbackId));
        } catch (...) {
            // The failure that is told is the deletion's own.
        }
    }
    std::rethrow_exception(failure);
}

void FeedbackDeletionsNotifier::_recordDeletion()
{
    ref().invalidate(feedbackNotifierProvider);
    setState(state() + 1);
}
