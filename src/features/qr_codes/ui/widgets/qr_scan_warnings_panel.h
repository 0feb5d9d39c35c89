#pragma once

#include "features/qr_codes/domain/qr_scan_warning.h"
#include "ui/widgets/keyed_rows.h"

#include <QFrame>
#include <QList>

class QLabel;
class QVBoxLayout;

// The scan warnings of the designed card: hidden without warnings; else a box tinted and outlined with the
// theme's error colour (alpha 80), titled "Scan warnings", with one line per warning in the list's order (a line is
// kept while its warning stays).
class ZQrScanWarningsPanel : public QFrame {
    Q_OBJECT
public:
    explicit ZQrScanWarningsPanel(QWidget *parent = nullptr);

    void setWarnings(const QList<ZQrScanWarning> &warnings);
    const QList<ZQrScanWarning> &warnings() const { return _warnings; }
    // The lines shown, in order.
    QStringList lines() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _applyTexts();

    QList<ZQrScanWarning> _warnings;
    QLabel *_title;
    QVBoxLayout *_lines;
    ZKeyedRows<ZQrScanWarning, QLabel> _rows;
};
