#pragma once

#include "features/qr_codes/domain/qr_code_export_options.h"

#include <QWidget>

class QButtonGroup;
class QPushButton;

// A segmented single choice of the side of a text: "Top", "Bottom", "Left", "Right". Choosing a segment emits
// positionChosen, also for the selected one.
class ZQrTextPositionSelector : public QWidget {
    Q_OBJECT
public:
    explicit ZQrTextPositionSelector(const QString &objectName, QWidget *parent = nullptr);

    void setPosition(ZQrCodeExportTextPosition position);
    ZQrCodeExportTextPosition position() const;
    QPushButton *segment(ZQrCodeExportTextPosition position) const;

Q_SIGNALS:
    void positionChosen(ZQrCodeExportTextPosition position);

private:
    void _applyTexts();

    QButtonGroup *_group;
};
