#pragma once

#include <QList>
#include <QRgb>
#include <QWidget>

class QLabel;
class QToolButton;
class ZQrColorSwatch;
class ZSpinner;

// A choice chip of the designer: a label, optionally after a colour swatch, tinted while selected; clicking it
// emits clicked() also when it is selected already. A chip of a saved design may carry a delete button (a close
// icon, or a spinner while busy) that emits deleteClicked().
class ZQrDesignerChip : public QWidget {
    Q_OBJECT
public:
    explicit ZQrDesignerChip(const QString &objectName, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    void setSwatch(const QList<QRgb> &colors);
    ZQrColorSwatch *swatch() const { return _swatch; }
    bool isSelected() const { return _selected; }
    void setSelected(bool selected);
    // Shows the delete button with its tool tip; hidden by default.
    void setDeletable(bool deletable, const QString &toolTip = {});
    void setDeleting(bool deleting);
    QToolButton *deleteButton() const { return _delete; }

Q_SIGNALS:
    void clicked();
    void deleteClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void _refreshIcons();

    ZQrColorSwatch *_swatch = nullptr;
    QLabel *_label;
    QToolButton *_delete;
    ZSpinner *_spinner;
    bool _selected = false;
    bool _deletable = false;
    bool _deleting = false;
};
