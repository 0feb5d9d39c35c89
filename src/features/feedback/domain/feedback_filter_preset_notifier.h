#pragma once

#include "features/feedback/domain/feedback_filter_preset.h"
#include "platform/backend/row_list.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"
#include "platform/state/provider.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// How long loading the saved filters may take: 10 seconds.
extern const ZProvider<std::chrono::milliseconds> feedbackFilterPresetLoadTimeoutProvider;

// `load` limited to `limit`: past it the load fails with TimeoutException "Saved filter loading timed out"
// (the load itself runs on and its result is dropped). A limit of zero or less fails at once.
QCoro::Task<ZRowList<FeedbackFilterPreset>>
loadFeedbackFilterPresetsWithTimeout(QCoro::Task<ZRowList<FeedbackFilterPreset>> load, std::chrono::milliseconds limit);

// The saved filters of the active restaurant, oldest first, with the count of the rows of the last load that could
// not be read (left out of the list); reloaded when the active restaurant changes or the holder is invalidated; a
// failed load is retried by the standard rule.
//
// Every build starts a new generation. A save or delete publishes its outcome only while no build ran since it
// began and its restaurant is still the active one; otherwise it is dropped, and the list reloads when that
// restaurant is shown again. Failures are reported and rethrown.
class FeedbackFilterPresetsNotifier : public ZAsyncNotifier<ZRowList<FeedbackFilterPreset>> {
public:
    QCoro::Task<ZRowList<FeedbackFilterPreset>> build() override;

    // Saves `filters` under the trimmed name for the active restaurant and adds it to the end of the list. None
    // when nothing was created: a blank name, no active restaurant, or a build in between.
    QCoro::Task<std::optional<FeedbackFilterPreset>> savePreset(QString name, FeedbackFiltersState filters);
    // Deletes the preset of the active restaurant and removes it from the list; a preset of another restaurant
    // is not deleted, and the list keeps only the active restaurant's presets.
    QCoro::Task<void> deletePreset(FeedbackFilterPreset preset);

    struct View;

private:
    std::shared_ptr<View> _view;
};

extern const ZAsyncNotifierProvider<FeedbackFilterPresetsNotifier> feedbackFilterPresetsNotifierProvider;

// The list a mutation starts from, given the holder's state and a way to await its pending build (`pending`)
// or its next result after an error (`next`, which is given the load limit).
using FeedbackFilterPresetsAwait = std::function<QCoro::Task<ZRowList<FeedbackFilterPreset>>()>;
// Loading: the pending result; a time-out then gives the last list or an empty one, any other failure fails.
// Holding a list: that list. Failed with a time-out: empty. Failed otherwise: the next result, waiting at most
// the load limit, after which the held failure is rethrown.
QCoro::Task<ZRowList<FeedbackFilterPreset>>
resolveFeedbackFilterPresetsForSave(ZAsyncValue<ZRowList<FeedbackFilterPreset>> state,
                                    FeedbackFilterPresetsAwait pending, FeedbackFilterPresetsAwait next);
// Loading: the pending result, any failure giving the last list or an empty one. Holding a list: that list.
// Otherwise empty.
QCoro::Task<ZRowList<FeedbackFilterPreset>>
resolveFeedbackFilterPresetsForDelete(ZAsyncValue<ZRowList<FeedbackFilterPreset>> state,
                                      FeedbackFilterPresetsAwait pending);
