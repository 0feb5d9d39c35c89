#pragma once

#include "ui/widgets/text_entry_dialog.h"

// "Save filter": one name field, prefilled and focused. Submitting (the button or Enter) with a name that is blank
// after trimming shows "Enter a filter name first." and keeps the dialog open; otherwise it accepts with the
// trimmed name. "Cancel" rejects.
class FeedbackFilterNameDialog : public ZTextEntryDialog {
    Q_OBJECT
public:
    explicit FeedbackFilterNameDialog(const QString &initialName, QWidget *parent = nullptr);

    QString name() const { return text(); }

    // Opens the dialog over `context`'s window; the trimmed name, or none when it was cancelled.
    static QCoro::Task<std::optional<QString>> ask(QWidget *context, QString initialName);

protected:
    bool acceptsText(const QString &text) override;
};
