#pragma once

#include "features/ai_insights/domain/ai_summary_highlight.h"
#include "features/ai_insights/ui/widgets/summary_tinted_box.h"

#include <QColor>

class QSpacerItem;
class SummaryLongText;
class SummaryPill;

// One problem or recognition of a summary, on a box tinted in the list's colour: its category tag (when it has a
// category) and severity badge on one line, its text below. A new state of the highlight is shown in place. Object
// names: "summaryHighlightTile", "summaryCategoryTag", "summarySeverityBadge", "summaryHighlightText".
class SummaryHighlightTile : public SummaryTintedBox {
    Q_OBJECT
public:
    SummaryHighlightTile(const QColor &color, const AISummaryHighlight &highlight, QWidget *parent = nullptr);

    const AISummaryHighlight &highlight() const { return _highlight; }
    void setHighlight(const AISummaryHighlight &highlight);

private:
    void applyTexts();

    AISummaryHighlight _highlight;
    SummaryPill *_tag;
    QSpacerItem *_tagGap;
    SummaryPill *_badge;
    SummaryLongText *_text;
};
