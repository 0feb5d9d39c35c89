#pragma once

#include "features/ai_insights/domain/ai_summary_topic.h"
#include "features/ai_insights/ui/widgets/summary_tinted_box.h"

class QLabel;
class SummaryLongText;

// One recurring topic of a summary, on a 220-pixel primary-soft box: its label (its first 300 characters with "Show
// more" for the rest) and, below it, how often it was mentioned and its polarity. A new state of the topic is shown in
// place. Object names: "summaryTopicTile", "summaryTopicLabel".
class SummaryTopicTile : public SummaryTintedBox {
    Q_OBJECT
public:
    explicit SummaryTopicTile(const AISummaryTopic &topic, QWidget *parent = nullptr);

    const AISummaryTopic &topic() const { return _topic; }
    void setTopic(const AISummaryTopic &topic);

private:
    void applyTexts();

    AISummaryTopic _topic;
    SummaryLongText *_label;
    QLabel *_meta;
};
