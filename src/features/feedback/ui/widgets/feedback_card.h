#pragma once

#include "features/feedback/domain/feedback_model.h"

#include <QFrame>

#include <optional>

class QLabel;

// One entry of the feed: the stars, up to three category pills (the guest's own choices first, then categories
// only the AI analysis mentions), the table's label, the start of the comment (two lines at most) and the age.
// A selected card has an outline in the primary colour. A click anywhere emits `clicked`. Guest text is plain.
class FeedbackCard : public QFrame {
    Q_OBJECT
public:
    FeedbackCard(const FeedbackModel &feedback, bool selected, std::optional<QString> tableLabel,
                 QWidget *parent = nullptr);

    const FeedbackModel &feedback() const { return _feedback; }
    bool isSelected() const { return _selected; }
    // The pills' labels, in order.
    QStringList pillLabels() const;
    // The comment line as shown, none without a comment.
    QLabel *commentLabel() const { return _comment; }
    QLabel *tableLabel() const { return _table; }
    QLabel *ageLabel() const { return _age; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _applyStyle();

    FeedbackModel _feedback;
    bool _selected;
    QLabel *_comment = nullptr;
    QLabel *_table = nullptr;
    QLabel *_age = nullptr;
};
