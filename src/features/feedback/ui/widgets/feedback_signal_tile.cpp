/*
 * Shows one category's signal as a tinted tile. The constructor lays out empty labels once, and
 * setSignal() stores a signal, adjusts the evidence row and calls _applyLook(), which writes the
 * remaining texts and the colours. _applyLook() is also bound to look changes and takes no
 * arguments, so it works from the stored category and analysis.
 */
#include "features/feedback/ui/widgets/feedback_signal_tile.h"

#include "features/feedback/ui/feedback_category_localization.h"
#include "features/feedback/ui/feedback_formatting.h"
#include "features/feedback/ui/locale/feedback_strings.h"
#include "features/feedback/ui/widgets/feedback_detail_parts.h"
#include "ui/design/colors.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/wrap_anywhere_label.h"

#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

FeedbackSignalTile::FeedbackSignalTile(FeedbackCategory category, const FeedbackCategoryAnalysis &analysis,
                                       bool pillAtEnd, QWidget *parent)
    : QFrame(parent), _category(category), _analysis(analysis)
{
    setObjectName(QStringLiteral("feedbackCategorySignal"));
    ZStyleVariant::set(this, ZStyleVariant::tile);
    ZStyleVariant::setProperty(this, ZStyleVariant::cornersProperty, "small");
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    _name = feedbackDetailLabel(QString(), "bodyMedium", this);
    ZStyleVariant::setProperty(_name, ZStyleVariant::emphasisProperty, "bold");
    _name->setWordWrap(false);
    // With the pill at the end, the name's stretch of 1 takes the spare width and pushes the pill
    // to the far edge. Otherwise the name keeps its own width, a 10 pixel gap follows, and the
    // stretch after the pill holds both at the start.
    top->addWidget(_name, pillAtEnd ? 1 : 0);
    if (!pillAtEnd)
        top->addSpacing(10);
    _polarity = feedbackDetailLabel(QString(), "bodySmall", this, QStringLiteral("feedbackCategorySignalPolarity"));
    _polarity->setWordWrap(false);
    ZStyleVariant::set(_polarity, ZStyleVariant::tonePill);
    top->addWidget(_polarity);
    if (!pillAtEnd)
        top->addStretch(1);
    column->addLayout(top);
    column->addSpacing(8);
    _confidence = feedbackDetailLabel(QString(), "bodySmall", this, QStringLiteral("feedbackCategorySignalConfidence"));
    ZStyleVariant::setProperty(_confidence, ZStyleVariant::toneProperty, "secondary");
    column->addWidget(_confidence);
    // The layout owns this spacer; the pointer is kept so that setSignal() can resize the gap
    // later.
    _evidenceGap = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addItem(_evidenceGap);
    _evidence = feedbackDetailLabel(QString(), "bodyMedium", this, QStringLiteral("feedbackCategoryEvidence"));
    column->addWidget(_evidence);
    // Must come after every label and the spacer exist, since setSignal() uses them all without a
    // null check.
    setSignal(category, analysis);
    ZLook::bind(this, [this] { _applyLook(); });
}

void FeedbackSignalTile::setSignal(FeedbackCategory category, const FeedbackCategoryAnalysis &analysis)
{
    // Stored before _applyLook() runs below, which reads the signal from these members.
    _category = category;
    _analysis = analysis;
    setProperty("category", FeedbackCategoryX::id(category));
    // Without evidence the tile has no line and no space for it.
    const bool evidence = analysis.evidence() && !analysis.evidence()->isEmpty();
    // A missing and an empty evidence text are treated alike: the gap drops from 8 to 0 pixels, so
    // the tile ends right below the confidence.
    _evidenceGap->changeSize(0, evidence ? 8 : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    feedbackDetailSetShown(_evidence, evidence);
    // The optional is dereferenced only when it holds text; otherwise the label is cleared, so no
    // quote from the previous signal stays behind.
    _evidence->setFullText(evidence ? *analysis.evidence() : QString());
    // A spacer does not tell its layout about a changed size, so without this the old gap could
    // remain.
    layout()->invalidate();
    _applyLook();
}

void FeedbackSignalTile::_applyLook()
{
    // The tone depends on the polarity and on light or dark mode, so it is worked out anew on each
    // run. The tile gets it at 8 % and the pill at 14 %, which keeps the pill visible on its tile.
    const QColor tone = feedbackPolarityColor(_analysis.polarity(), ZColors::isDark(this));
    ZStyleVariant::setAccent(this, {}, ZColors::withOpacity(tone, 0.08));
    ZStyleVariant::setAccent(_polarity, tone, ZColors::withOpacity(tone, 0.14));
    // These texts are looked up again here so that they follow the current language; the evidence
    // is a quotation and stays as setSignal() left it.
    _name->setFullText(feedbackCategoryLabel(_category));
    _polarity->setFullText(feedbackPolarityLabel(_analysis.polarity()));
    const QString percent = QString::number(feedbackConfidencePercent(_analysis.confidence()));
    _confidence->setFullText(trArgs(ZFeedbackStrings::aiConfidence, {{QStringLiteral("percent"), percent}}));
}

#include "moc_feedback_signal_tile.cpp"
