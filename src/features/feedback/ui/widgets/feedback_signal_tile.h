#pragma once

#include "features/feedback/domain/feedback_category.h"
#include "features/feedback/domain/feedback_category_analysis.h"

#include <QFrame>

class QSpacerItem;
class ZWrapAnywhereLabel;

// The AI's signal on one category of a feedback: the category's name, a pill with the polarity in its colour, the
// confidence and the evidence quoted from the comment (none without one), on a tile tinted with the polarity's
// colour. `pillAtEnd` puts the pill at the tile's far edge (the detail page) instead of beside the name.
class FeedbackSignalTile : public QFrame {
    Q_OBJECT
public:
    FeedbackSignalTile(FeedbackCategory category, const FeedbackCategoryAnalysis &analysis, bool pillAtEnd,
                       QWidget *parent = nullptr);

    // Shows another signal in place.
    void setSignal(FeedbackCategory category, const FeedbackCategoryAnalysis &analysis);

private:
    // The tile's and the pill's colours and every text, after a switch as after setSignal.
    void _applyLook();

    FeedbackCategory _category;
    FeedbackCategoryAnalysis _analysis;
    ZWrapAnywhereLabel *_name;
    ZWrapAnywhereLabel *_polarity;
    ZWrapAnywhereLabel *_confidence;
    QSpacerItem *_evidenceGap;
    ZWrapAnywhereLabel *_evidence;
};
