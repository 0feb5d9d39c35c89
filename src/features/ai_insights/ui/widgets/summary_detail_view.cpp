/*
 * Shows one summary as a scrolling column of cards: the text with its figures, the problems, the
 * recognitions and the topics. The constructor builds the cards once, and showSummary fills them
 * from a stored copy of the summary, which a language switch formats again through applyTexts.
 * Long lists are shown in part: the entries are stored first, then the list's foot is given the
 * total and calls back with the number of rows to show. `same` tells these parts whether the
 * summary is an update of the one on screen or a different one.
 */
#include "features/ai_insights/ui/widgets/summary_detail_view.h"

#include "features/ai_insights/ui/widgets/summary_formats.h"
#include "features/ai_insights/ui/widgets/summary_highlight_tile.h"
#include "features/ai_insights/ui/widgets/summary_label.h"
#include "features/ai_insights/ui/widgets/summary_list_in_part.h"
#include "features/ai_insights/ui/widgets/summary_long_text.h"
#include "features/ai_insights/ui/widgets/summary_pill.h"
#include "features/ai_insights/ui/widgets/summary_topic_tile.h"
#include "features/insights/ui/locale/insights_strings.h"
#include "platform/app/heap.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/widgets/flow_layout.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

using enum ZInsightsStrings;

namespace {

// How many highlights and topics a list shows at first and adds on each "Show more".
constexpr int kHighlightStep = 10;
// This step also serves isLarge and the gap above the topics' foot, so changing it moves all three
// together.
constexpr int kTopicStep = 24;
// Above the topics' foot while it can show.
constexpr int kTopicsGap = 12;

QFrame *card(const char *objectName)
{
    auto *frame = new QFrame;
    frame->setObjectName(QString::fromLatin1(objectName));
    ZStyleVariant::set(frame, ZStyleVariant::card);
    return frame;
}

QLabel *iconLabel(const QString &name, const QColor &color, int size)
{
    auto *label = new QLabel;
    label->setPixmap(ZIcons::pixmap(name, color, size));
    label->setFixedSize(size, size);
    return label;
}

// The chip starts without text; applyTexts writes it once the summary has the value.
SummaryPill *metaChip(const QString &icon)
{
    auto *chip = new SummaryPill(QString(), icon, SummaryPill::primaryLook());
    chip->setObjectName(QStringLiteral("summaryMetaChip"));
    return chip;
}

// The entries with the text each shows as their key; an entry whose text came before gets it with its number among
// those of that text.
template <typename Entry, typename Text>
QList<Entry> keyedByText(const auto &entries, Text text)
{
    // The texts "A", "B", "A", "A" get the keys "A", "B", then "A" with 1 and "A" with 2 after a
    // separator. The keys have to differ because the rows find their tiles by them, and the order
    // of the entries is kept.
    QList<Entry> keyed;
    keyed.reserve(entries.size());
    QHash<QString, int> seen;
    for (const auto &entry : entries) {
        const QString shown = text(entry);
        // A text not met before is inserted with a count of 0, so `before` is the number of
        // earlier entries with that text.
        const int before = seen[shown]++;
        // The control character keeps a numbered key apart from real texts: a second "A" doesn't
        // collide with an entry that reads "A1".
        keyed.append(Entry{entry, before == 0 ? shown : shown + QChar(0x1F) + QString::number(before)});
    }
    return keyed;
}

} // namespace

SummaryDetailView::SummaryDetailView(QWidget *trailingAction, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("summaryDetailView"));
    // The content follows the width of the viewport, which lets the texts and tiles wrap; this is
    // what makes it workable to do without a horizontal scroll bar.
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
    column->addWidget(buildHighlightsCard(_problems, ZColors::poorTone(), QStringLiteral("warning"), problemsTitle,
                                          problemsSubtitle, "summaryProblemsCard", "summaryProblemsInPart"));
    column->addWidget(buildHighlightsCard(_recognitions, ZColors::goodTone(), QStringLiteral("trending_up"),
                                          recognitionsTitle, recognitionsSubtitle, "summaryRecognitionsCard",
                                          "summaryRecognitionsInPart"));
    column->addWidget(buildTopicsCard());
    // Takes up the spare height below a short summary, so the cards aren't stretched to fill the
    // view.
    column->addStretch(1);
    setWidget(content);
    viewport()->setAutoFillBackground(false);
    ZLocaleState::bindTexts(this, [this] { applyTexts(); });
}

