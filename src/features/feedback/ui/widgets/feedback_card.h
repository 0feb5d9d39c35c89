#pragma once

#include "features/feedback/domain/feedback_model.h"
#include "features/feedback/ui/feedback_formatting.h"
#include "ui/widgets/keyed_rows.h"

#include <QFrame>
#include <QList>

#include <optional>

class FeedbackDetailPill;
class FeedbackStarRating;
class QLabel;
class QHBoxLayout;
class QSpacerItem;
class ZClampedLabel;
class ZElidedLabel;
class ZFlowLayout;

// One entry of the feed: the stars, up to three category pills (the guest's own choices first, then categories
// only the AI analysis mentions), the table's label, the start of the comment (two lines at most) and the age.
// A selected card has an outline in the primary colour. A click anywhere emits `clicked`. Guest text is plain.
// The colours, the pills' labels and the age follow a theme or language switch while the card is shown.
class FeedbackCard : public QFrame {
    Q_OBJECT
public:
    FeedbackCard(const FeedbackModel &feedback, bool selected, std::optional<QString> tableLabel,
                 QWidget *parent = nullptr);

    const FeedbackModel &feedback() const { return _feedback; }
    // Shows `feedback` (the same id, read again) in place: only what differs changes.
    void setFeedback(const FeedbackModel &feedback);
    bool isSelected() const { return _selected; }
    void setSelected(bool selected);
    // The pills' labels, in order.
    QStringList pillLabels() const;
    // The comment line as shown, none without a comment.
    QLabel *commentLabel() const;
    QLabel *tableLabel() const;
    // The table's label after the pills, none when the feedback names no table the console knows.
    void setTableLabel(std::optional<QString> label);
    QLabel *ageLabel() const { return _age; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // A pill: a category the guest ticked (in the tone of the choice) or one only the AI analysis mentions.
    struct Pill {
        FeedbackCategory category;
        std::optional<FeedbackBadgeTone> tone;

        QString label() const;
        friend bool operator==(const Pill &, const Pill &) = default;
    };
    static QList<Pill> _pillsOf(const FeedbackModel &feedback);
    static void _showPill(FeedbackDetailPill *widget, const Pill &pill);

    // What depends on the theme or the language: the card's colours, the pills' and the comment's texts and the age.
    void _applyLook();
    // The pills and the comment line of the feedback shown.
    void _showPills();
    void _showComment();

    FeedbackModel _feedback;
    bool _selected;
    QList<Pill> _pills;
    FeedbackStarRating *_stars = nullptr;
    QWidget *_pillBox = nullptr;
    std::optional<ZKeyedRows<Pill, FeedbackDetailPill, ZFlowLayout>> _pillRows;
    QSpacerItem *_commentGap = nullptr;
    ZClampedLabel *_comment = nullptr;
    QHBoxLayout *_top = nullptr;
    QSpacerItem *_tableGap = nullptr;
    ZElidedLabel *_table = nullptr;
    QLabel *_age = nullptr;
};
