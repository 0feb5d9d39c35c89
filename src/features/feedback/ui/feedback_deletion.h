#pragma once

#include <QString>

#include <QCoroTask>

class QWidget;
class ZProviderContainer;
class ZRouterEngine;

// Asks "Delete feedback?"; confirmed, has the deletions holder delete the feedback (what counted it loads again, also
// when `caller` is gone by then), and while `caller` is still shown says "Feedback deleted" and goes to "/feedback".
// A failure of any of these steps, while `caller` is shown, says why ("Could not delete feedback" by default); a
// failed deletion itself changes nothing.
QCoro::Task<void> showFeedbackDeleteConfirmation(QWidget *caller, ZProviderContainer &container, ZRouterEngine &router,
                                                 QString feedbackId);
