#pragma once

#include "features/ai_insights/domain/ai_summary_model.h"
#include "features/settings/domain/user_settings.h"
#include "ui/widgets/keyed_rows.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <exception>
#include <memory>
#include <optional>

class InsightsHeader;
class QScrollArea;
class QVBoxLayout;
class SummaryDetailView;
class SummaryListCard;
class ZErrorState;
class ZSkippedRowsNotice;
class ZStateViews;
class ZProviderContainer;
class ZRouterEngine;
class ZWatch;

// The AI insights page (/insights, and /insights/:id on a wide window): the header with the next-summary banner and
// the button that analyses the current week, then the summaries of the active restaurant. Wide, the 360-pixel list
// stands beside the selected summary (the route's id, else the first one); narrow, the list alone, and a card opens
// the summary's own page. `wide` is the layout it is built in; it then follows its window's width in place (the list,
// its scroll position and the focus stay when the window crosses the line). The page keeps no state: it shows the
// insights state holders as they change, on one view per state made once, with one card per listed summary kept while
// it is listed. Object names: "aiInsightsPage", "summaryList", "summaryDetailPane", "noInsightsCard",
// "summaryNotFoundCard", "summarySelectionHintCard", "deleteSummaryButton".
class AIInsightsPage : public QWidget {
    Q_OBJECT
public:
    AIInsightsPage(ZProviderContainer &container, ZRouterEngine &router, std::optional<QString> summaryId, bool wide,
                   QWidget *parent = nullptr);

    bool isWide() const { return _wide; }
    const std::optional<QString> &summaryId() const { return _summaryId; }
    // Shows another summary beside the list (the route's id changed on a wide window): the list, its scroll
    // position and the detail's widgets stay.
    void showSummary(std::optional<QString> summaryId);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _followWidth();
    // Arranges the parts for the layout of `_wide`.
    void _applyWidth();
    void _renderAppBar();
    void _buildParts();
    void _scheduleUpdate();
    void _watchLookup();
    // Shows the state holders as they are now, on the widgets made once.
    void _showState();
    void _showList();
    void _showDetail(const AISummaryModel *fromList);
    QCoro::Task<void> _handleManualSummaryTrigger(QString restaurantId);

    ZProviderContainer &_container;
    ZRouterEngine &_router;
    std::optional<QString> _summaryId;
    bool _wide;
    QVBoxLayout *_root = nullptr;
    QWidget *_appBar = nullptr;
    QVBoxLayout *_body;
    InsightsHeader *_header = nullptr;
    ZSkippedRowsNotice *_notice = nullptr;
    ZStateViews *_listViews = nullptr;
    QWidget *_listSpinner = nullptr;
    ZErrorState *_listError = nullptr;
    QWidget *_empty = nullptr;
    // The list (narrow), or the list beside the detail pane (wide).
    QWidget *_list = nullptr;
    QScrollArea *_listScroll = nullptr;
    std::unique_ptr<ZKeyedRows<AISummaryModel, SummaryListCard>> _cards;
    // The states of the selected summary (wide).
    ZStateViews *_pane = nullptr;
    QWidget *_paneSpinner = nullptr;
    ZErrorState *_paneError = nullptr;
    QWidget *_paneNotFound = nullptr;
    QWidget *_paneHint = nullptr;
    // Holds the view of the summary shown.
    QWidget *_paneSummary = nullptr;
    SummaryDetailView *_detailView = nullptr;
    bool _updateScheduled = false;
    // Holds the lookup of the summary the route names.
    ZWatch *_lookup = nullptr;
    // The restaurant and settings whose summaries (or failure) are shown; a list that loads for others shows the
    // spinner.
    std::optional<QString> _shownRestaurantId;
    std::optional<UserSettings> _shownSettings;
    std::exception_ptr _shownError;
};
