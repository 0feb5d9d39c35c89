#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;
class ZRoundedBar;

// One category of the category card: its name with the score (a percentage, shown without decimals) at the right
// end, a detail line, and a bar in the row's colour filled to the score. Child object names: "breakdownRowLabel",
// "breakdownRowScore", "breakdownRowDetail", "breakdownRowBar".
class BreakdownRow : public QWidget {
    Q_OBJECT
public:
    explicit BreakdownRow(QWidget *parent = nullptr);

    void setData(const QString &label, double score, const QColor &color, const QString &detail);

    QString labelText() const;
    QString scoreText() const;
    QString detailText() const;
    ZRoundedBar *bar() const { return _bar; }

private:
    QLabel *_label;
    QLabel *_score;
    QLabel *_detail;
    ZRoundedBar *_bar;
};
