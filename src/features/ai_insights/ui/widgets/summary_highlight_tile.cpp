/*
 * Builds the widgets of one highlight once and afterwards only changes their contents. The stored
 * highlight is the source of all texts: setHighlight replaces it, hands the body to the long text
 * and calls applyTexts for the tag and the badge. Those two carry labels from SummaryDetailView,
 * so applyTexts is also bound to the locale.
 */
#include "features/ai_insights/ui/widgets/summary_highlight_tile.h"

#include "features/ai_insights/ui/widgets/summary_detail_view.h"
#include "features/ai_insights/ui/widgets/summary_long_text.h"
#include "features/ai_insights/ui/widgets/summary_pill.h"
#include "ui/design/colors.h"
#include "ui/locale/locale_state.h"

#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The longest category text shown (a tag holds one line).
constexpr qsizetype kCategoryLength = 60;
constexpr int kTagGap = 8;

} // namespace

SummaryHighlightTile::SummaryHighlightTile(const QColor &color, const AISummaryHighlight &highlight, QWidget *parent)
    : SummaryTintedBox(SummaryTintedBox::tint(color, 0.08), parent), _highlight(highlight)
{
    setObjectName(QStringLiteral("summaryHighlightTile"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto *row = new QHBoxLayout;
    // No row spacing: the gap after the tag comes from _tagGap alone, so that it can vanish
    // together with the tag.
    row->setSpacing(0);
    _tag = new SummaryPill(QString(), {}, SummaryPill::primaryLook({10, 4, 10, 4}));
    _tag->setObjectName(QStringLiteral("summaryCategoryTag"));
    row->addWidget(_tag);
    _tagGap = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    row->addItem(_tagGap);
    row->addStretch(1);
    const QColor badgeBackground = ZColors::withOpacity(color, 0.12);
    _badge = new SummaryPill(QString(), {},
                             SummaryPill::Look{[color](const QWidget *) { return color; },
                                               [badgeBackground](const QWidget *) { return badgeBackground; },
                                               {10, 6, 10, 6},
                                               700});
    _badge->setObjectName(QStringLiteral("summarySeverityBadge"));
    row->addWidget(_badge);
    column->addLayout(row);
    _text = new SummaryLongText(_highlight.summary, "summaryHighlightText", "bodyMedium");
    column->addWidget(_text);
    // Tag and badge were created with empty texts and get their first ones through applyTexts, so
    // the binding comes after all the widgets it touches exist.
    ZLocaleState::bindTexts(this, [this] { applyTexts(); });
}

void SummaryHighlightTile::setHighlight(const AISummaryHighlight &highlight)
{
    // An equal highlight changes nothing, which spares the texts and the layout needless work.
    if (highlight == _highlight)
        return;
    _highlight = highlight;
    _text->setText(_highlight.summary, true);
    applyTexts();
}

void SummaryHighlightTile::applyTexts()
{
    const bool tagged = _highlight.category.has_value();
    _tag->setVisible(tagged);
    // A hidden tag takes no room in the row, but a spacer would still take its 8 pixels, so its
    // width drops to 0 without a category.
    _tagGap->changeSize(tagged ? kTagGap : 0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    if (tagged)
        _tag->setText(
            SummaryLongText::leading(SummaryDetailView::categoryLabel(*_highlight.category), kCategoryLength));
    _badge->setText(SummaryDetailView::severityLabel(_highlight.severity));
    // Resizing a spacer does not make its layout recompute by itself, so the cached sizes are
    // dropped here.
    if (layout())
        layout()->invalidate();
}

#include "moc_summary_highlight_tile.cpp"
