#pragma once

#include "ui/widgets/text_entry_dialog.h"

class ZProviderContainer;

// Asks for a table's label, for a new table or a renamed one: the title, one "Table label" field filled with the
// proposed text and focused on opening, Cancel and the confirm button. The confirm button, Enter in the field and
// Enter anywhere in the dialog submit once: a label of only blanks shows "Enter a table name first." and keeps the
// dialog open; otherwise the dialog closes with the trimmed label. Object names: "tableLabelDialog",
// "tableLabelDialogTitle", "tableLabelField", "tableLabelCancelButton", "tableLabelConfirmButton".
class TableLabelDialog : public ZTextEntryDialog {
    Q_OBJECT
public:
    TableLabelDialog(ZProviderContainer &container, const QString &title, const QString &confirmLabel,
                     const QString &initialText, QWidget *parent = nullptr);

    QString label() const { return text(); }

    // Opens the dialog over `context`'s window; the trimmed label, or none when it was cancelled.
    static QCoro::Task<std::optional<QString>> ask(QWidget *context, ZProviderContainer &container, QString title,
                                                   QString confirmLabel, QString initialText);

protected:
    bool acceptsText(const QString &text) override;

private:
    ZProviderContainer &_container;
};