SummaryDetailView::~SummaryDetailView()
{
    // A summary beyond what its parts show at first held many texts and widgets: their memory goes back with them.
    if (isLarge(_summary))
        ZHeap::releaseAfterLargeWork();
}

// The limits are what the parts show at first, so a summary exactly at them isn't large: 24 topics
// are not, 25 are. Highlights are counted together, so 6 problems and 5 recognitions make a large
// summary though both lists fit their step of 10.
bool SummaryDetailView::isLarge(const AISummaryModel &summary)
{
    return summary.summaryText.size() > SummaryLongText::kPreviewLength || summary.highlights.size() > kHighlightStep
           || summary.topics.size() > kTopicStep;
}

// Fills the cards with a summary and returns at once when it equals the stored one, which spares
// rebuilding the rows and keeps the scroll position.
void SummaryDetailView::showSummary(const AISummaryModel &summary)
{
    if (summary == _summary)
        return;
    // Both values describe the summary on screen until now, so they have to be taken before it is
    // overwritten.
    const bool same = summary.id == _summary.id;
    const bool wasLarge = isLarge(_summary);
    _summary = summary;
    applyTexts();
    // applyTexts leaves a chip untouched when its value is missing, so the chip is hidden here
    // instead of showing the figure of an earlier summary.
    _rating->setVisible(_summary.avgRating.has_value());
    _count->setVisible(_summary.feedbackCount.has_value());
    _text->setText(_summary.summaryText, same);
    showHighlights(_problems, _summary.problemHighlights(), same);
    showHighlights(_recognitions, _summary.opportunityHighlights(), same);
    _topics =
        keyedByText<Keyed<AISummaryTopic>>(_summary.topics, [](const AISummaryTopic &topic) { return topic.label; });
    _topicsCard->setVisible(!_topics.isEmpty());
    // The gap is 0 for up to 24 topics and 12 from 25 on, so a list that fits its first step
    // leaves no empty strip at the bottom of the card.
    _topicsGap->changeSize(0, _topics.size() > kTopicStep ? kTopicsGap : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // A spacer that changes its size doesn't tell its layout, so without this the old gap would
    // stay in the layout's cached sizes.
    _topicsCard->layout()->invalidate();
    // `_topics` is already replaced at this point, because the foot's callback takes its rows from
    // there and the count must not exceed the list.
    _topicsFoot->setTotal(int(_topics.size()), same);
    // A different summary starts at the top, while an update of the same one leaves the reader's
    // place.
    if (!same)
        verticalScrollBar()->setValue(0);
    // The memory is given back after the parts have taken the new content, when the old texts and
    // rows are no longer in use. An update of the same summary skips this.
    if (wasLarge && !same)
        ZHeap::releaseAfterLargeWork();
}

// Writes the texts that depend on the language from the stored summary. It needs no arguments, so
// the locale binding and showSummary can share it.
void SummaryDetailView::applyTexts()
{
    _period->setText(formatSummaryPeriod(_summary.periodStart, _summary.periodEnd));
    if (_summary.avgRating)
        _rating->setText(summaryRatingText(*_summary.avgRating));
    if (_summary.feedbackCount)
        _count->setText(summaryCountText(*_summary.feedbackCount));
    _created->setText(formatSummaryDate(_summary.createdAt.toDateTime(), QStringLiteral("ddd, d MMM yyyy")));
}

QWidget *SummaryDetailView::buildSummaryCard(QWidget *trailingAction)
{
    QFrame *frame = card("summaryCard");
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    _period = summaryLabel(QString(), "titleMedium");
    _period->setObjectName(QStringLiteral("summaryPeriod"));
    // The stretch gives the period the spare width and keeps the trailing action at the right
    // edge.
    row->addWidget(_period, 1);
    // The action is optional; without it the period has the row to itself. Adding it to the layout
    // makes it a child of the card, so the card then owns it.
    if (trailingAction)
        row->addWidget(trailingAction, 0, Qt::AlignTop);
    column->addLayout(row);

    auto *chips = new QWidget;
    auto *flow = new ZFlowLayout(chips, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    _rating = metaChip(QStringLiteral("star"));
    flow->addWidget(_rating);
    _count = metaChip(QStringLiteral("chat_bubble_outline"));
    flow->addWidget(_count);
    _created = metaChip(QStringLiteral("schedule"));
    flow->addWidget(_created);
    column->addWidget(chips);

    _text = new SummaryLongText(QString(), "summaryText", "bodyLarge");
    _text->setSelectable(true);
    column->addWidget(_text);
    return frame;
}

// Builds the card for the problems or the recognitions and stores its parts in `list`. The foot's
// callback keeps a reference to `list`, so the list has to stay where it is for as long as the
// foot exists; both callers pass a member of the view.
QFrame *SummaryDetailView::buildHighlightsCard(HighlightList &list, const QColor &color, const QString &iconName,
                                               ZInsightsStrings title, ZInsightsStrings subtitle,
                                               const char *objectName, const char *inPartName)
{
    QFrame *frame = card(objectName);
    // Hidden until showHighlights finds entries, so a summary without problems has no empty
    // problems card.
    frame->setVisible(false);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(10);
    heading->addWidget(iconLabel(iconName, color, 24));
    // The label gets a function and not a finished text, so the title can be looked up again after
    // a language switch.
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
    list.card = frame;
    // The rows get three functions: one for the key that identifies a row, one that makes a tile
    // and one that puts new content into an existing tile.
    list.rows = std::make_unique<HighlightRows>(
        tiles, [](const Keyed<AISummaryHighlight> &row) { return row.key; },
        [frame, color](const Keyed<AISummaryHighlight> &row) {
            return new SummaryHighlightTile(color, row.entry, frame);
        },
        [](SummaryHighlightTile *tile, const Keyed<AISummaryHighlight> &row) { tile->setHighlight(row.entry); });
    // The foot decides how many rows are visible, and the callback hands that many entries from
    // the front of the list to the rows.
    list.foot = new SummaryListInPart(
        kHighlightStep, [&list](int count) { list.rows->show(list.entries.first(count)); }, inPartName);
    column->addWidget(list.foot);
    return frame;
}

void SummaryDetailView::showHighlights(HighlightList &list, const QList<AISummaryHighlight> &highlights, bool same)
{
    // The entries are stored before the foot learns the total, since its callback reads them. An
    // empty list hides the card but still reaches the foot, which keeps its total right.
    list.entries = keyedByText<Keyed<AISummaryHighlight>>(
        highlights, [](const AISummaryHighlight &entry) { return entry.summary; });
    list.card->setVisible(!list.entries.isEmpty());
    list.foot->setTotal(int(list.entries.size()), same);
}

// Builds the topics card in the same way as the highlight cards, but its tiles go into a flow
// layout that wraps them into lines, and its parts are members of the view.
QFrame *SummaryDetailView::buildTopicsCard()
{
    QFrame *frame = card("summaryTopicsCard");
    frame->setVisible(false);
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
    _topicRows = std::make_unique<ZKeyedRows<Keyed<AISummaryTopic>, SummaryTopicTile, ZFlowLayout>>(
        flow, [](const Keyed<AISummaryTopic> &row) { return row.key; },
        [tiles](const Keyed<AISummaryTopic> &row) { return new SummaryTopicTile(row.entry, tiles); },
        [](SummaryTopicTile *tile, const Keyed<AISummaryTopic> &row) { tile->setTopic(row.entry); });
    // Starts without height; showSummary resizes it along with the topics. The layout owns the
    // spacer once it is added, and `_topicsGap` just points to it.
    _topicsGap = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addItem(_topicsGap);
    _topicsFoot = new SummaryListInPart(
        kTopicStep, [this](int count) { _topicRows->show(_topics.first(count)); }, "summaryTopicsInPart");
    column->addWidget(_topicsFoot);
    _topicsCard = frame;
    return frame;
}

// The match is exact and case-sensitive, and whatever is neither "high" nor "low" counts as
// medium: "High" or an empty text gives the medium label.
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
    // The table is made once and holds string keys rather than texts, so the label is looked up in
    // the language current at the call.
    static const std::pair<const char *, ZInsightsStrings> labels[] = {{"food", categoryFood},
                                                                       {"drinks", categoryDrinks},
                                                                       {"service", categoryService},
                                                                       {"atmosphere", categoryAtmosphere},
                                                                       {"value", categoryValue}};
    for (const auto &[id, key] : labels) {
        if (category == QLatin1String(id))
            return ::tr(key);
    }
    // A category outside the table is shown as it came: "food" gets its translated label, while
    // "parking" stays "parking".
    return category;
}

// An absent polarity equals none of the three texts, so it ends as neutral, and so does a value
// not listed here.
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
