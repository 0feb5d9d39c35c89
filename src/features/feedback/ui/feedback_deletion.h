#pragma once

#include <QString>

#include <QCoroTask>

class QWidget;
class ZProviderContainer;
class ZRouterEngine;

// Everything that counted a feedback loads again once it was deleted: the feed, and whatever watches
// feedbackDeletionsProvider (the dashboard's statistics, the AI insights).
void invalidateAfterFeedbackDeletion(ZProviderContainer &container);

// Asks "Delete feedback?"; confirmed, deletes the feedback, invalidates what counted it (also when `caller` is
// gone by then), and while `caller` is still shown says "Feedback deleted" and goes to "/feedback". A failure of
// any of these steps, while `caller` is shown, says why ("Could not delete feedback" by default); a failed deletion
// itself changes nothing.
QCoro::Task<void> showFeedbackDeleteConfirmation(QWidget *caller, ZProviderContainer &container, ZRouterEngine &router,
                                                 QString feedbackId);
