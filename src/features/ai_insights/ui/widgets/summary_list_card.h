#pragma once

#include "features/ai_insights/domain/ai_summary_model.h"

#include <QFrame>
#include <QList>

class QLabel;
class SummaryPill;
class ZClampedLabel;

// One summary in the list of the AI insights page: its period (with a check mark when selected), up to four lines
// of its text, the rating and count chips and the labels of its first three topics, on a panel-coloured card with
// rounded corners and a border (2 pixels in the primary colour when selected). A click emits clicked. A list keeps
// the card of a summary while it is listed: a new state of it or another selection changes the card in place. Object
// names: "summaryListCard", "summaryListCardPeriod", "summaryListCardCheck", "summaryListCardText",
// "summaryPreviewChip", "summaryTopicChip".
class SummaryListCard : public QFrame {
    Q_OBJECT
public:
    SummaryListCard(const AISummaryModel &summary, bool selected, QWidget *parent = nullptr);

    const AISummaryModel &summary() const { return _summary; }
    bool isSelected() const { return _selected; }
    void setSummary(const AISummaryModel &summary);
    void setSelected(bool selected);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showSummary();
    void applyChipTexts();
    void applyLook();

    AISummaryModel _summary;
    bool _selected = false;
    bool _pressed = false;
    QLabel *_period;
    QLabel *_check;
    ZClampedLabel *_text;
    QWidget *_chips;
    SummaryPill *_rating = nullptr;
    SummaryPill *_count = nullptr;
    QWidget *_topics;
    QList<SummaryPill *> _topicChips;
};
