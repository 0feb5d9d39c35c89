#pragma once

#include "features/app/ui/widgets/shell_tab.h"

#include <QPushButton>

class QLabel;
class ZElidedLabel;

// One entry of the wide side bar: the tab's icon (20 px) and, 12 px after it, its title cut with an ellipsis.
// The selected entry sits on the primary-soft colour with icon and title in the primary colour, the title bold.
// A click anywhere on it emits clicked().
class SidebarDestination : public QPushButton {
    Q_OBJECT

public:
    SidebarDestination(ShellTab tab, bool selected, QWidget *parent = nullptr);

    void setTab(ShellTab tab);
    void setSelected(bool selected);
    bool isSelected() const { return isChecked(); }
    QString title() const;

private:
    void refresh();

    ShellTab _tab;
    QLabel *_icon;
    ZElidedLabel *_title;
};
