#pragma once

#include "features/dashboard/domain/dashboard_category_view_mode.h"
#include "features/dashboard/domain/dashboard_stats.h"
#include "features/dashboard/ui/widgets/category_view_mode_switch.h"
#include "features/feedback/domain/feedback_category.h"
#include "ui/widgets/keyed_rows.h"

#include <QColor>
#include <QFrame>
#include <QList>

#include <functional>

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
    QList<BreakdownRow *> rows() const { return _rows.widgets(); }
    QLabel *emptyLabel() const { return _empty; }
    CategoryViewModeSwitch *modeSwitch() const { return _switch; }

private:
    // One category's row: its share and its detail text, made in the language of the moment.
    struct Row {
        FeedbackCategory category;
        double score = 0;
        std::function<QString()> detail;
    };

    void applyTexts();
    void showRows();
    static void showRow(BreakdownRow *widget, const Row &row);

    DashboardStats _stats;
    DashboardCategoryViewMode _mode = DashboardCategoryViewMode::expanded;
    QLabel *_title;
    QLabel *_subtitle;
    CategoryViewModeSwitch *_switch;
    QVBoxLayout *_rowsLayout;
    QLabel *_empty;
    // One widget per category shown, kept while the category stays.
    ZKeyedRows<Row, BreakdownRow> _rows;
    QList<Row> _rowData;
};
