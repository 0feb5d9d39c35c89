#pragma once

#include "features/ai_insights/domain/ai_summary_model.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QScrollArea;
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
    void _scheduleRender();
    void _render();
    QWidget *_buildListArea();
    QWidget *_buildList(const QList<AISummaryModel> &summaries, const std::optional<QString> &selectedId);
    QWidget *_buildDetailPane(const AISummaryModel *fromList, const QString &selectedId);
    QWidget *_deleteButton(const QString &summaryId);
    QCoro::Task<void> _handleManualSummaryTrigger(QString restaurantId);

    ZProviderContainer &_container;
    ZRouterEngine &_router;
    std::optional<QString> _summaryId;
    bool _wide;
    QVBoxLayout *_body;
    QWidget *_content = nullptr;
    QScrollArea *_listScroll = nullptr;
    int _listScrollValue = 0;
    bool _renderScheduled = false;
    // The restaurant whose summaries are shown; a list that loads for another one shows the spinner.
    std::optional<QString> _shownRestaurantId;
};
