#pragma once

#include "features/feedback/domain/feedback_filter_preset.h"
#include "platform/backend/row_list.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <memory>

class QuenlarLogger;
class ZSupabaseDataSource;

// The saved feed filters of the owner's restaurants (table `restaurant_feedback_filter_presets`). The backend
// decides which rows a user sees and may change; failures reach the caller unchanged.
class ZFeedbackFilterPresetRepository {
public:
    ZFeedbackFilterPresetRepository(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                    std::shared_ptr<QuenlarLogger> logger);

    // The restaurant's saved filters, oldest first; a row that cannot be read is left out and counted.
    QCoro::Task<ZRowList<FeedbackFilterPreset>> getPresets(QString restaurantId) const;
    // Inserts {"restaurant_id", "name", "filters"} and returns the stored row.
    QCoro::Task<FeedbackFilterPreset> createPreset(FeedbackFiltersState filters, QString name,
                                                   QString restaurantId) const;
    // Deletes the row of that id and restaurant; a row that is already gone is no failure.
    QCoro::Task<void> deletePreset(QString id, QString restaurantId) const;

private:
    static QCoro::Task<ZRowList<FeedbackFilterPreset>>
    _list(std::shared_ptr<ZSupabaseDataSource> dataSource, std::shared_ptr<QuenlarLogger> logger, QString restaurantId);
    static QCoro::Task<FeedbackFilterPreset> _create(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                     std::shared_ptr<QuenlarLogger> logger,
                                                     FeedbackFiltersState filters, QString name, QString restaurantId);
    static QCoro::Task<void> _delete(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                     std::shared_ptr<QuenlarLogger> logger, QString id, QString restaurantId);

    std::shared_ptr<ZSupabaseDataSource> _dataSource;
    std::shared_ptr<QuenlarLogger> _logger;
};
