#pragma once

#include "features/dashboard/domain/dashboard_category_view_mode.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;

// The category card's mode switch: "Direct", a switch that is on in the expanded mode, "Expanded". The label of
// the active mode is bold in the primary colour. Turning the switch calls the mode action with the chosen mode; the
// labels do not react to clicks. Child object names: "categoryViewModeDirectLabel", "categoryViewModeSwitch",
// "categoryViewModeExpandedLabel".
class CategoryViewModeSwitch : public QWidget {
    Q_OBJECT
public:
    using ModeAction = std::function<void(DashboardCategoryViewMode)>;

    CategoryViewModeSwitch(DashboardCategoryViewMode mode, ModeAction onMode, QWidget *parent = nullptr);

    void setMode(DashboardCategoryViewMode mode);
    DashboardCategoryViewMode mode() const { return _mode; }
    QCheckBox *toggle() const { return _toggle; }

private:
    void applyTexts();
    void applyMode();

    DashboardCategoryViewMode _mode;
    ModeAction _onMode;
    QLabel *_direct;
    QCheckBox *_toggle;
    QLabel *_expanded;
};
