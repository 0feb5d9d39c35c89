/*
 * Loads one feedback by id through the repository and offers it to the views as an asynchronous
 * value, separately for each id. The loader catches nothing, so a failed read becomes the failure
 * of its task.
 */
#include "features/feedback/domain/feedback_detail_notifier.h"

#include "features/feedback/data/feedback_repository.h"
#include "providers/data_providers.h"
#include "utils/quenlar_logger.h"

namespace {

// Both parameters are taken by value because the coroutine outlives the call that starts it. The
// logger and the repository are fetched before the wait, so `ref` is not used after it.
QCoro::Task<std::optional<FeedbackModel>> loadFeedback(ZRef ref, QString id)
{
    const auto logger = ref.read(loggerProvider);
    const auto repository = ref.read(feedbackRepositoryProvider);
    logger->d(QStringLiteral("feedbackDetailNotifierProvider: id=") + id);
    QCoro::Task<std::optional<FeedbackModel>> load = repository->getFeedbackById(id);
    std::optional<FeedbackModel> feedback = co_await std::move(load);
    logger->d(QStringLiteral("feedbackDetailNotifierProvider: ")
              + (feedback ? QStringLiteral("found") : QStringLiteral("null")));
    co_return feedback;
}

} // namespace

const ZFutureProviderFamily<std::optional<FeedbackModel>, QString> feedbackDetailNotifierProvider{
    QStringLiteral("feedbackDetailNotifierProvider"), &loadFeedback, ZAsyncProviderOptions{.autoDispose = true}};
