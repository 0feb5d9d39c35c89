#pragma once

#include "features/feedback/domain/feedback_model.h"
#include "platform/backend/row_list.h"
#include "platform/state/async_value.h"
#include "ui/widgets/keyed_rows.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <memory>

class QLabel;
class QPushButton;
class QVBoxLayout;
class ZClampedLabel;
class ZPartSlot;
class ZSkippedRowsNotice;
class ZProviderContainer;
class ZRouterEngine;
class ZWatch;

// The colour of a feedback's rating: green from 4, amber for 3, red otherwise.
QColor ratingColor(qint64 rating);

// The dashboard's five newest feedbacks of the active restaurant, whatever the period: a heading with a link to
// the feed and one row per feedback (rating badge, comment, creation date as day/month/year in UTC, chevron) that
// opens it in the feed, read through recentFeedbacksProvider. Nothing is shown before the first answer and for an
// empty one; a failed read shows a message card. It reads when the page asks (load), only the newest read's answer
// counts; a read for another
// restaurant starts from nothing shown. Child object names:
// "recentFeedbacksTitle", "recentFeedbacksViewAll", "recentFeedbackRow", "recentFeedbacksMessage",
// "skippedRowsNotice".
class RecentFeedbacksSection : public QWidget {
    Q_OBJECT
public:
    RecentFeedbacksSection(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent = nullptr);

    void load(const QString &restaurantId);
    void setWide(bool wide);
    const QList<FeedbackModel> &feedbacks() const { return _feedbacks; }
    // Whether a read for the current restaurant has answered.
    bool hasAnswer() const { return _answered; }

private:
    void showFeedbacks(const ZAsyncValue<ZRowList<FeedbackModel>> &state);
    void buildParts();
    // Shows the parts of the current state; the rows of feedbacks that stay keep their widgets.
    void showState();
    void applyLook();
    void open(const QString &feedbackId);

    ZProviderContainer &_container;
    ZRouterEngine &_router;
    QString _restaurantId;
    QPointer<ZWatch> _watch;
    bool _wide = false;
    bool _answered = false;
    QList<FeedbackModel> _feedbacks;
    // The rows of the answer that could not be read.
    int _skipped = 0;
    std::exception_ptr _error;
    QVBoxLayout *_column;
    ZPartSlot *_errorSlot = nullptr;
    QLabel *_message = nullptr;
    ZPartSlot *_headingSlot = nullptr;
    ZClampedLabel *_title = nullptr;
    QPushButton *_viewAll = nullptr;
    ZPartSlot *_listSlot = nullptr;
    std::unique_ptr<ZKeyedRows<FeedbackModel, QWidget>> _rows;
    ZPartSlot *_noticeSlot = nullptr;
    ZSkippedRowsNotice *_notice = nullptr;
};
