#pragma once

#include "features/qr_codes/domain/table_model.h"
#include "features/qr_codes/ui/widgets/qr_table_actions.h"

#include <QFrame>

#include <functional>

class QLabel;
class QMenu;
class QToolButton;
class QrTablePreview;
class ZTableQrImageCache;

// One table's card: the label (at most two lines, cut with an ellipsis), its creation date, the menu button and
// the delete button, and below them the panel with the live QR code of the table's guest link. Every text is plain
// text. The menu opens without a nested event loop. Object names: "qrTableCard", "qrTableLabel",
// "qrTableCreated", "qrTableMenuButton", "qrTableDeleteButton", "qrTablePreview", and "qrTableMenu" with the
// actions "qrTableAction-<rename|showFeedbackPage|print|savePdf|saveImage>".
class QrTableCard : public QFrame {
    Q_OBJECT
public:
    // A card is QR size + this many pixels high.
    static constexpr int extraHeight = 132;

    QrTableCard(TableModel table, double qrSize, ZTableQrImageCache &cache, std::function<void(QrTableAction)> onAction,
                std::function<void()> onDelete, QWidget *parent = nullptr);

    const TableModel &table() const { return _table; }
    // Shows `table` in place: its label, date and code.
    void setTable(TableModel table);
    double qrSize() const { return _qrSize; }
    void setQrSize(double qrSize);
    QToolButton *menuButton() const { return _menuButton; }
    QToolButton *deleteButton() const { return _deleteButton; }
    QWidget *preview() const;
    // The open menu, or none.
    QMenu *menu() const;

    // The label cut to two lines of `width` pixels in `font`; the second line ends in an ellipsis when cut.
    static QString twoLineLabel(const QString &label, const QFont &font, int width);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _openMenu();
    // Tints, tool tips and the creation date, made again after every theme or language switch.
    void _applyLook();
    void _refreshLabel();
    void _applyCreated();

    TableModel _table;
    double _qrSize;
    std::function<void(QrTableAction)> _onAction;
    std::function<void()> _onDelete;
    QLabel *_label;
    QLabel *_created;
    QToolButton *_menuButton;
    QToolButton *_deleteButton;
    QrTablePreview *_preview;
};
