#include "features/ai_insights/ui/widgets/summary_detail_view.h"

#include "features/ai_insights/ui/widgets/summary_formats.h"
#include "features/ai_insights/ui/widgets/summary_label.h"
#include "features/ai_insights/ui/widgets/summary_list_in_part.h"
#include "features/ai_insights/ui/widgets/summary_long_text.h"
#include "features/ai_insights/ui/widgets/summary_pill.h"
#include "features/ai_insights/ui/widgets/summary_tinted_box.h"
#include "features/insights/ui/locale/insights_strings.h"
#include "platform/app/heap.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/style_variant.h"
#include "ui/widgets/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <functional>

using enum ZInsightsStrings;

namespace {

// Fixed in both themes.
const QColor kProblemColor(0xEF, 0x44, 0x44);
const QColor kRecognitionColor(0x22, 0xC5, 0x5E);
constexpr int kTopicTileWidth = 220;
// How many highlights and topics a list shows at first and adds on each "Show more".
constexpr int kHighlightStep = 10;
constexpr int kTopicStep = 24;
// The longest topic label and category text shown at first (a tile is narrow; a tag holds one line).
constexpr qsizetype kTopicLabelLength = 300;
constexpr qsizetype kCategoryLength = 60;

QFrame *card(const char *objectName)
{
    auto *frame = new QFrame;
    frame->setObjectName(QString::fromLatin1(objectName));
    ZStyleVariant::set(frame, ZStyleVariant::card);
    return frame;
}

// A text made now and again after every language switch.
using Text = std::function<QString()>;

QLabel *iconLabel(const QString &name, const QColor &color, int size)
{
    auto *label = new QLabel;
    label->setPixmap(ZIcons::pixmap(name, color, size));
    label->setFixedSize(size, size);
    return label;
}

SummaryPill *metaChip(const QString &icon, Text text)
{
    auto *chip = new SummaryPill(std::move(text), icon, SummaryPill::primaryLook());
    chip->setObjectName(QStringLiteral("summaryMetaChip"));
    return chip;
}

} // namespace

