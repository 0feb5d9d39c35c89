#pragma once

#include "features/ai_insights/domain/ai_summary_model.h"

#include <QFrame>

class QLabel;

// One summary in the list of the AI insights page: its period (with a check mark when selected), up to four lines
// of its text, the rating and count chips and the labels of its first three topics, on a panel-coloured card with
// rounded corners and a border (2 pixels in the primary colour when selected). A click emits clicked. Object
// names: "summaryListCard", "summaryListCardPeriod", "summaryListCardCheck", "summaryListCardText",
// "summaryPreviewChip", "summaryTopicChip".
class SummaryListCard : public QFrame {
    Q_OBJECT
public:
    SummaryListCard(const AISummaryModel &summary, bool selected, QWidget *parent = nullptr);

    const AISummaryModel &summary() const { return _summary; }
    bool isSelected() const { return _selected; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refreshIcons();

    AISummaryModel _summary;
    bool _selected;
    bool _pressed = false;
    QLabel *_check = nullptr;
};
