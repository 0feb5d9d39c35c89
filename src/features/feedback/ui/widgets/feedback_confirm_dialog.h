#pragma once

#include "ui/widgets/button.h"

#include <QDialog>

class QLabel;

// A question with two answers: "Cancel" (rejects) and the confirm button in the given look (accepts). Closing it
// any other way (Escape, the window's close button) rejects. Title and message are plain text.
class FeedbackConfirmDialog : public QDialog {
    Q_OBJECT
public:
    FeedbackConfirmDialog(const QString &title, const QString &message, const QString &confirmLabel,
                          ZButton::Variant confirmVariant, QWidget *parent = nullptr);

    ZButton *cancelButton() const { return _cancel; }
    ZButton *confirmButton() const { return _confirm; }

private:
    ZButton *_cancel;
    ZButton *_confirm;
};