SummaryDetailView::SummaryDetailView(const AISummaryModel &summary, QWidget *trailingAction, QWidget *parent)
    : QScrollArea(parent), _summary(summary)
{
    setObjectName(QStringLiteral("summaryDetailView"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("summaryDetailContent"));
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(buildSummaryCard(trailingAction));
    if (const auto problems = _summary.problemHighlights(); !problems.isEmpty())
        column->addWidget(buildHighlightsCard(kProblemColor, problems, QStringLiteral("warning"), problemsTitle,
                                              problemsSubtitle, "summaryProblemsCard", "summaryProblemsInPart"));
    if (const auto recognitions = _summary.opportunityHighlights(); !recognitions.isEmpty())
        column->addWidget(buildHighlightsCard(kRecognitionColor, recognitions, QStringLiteral("trending_up"),
                                              recognitionsTitle, recognitionsSubtitle, "summaryRecognitionsCard",
                                              "summaryRecognitionsInPart"));
    if (!_summary.topics.isEmpty())
        column->addWidget(buildTopicsCard());
    column->addStretch(1);
    setWidget(content);
    viewport()->setAutoFillBackground(false);
}

SummaryDetailView::~SummaryDetailView()
{
    // A summary beyond what its parts show at first held many texts and widgets: their memory goes back with them.
    if (_summary.summaryText.size() > SummaryLongText::kPreviewLength || _summary.highlights.size() > kHighlightStep
        || _summary.topics.size() > kTopicStep)
        ZHeap::releaseAfterLargeWork();
}

QWidget *SummaryDetailView::buildSummaryCard(QWidget *trailingAction)
{
    QFrame *frame = card("summaryCard");
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    QLabel *period = summaryLabel(
        [start = _summary.periodStart, end = _summary.periodEnd] { return formatSummaryPeriod(start, end); },
        "titleMedium");
    period->setObjectName(QStringLiteral("summaryPeriod"));
    row->addWidget(period, 1);
    if (trailingAction)
        row->addWidget(trailingAction, 0, Qt::AlignTop);
    column->addLayout(row);

    auto *chips = new QWidget;
    auto *flow = new ZFlowLayout(chips, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    if (_summary.avgRating)
        flow->addWidget(
            metaChip(QStringLiteral("star"), [rating = *_summary.avgRating] { return summaryRatingText(rating); }));
    if (_summary.feedbackCount)
        flow->addWidget(metaChip(QStringLiteral("chat_bubble_outline"),
                                 [count = *_summary.feedbackCount] { return summaryCountText(count); }));
    flow->addWidget(metaChip(QStringLiteral("schedule"), [createdAt = _summary.createdAt] {
        return formatSummaryDate(createdAt.toDateTime(), QStringLiteral("ddd, d MMM yyyy"));
    }));
    column->addWidget(chips);

    auto *text = new SummaryLongText(_summary.summaryText, "summaryText", "bodyLarge");
    text->setSelectable(true);
    column->addWidget(text);
    return frame;
}

QWidget *SummaryDetailView::buildHighlightsCard(const QColor &color, const QList<AISummaryHighlight> &highlights,
                                                const QString &iconName, ZInsightsStrings title,
                                                ZInsightsStrings subtitle, const char *objectName,
                                                const char *inPartName)
{
    QFrame *frame = card(objectName);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(10);
    heading->addWidget(iconLabel(iconName, color, 24));
    heading->addWidget(summaryLabel([title] { return ::tr(title); }, "titleMedium"), 1);
    column->addLayout(heading);
    column->addSpacing(6);
    column->addWidget(summaryLabel([subtitle] { return ::tr(subtitle); }, "bodySmall", "secondary"));
    column->addSpacing(16);
    auto *tiles = new QVBoxLayout;
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(12);
    column->addLayout(tiles);
    column->addSpacing(12);
    const auto add = [this, tiles, color, highlights](int from, int to) {
        for (int i = from; i < to; ++i)
            tiles->addWidget(buildHighlightTile(color, highlights[i]));
    };
    column->addWidget(new SummaryListInPart(int(highlights.size()), kHighlightStep, add, inPartName));
    return frame;
}

QWidget *SummaryDetailView::buildHighlightTile(const QColor &color, const AISummaryHighlight &highlight)
{
    auto *tile = new SummaryTintedBox(SummaryTintedBox::tint(color, 0.08));
    tile->setObjectName(QStringLiteral("summaryHighlightTile"));
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    if (highlight.category) {
        auto *tag = new SummaryPill(
            [category = *highlight.category] {
                return SummaryLongText::leading(categoryLabel(category), kCategoryLength);
            },
            {}, SummaryPill::primaryLook({10, 4, 10, 4}));
        tag->setObjectName(QStringLiteral("summaryCategoryTag"));
        row->addWidget(tag);
        row->addSpacing(8);
    }
    row->addStretch(1);
    const QColor badgeBackground = ZColors::withOpacity(color, 0.12);
    auto *badge = new SummaryPill([severity = highlight.severity] { return severityLabel(severity); }, {},
                                  SummaryPill::Look{[color](const QWidget *) { return color; },
                                                    [badgeBackground](const QWidget *) { return badgeBackground; },
                                                    {10, 6, 10, 6},
                                                    700});
    badge->setObjectName(QStringLiteral("summarySeverityBadge"));
    row->addWidget(badge);
    column->addLayout(row);
    column->addWidget(new SummaryLongText(highlight.summary, "summaryHighlightText", "bodyMedium"));
    return tile;
}

QWidget *SummaryDetailView::buildTopicsCard()
{
    QFrame *frame = card("summaryTopicsCard");
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    column->addWidget(summaryLabel([] { return ::tr(topThemes); }, "titleMedium"));
    column->addSpacing(6);
    column->addWidget(summaryLabel([] { return ::tr(topThemesSubtitle); }, "bodySmall", "secondary"));
    column->addSpacing(16);
    auto *tiles = new QWidget;
    auto *flow = new ZFlowLayout(tiles, 12, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setEqualRows(true);
    column->addWidget(tiles);
    const auto add = [flow, topics = _summary.topics](int from, int to) {
        for (int i = from; i < to; ++i)
            flow->addWidget(buildTopicTile(topics[i]));
    };
    if (_summary.topics.size() > kTopicStep)
        column->addSpacing(12);
    column->addWidget(new SummaryListInPart(int(_summary.topics.size()), kTopicStep, add, "summaryTopicsInPart"));
    return frame;
}

QWidget *SummaryDetailView::buildTopicTile(const AISummaryTopic &topic)
{
    auto *tile = new SummaryTintedBox(SummaryTintedBox::primarySoft());
    tile->setObjectName(QStringLiteral("summaryTopicTile"));
    tile->setFixedWidth(kTopicTileWidth);
    auto *inner = new QVBoxLayout(tile);
    inner->setContentsMargins(14, 14, 14, 14);
    inner->setSpacing(6);
    inner->addWidget(new SummaryLongText(topic.label, "summaryTopicLabel", "titleSmall", kTopicLabelLength));
    inner->addWidget(summaryLabel(
        [count = QString::number(topic.mentionCount), polarity = topic.polarity] {
            return ::trArgs(topicMetaLabel,
                            {{QStringLiteral("count"), count}, {QStringLiteral("polarity"), polarityLabel(polarity)}});
        },
        "bodySmall", "secondary"));
    return tile;
}

QString SummaryDetailView::severityLabel(const QString &severity)
{
    if (severity == QLatin1String("high"))
        return ::tr(severityHigh);
    if (severity == QLatin1String("low"))
        return ::tr(severityLow);
    return ::tr(severityMedium);
}

QString SummaryDetailView::categoryLabel(const QString &category)
{
    static const std::pair<const char *, ZInsightsStrings> labels[] = {{"food", categoryFood},
                                                                       {"drinks", categoryDrinks},
                                                                       {"service", categoryService},
                                                                       {"atmosphere", categoryAtmosphere},
                                                                       {"value", categoryValue}};
    for (const auto &[id, key] : labels) {
        if (category == QLatin1String(id))
            return ::tr(key);
    }
    return category;
}

QString SummaryDetailView::polarityLabel(const std::optional<QString> &polarity)
{
    if (polarity == QStringLiteral("positive"))
        return ::tr(topicPolarityPositive);
    if (polarity == QStringLiteral("negative"))
        return ::tr(topicPolarityNegative);
    if (polarity == QStringLiteral("mixed"))
        return ::tr(topicPolarityMixed);
    return ::tr(topicPolarityNeutral);
}

#include "moc_summary_detail_view.cpp"
