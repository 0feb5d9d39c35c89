#pragma once

#include "features/qr_codes/ui/widgets/qr_table_actions.h"

#include <QWidget>

#include <functional>

class QBoxLayout;
class QLabel;
class QMenu;
class QToolButton;
class ZButton;

// The heading of the table page: "Your tables" with its subtitle, and the controls export all (a menu),
// "Add Multiple" and "Add Table" (the narrow page has these two elsewhere: compact, the header shows export all
// alone). A control whose action is missing is disabled, never hidden. Title and controls
// share one row with the free space between them and wrap onto two rows, 16 pixels apart, when the width is too
// small. Object names: "qrTablesHeader", "qrTablesTitle", "qrTablesSubtitle", "qrExportAllButton",
// "qrAddMultipleButton", "qrAddTableButton", and "qrExportAllMenu" with the actions
// "qrBulkAction-<printAll|saveAllPdf|saveAllImages>".
class QrTablesHeader : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> addTable;
        std::function<void()> addMultiple;
        std::function<void(QrBulkAction)> exportAll;
    };

    explicit QrTablesHeader(Actions actions, QWidget *parent = nullptr);

    // Other actions for the same controls, enabling and disabling them in place.
    void setActions(Actions actions);
    // Compact: "Add Multiple" and "Add Table" are not shown.
    void setCompact(bool compact);

    QToolButton *exportAllButton() const { return _exportAll; }
    ZButton *addMultipleButton() const { return _addMultiple; }
    ZButton *addTableButton() const { return _addTable; }
    // The open export-all menu, or none.
    QMenu *menu() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _enableControls();
    void _arrange(int width);
    // Texts and tints, made again after every theme or language switch.
    void _applyLook();
    void _openMenu();

    Actions _actions;
    QBoxLayout *_layout;
    QWidget *_titleBlock;
    QLabel *_title = nullptr;
    QLabel *_subtitle = nullptr;
    QWidget *_controls;
    QToolButton *_exportAll;
    ZButton *_addMultiple;
    ZButton *_addTable;
};
