#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

class QLabel;
class ZClampedLabel;

// One metric of the dashboard: a label with the metric's icon at its right end, the value in bold and a caption
// in the accent colour. Compact (the narrow layout, or one column) or full (the wide hero row). Child object names:
// "overviewCardLabel", "overviewCardValue", "overviewCardCaption".
class OverviewCard : public QFrame {
    Q_OBJECT
public:
    struct Metric {
        QString label;
        QString value;
        QString icon;
        QColor accent;
        QString caption;
    };

    explicit OverviewCard(QWidget *parent = nullptr);

    void setMetric(const Metric &metric);
    void setCompact(bool compact);
    bool isCompact() const { return _compact; }
    QString valueText() const;

private:
    void applyLook();

    Metric _metric;
    bool _compact = true;
    ZClampedLabel *_label;
    QLabel *_icon;
    ZClampedLabel *_value;
    ZClampedLabel *_caption;
};
