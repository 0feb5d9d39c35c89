/*
 * Stacks a topic's expandable label over a line of translated details inside the tinted box. The
 * label is plain data and is set directly from the topic, while the details line goes through
 * applyTexts, which runs again on a language switch and after setTopic stores a new topic.
 */
#include "features/ai_insights/ui/widgets/summary_topic_tile.h"

#include "features/ai_insights/ui/widgets/summary_detail_view.h"
#include "features/ai_insights/ui/widgets/summary_label.h"
#include "features/ai_insights/ui/widgets/summary_long_text.h"
#include "features/insights/ui/locale/insights_strings.h"
#include "ui/locale/locale_state.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kTileWidth = 220;
// The longest label shown at first (a tile is narrow).
constexpr qsizetype kLabelLength = 300;

} // namespace

SummaryTopicTile::SummaryTopicTile(const AISummaryTopic &topic, QWidget *parent)
    : SummaryTintedBox(SummaryTintedBox::primarySoft(), parent), _topic(topic)
{
    setObjectName(QStringLiteral("summaryTopicTile"));
    // Less the side margins of 14 each, 192 pixels are left for the label.
    setFixedWidth(kTileWidth);
    auto *inner = new QVBoxLayout(this);
    inner->setContentsMargins(14, 14, 14, 14);
    inner->setSpacing(6);
    _label = new SummaryLongText(_topic.label, "summaryTopicLabel", "titleSmall", kLabelLength);
    inner->addWidget(_label);
    _meta = summaryLabel(QString(), "bodySmall", "secondary");
    inner->addWidget(_meta);
    // Comes last because the callback writes to _meta, which must exist by then.
    ZLocaleState::bindTexts(this, [this] { applyTexts(); });
}

void SummaryTopicTile::setTopic(const AISummaryTopic &topic)
{
    if (topic == _topic)
        return;
    _topic = topic;
    // Keeps an expanded label expanded when the topic is refreshed.
    _label->setText(_topic.label, true);
    applyTexts();
}

void SummaryTopicTile::applyTexts()
{
    _meta->setText(::trArgs(ZInsightsStrings::topicMetaLabel,
                            {{QStringLiteral("count"), QString::number(_topic.mentionCount)},
                             {QStringLiteral("polarity"), SummaryDetailView::polarityLabel(_topic.polarity)}}));
}

#include "moc_summary_topic_tile.cpp"
