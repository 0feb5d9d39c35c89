#pragma once

#include "features/ai_insights/domain/ai_summary_model.h"
#include "features/insights/ui/locale/insights_strings.h"

#include <QScrollArea>

class QLabel;
class QVBoxLayout;

// One AI summary, as a scrolling column of cards 16 pixels apart: the summary card (period, an optional trailing
// action such as a delete button, the rating, count and creation date chips, the text), then the problems, the
// recognitions and the recurring topics, each only when it has entries. Lists keep the order the summary stores
// them in. What a summary of any size lays out at first is bounded: a long text shows its first part with "Show
// more" for the next (SummaryLongText), a long list its first entries with their count and "Show more"
// (SummaryListInPart). Object names: "summaryDetailView", "summaryCard", "summaryPeriod", "summaryMetaChip",
// "summaryText", "summaryProblemsCard", "summaryRecognitionsCard", "summaryHighlightTile", "summaryCategoryTag",
// "summarySeverityBadge", "summaryTopicsCard", "summaryTopicTile", "summaryTopicLabel", "summaryProblemsInPart",
// "summaryRecognitionsInPart", "summaryTopicsInPart".
class SummaryDetailView : public QScrollArea {
    Q_OBJECT
public:
    // The view takes ownership of `trailingAction`.
    explicit SummaryDetailView(const AISummaryModel &summary, QWidget *trailingAction = nullptr,
                               QWidget *parent = nullptr);
    ~SummaryDetailView() override;

    const AISummaryModel &summary() const { return _summary; }

    // The label of a stored severity, category and topic polarity (exact comparison; unknown severities read as
    // medium, unknown polarities as neutral, unknown categories as written).
    static QString severityLabel(const QString &severity);
    static QString categoryLabel(const QString &category);
    static QString polarityLabel(const std::optional<QString> &polarity);

private:
    QWidget *buildSummaryCard(QWidget *trailingAction);
    QWidget *buildHighlightsCard(const QColor &color, const QList<AISummaryHighlight> &highlights,
                                 const QString &iconName, ZInsightsStrings title, ZInsightsStrings subtitle,
                                 const char *objectName, const char *inPartName);
    QWidget *buildHighlightTile(const QColor &color, const AISummaryHighlight &highlight);
    QWidget *buildTopicsCard();
    static QWidget *buildTopicTile(const AISummaryTopic &topic);

    AISummaryModel _summary;
};
