#pragma once

#include <QDialog>
#include <QString>

#include <QCoroTask>

class QToolButton;
class ZButton;
class ZProviderContainer;
class ZRouterEngine;

// Asks before a summary is deleted: the title, the message, Cancel and Delete (in the error colour). Object names:
// "deleteSummaryDialog", "deleteSummaryCancelButton", "deleteSummaryConfirmButton".
class SummaryDeleteDialog : public QDialog {
    Q_OBJECT
public:
    explicit SummaryDeleteDialog(QWidget *parent = nullptr);

    ZButton *cancelButton() const { return _cancelButton; }
    ZButton *confirmButton() const { return _confirmButton; }

private:
    ZButton *_cancelButton;
    ZButton *_confirmButton;
};

// Asks, then deletes the summary of the active restaurant through summaryDeletionNotifierProvider (which refreshes
// what showed it). While `context` is still shown a success notice follows and the router goes to "/insights". A
// failure shows its notice (while `context` is shown) and changes nothing. Cancelling does nothing. Never fails.
QCoro::Task<void> showSummaryDeleteConfirmation(QWidget *context, ZProviderContainer &container, ZRouterEngine &router,
                                                QString summaryId);

// The delete icon button of a shown summary (outlined bin in the error colour, with its tool tip), not connected.
QToolButton *buildSummaryDeleteButton(QWidget *context);
