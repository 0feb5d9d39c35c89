#pragma once

#include "features/dashboard/domain/dashboard_category_view_mode.h"
#include "features/dashboard/domain/dashboard_stats.h"
#include "features/dashboard/ui/widgets/category_view_mode_switch.h"
#include "ui/design/look_list.h"

#include <QColor>
#include <QFrame>
#include <QList>

class QLabel;
class QVBoxLayout;
class BreakdownRow;

// The colour of a category's positive share: green from 70, amber from 45, red below (and for a share that is
// not a number).
QColor categoryScoreColor(double score);

// The dashboard's category card: title, explanation, the direct/expanded switch and one BreakdownRow per category
// with signals in the current mode (ticked at least once in the direct mode; with any signal in the expanded
// one), in category order, or the mode's empty text. It only formats the statistics it is given and cannot fail.
// Child object names: "categoryOverviewTitle", "categoryOverviewSubtitle", "categoryOverviewEmpty", the switch's and
// the rows' names.
class CategoryOverviewCard : public QFrame {
    Q_OBJECT
public:
    explicit CategoryOverviewCard(CategoryViewModeSwitch::ModeAction onMode, QWidget *parent = nullptr);

    void setData(const DashboardStats &stats, DashboardCategoryViewMode mode);

    DashboardCategoryViewMode mode() const { return _mode; }
    QList<BreakdownRow *> rows() const { return _rows; }
    QLabel *emptyLabel() const { return _empty; }
    CategoryViewModeSwitch *modeSwitch() const { return _switch; }

private:
    void applyTexts();
    void rebuildRows();

    DashboardStats _stats;
    DashboardCategoryViewMode _mode = DashboardCategoryViewMode::expanded;
    QLabel *_title;
    QLabel *_subtitle;
    CategoryViewModeSwitch *_switch;
    QVBoxLayout *_rowsLayout;
    QList<BreakdownRow *> _rows;
    QLabel *_empty;
    // The rows' texts, made again after a language switch without building the rows anew.
    ZLookList _rowLooks;
};
