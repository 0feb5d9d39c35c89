#pragma once

#include <QPointer>
#include <QWidget>

class FeedbackDetailView;
class QVBoxLayout;
class ZProviderContainer;
class ZRouterEngine;

// The narrow layout's page of one feedback at /feedback/<id>: the branded app bar "Feedback Details" with a back
// button (to the feed when there is nothing to go back to) and, while a feedback is shown, its delete action.
class FeedbackDetailPage : public QWidget {
    Q_OBJECT
public:
    FeedbackDetailPage(ZProviderContainer &container, ZRouterEngine &router, QString feedbackId,
                       QWidget *parent = nullptr);

    FeedbackDetailView *view() const { return _view; }

private:
    QPointer<ZRouterEngine> _router;
    QVBoxLayout *_layout;
    FeedbackDetailView *_view;
    // The app bar's delete action, shown while a feedback is.
    QWidget *_deleteAction = nullptr;
};
