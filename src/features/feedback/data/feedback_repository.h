#pragma once

#include "features/feedback/domain/feedback_filters_state.h"
#include "features/feedback/domain/feedback_model.h"
#include "features/feedback/domain/feedback_page_cursor.h"
#include "platform/backend/row_list.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

class QuenlarLogger;
class ZSupabaseDataSource;

// The only code that talks to the backend about feedback rows: one page of a restaurant's filtered feed (the
// procedure `feedback_feed_page`), one feedback by id, and the deletion of one. Caches nothing. The backend
// decides which rows a user sees. Backend failures reach the caller unchanged; a row of a page that
// FeedbackModel::fromJson rejects is left out of it and counted (one crash report per page), a single row it
// rejects fails its read.
class ZFeedbackRepository {
public:
    // The number of feedbacks a page holds at most.
    static constexpr int pageSize = 20;

    ZFeedbackRepository(std::shared_ptr<ZSupabaseDataSource> dataSource, std::shared_ptr<QuenlarLogger> logger);

    struct PageRequest {
        QString restaurantId;
        std::optional<FeedbackCategory> category;
        // The number of feedbacks already shown; never sent. Not 0 without a cursor fails with ZArgumentError
        // before anything is sent (offset paging skips or repeats rows as new feedback arrives).
        int offset = 0;
        FeedbackPolarityScope polarityScope = FeedbackPolarityScope::all;
        std::optional<int> rating; // 1 to 5
        std::optional<ZInstant> since;
        std::optional<QString> tableId;
        std::optional<FeedbackPageCursor> cursor;
    };
    // One page in the backend's order (newest first), continuing right after the cursor when one is given. The
    // page is full when it received pageSize rows, read or not.
    QCoro::Task<ZRowList<FeedbackModel>> getFeedbacks(PageRequest request) const;
    // The feedback with that id, or none when no row has it.
    QCoro::Task<std::optional<FeedbackModel>> getFeedbackById(QString id) const;
    // Completes once exactly that row was deleted; a deletion that removed nothing fails with ZStateError
    // "Feedback could not be deleted.".
    QCoro::Task<void> deleteFeedback(QString id) const;

    // An instant as the feed procedure expects it: UTC, three fraction digits (six when there are
    // microseconds), "Z".
    static QString wireInstant(const ZInstant &instant);

private:
    static QCoro::Task<ZRowList<FeedbackModel>> _page(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                      std::shared_ptr<QuenlarLogger> logger, PageRequest request);
    static QCoro::Task<std::optional<FeedbackModel>> _byId(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                           std::shared_ptr<QuenlarLogger> logger, QString id);
    static QCoro::Task<void> _delete(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                     std::shared_ptr<QuenlarLogger> logger, QString id);

    std::shared_ptr<ZSupabaseDataSource> _dataSource;
    std::shared_ptr<QuenlarLogger> _logger;
};
