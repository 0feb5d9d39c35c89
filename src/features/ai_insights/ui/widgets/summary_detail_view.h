#pragma once

#include "features/ai_insights/domain/ai_summary_model.h"
#include "features/insights/ui/locale/insights_strings.h"
#include "ui/widgets/keyed_rows.h"

#include <QList>
#include <QScrollArea>
#include <QString>

#include <memory>

class QFrame;
class QLabel;
class QSpacerItem;
class QVBoxLayout;
class SummaryHighlightTile;
class SummaryListInPart;
class SummaryLongText;
class SummaryPill;
class SummaryTopicTile;
class ZFlowLayout;

// One AI summary, as a scrolling column of cards 16 pixels apart: the summary card (period, an optional trailing
// action such as a delete button, the rating, count and creation date chips, the text), then the problems, the
// recognitions and the recurring topics, each only when it has entries. Lists keep the order the summary stores
// them in. What a summary of any size lays out at first is bounded: a long text shows its first part with "Show
// more" for the next (SummaryLongText), a long list its first entries with their count and "Show more"
// (SummaryListInPart).
//
// The view is made once and shown one summary after another: showSummary changes its texts in place, and the lists
// keep the tile of an entry that stays (entries are told apart by their text). A new state of the summary shown
// keeps where the view is scrolled, what was revealed of its texts and lists, the focus and a selection in a text
// that stayed; another summary opens at its top with the first part of each text and list. Object names:
// "summaryDetailView", "summaryCard", "summaryPeriod", "summaryMetaChip", "summaryText", "summaryProblemsCard",
// "summaryRecognitionsCard", "summaryHighlightTile", "summaryCategoryTag", "summarySeverityBadge",
// "summaryTopicsCard", "summaryTopicTile", "summaryTopicLabel", "summaryProblemsInPart", "summaryRecognitionsInPart",
// "summaryTopicsInPart".
class SummaryDetailView : public QScrollArea {
    Q_OBJECT
public:
    // The view takes ownership of `trailingAction`.
    explicit SummaryDetailView(QWidget *trailingAction = nullptr, QWidget *parent = nullptr);
    ~SummaryDetailView() override;

    void showSummary(const AISummaryModel &summary);
    const AISummaryModel &summary() const { return _summary; }

    // The label of a stored severity, category and topic polarity (exact comparison; unknown severities read as
    // medium, unknown polarities as neutral, unknown categories as written).
    static QString severityLabel(const QString &severity);
    static QString categoryLabel(const QString &category);
    static QString polarityLabel(const std::optional<QString> &polarity);

private:
    // An entry of a list with the key its tile is kept by.
    template <typename Entry>
    struct Keyed {
        Entry entry;
        QString key;
    };
    using HighlightRows = ZKeyedRows<Keyed<AISummaryHighlight>, SummaryHighlightTile>;
    struct HighlightList {
        QFrame *card = nullptr;
        QList<Keyed<AISummaryHighlight>> entries;
        std::unique_ptr<HighlightRows> rows;
        SummaryListInPart *foot = nullptr;
    };

    QWidget *buildSummaryCard(QWidget *trailingAction);
    QFrame *buildHighlightsCard(HighlightList &list, const QColor &color, const QString &iconName,
                                ZInsightsStrings title, ZInsightsStrings subtitle, const char *objectName,
                                const char *inPartName);
    QFrame *buildTopicsCard();
    void applyTexts();
    static void showHighlights(HighlightList &list, const QList<AISummaryHighlight> &highlights, bool same);
    // Whether the view of `summary` held many texts and widgets.
    static bool isLarge(const AISummaryModel &summary);

    AISummaryModel _summary;
    QLabel *_period = nullptr;
    SummaryPill *_rating = nullptr;
    SummaryPill *_count = nullptr;
    SummaryPill *_created = nullptr;
    SummaryLongText *_text = nullptr;
    HighlightList _problems;
    HighlightList _recognitions;
    QFrame *_topicsCard = nullptr;
    QList<Keyed<AISummaryTopic>> _topics;
    std::unique_ptr<ZKeyedRows<Keyed<AISummaryTopic>, SummaryTopicTile, ZFlowLayout>> _topicRows;
    QSpacerItem *_topicsGap = nullptr;
    SummaryListInPart *_topicsFoot = nullptr;
};
