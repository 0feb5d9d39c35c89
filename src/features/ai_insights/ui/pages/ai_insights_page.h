#pragma once

#include "features/ai_insights/domain/ai_summary_model.h"
#include "features/settings/domain/user_settings.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <exception>
#include <optional>

class QScrollArea;
class SummaryDetailView;
class QVBoxLayout;
class ZProviderContainer;
class ZRouterEngine;

// The AI insights page (/insights, and /insights/:id on a wide window): the header with the next-summary banner and
// the button that analyses the current week, then the summaries of the active restaurant. Wide, the 360-pixel list
// stands beside the selected summary (the route's id, else the first one); narrow, the list alone, and a card opens
// the summary's own page. The page keeps no state: it shows the insights state holders as they change. Object
// names: "aiInsightsPage", "summaryList", "summaryDetailPane", "noInsightsCard", "summaryNotFoundCard",
// "summarySelectionHintCard", "deleteSummaryButton".
class AIInsightsPage : public QWidget {
    Q_OBJECT
public:
    AIInsightsPage(ZProviderContainer &container, ZRouterEngine &router, std::optional<QString> summaryId, bool wide,
                   QWidget *parent = nullptr);

    bool isWide() const { return _wide; }
    const std::optional<QString> &summaryId() const { return _summaryId; }

private:
    void _renderAppBar();
    void _scheduleRender();
    void _render();
    QWidget *_buildListArea();
    QWidget *_buildListError(const std::exception_ptr &error);
    QWidget *_buildList(const QList<AISummaryModel> &summaries, const std::optional<QString> &selectedId);
    QWidget *_buildDetailPane(const AISummaryModel *fromList, const QString &selectedId);
    QWidget *_deleteButton(const QString &summaryId);
    QCoro::Task<void> _handleManualSummaryTrigger(QString restaurantId);

    ZProviderContainer &_container;
    ZRouterEngine &_router;
    std::optional<QString> _summaryId;
    bool _wide;
    QVBoxLayout *_root = nullptr;
    QWidget *_appBar = nullptr;
    QVBoxLayout *_body;
    QWidget *_content = nullptr;
    QScrollArea *_listScroll = nullptr;
    int _listScrollValue = 0;
    SummaryDetailView *_detailView = nullptr;
    int _detailScrollValue = 0;
    std::optional<QString> _detailSummaryId;
    bool _renderScheduled = false;
    // The restaurant and settings whose summaries (or failure) are shown; a list that loads for others shows the
    // spinner.
    std::optional<QString> _shownRestaurantId;
    std::optional<UserSettings> _shownSettings;
    std::exception_ptr _shownError;
};
