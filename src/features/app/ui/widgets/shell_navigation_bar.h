#pragma once

#include "features/app/ui/widgets/shell_tab.h"

#include <QFrame>
#include <QList>

#include <functional>

class QToolButton;

// The bottom navigation bar of the narrow layout: one destination per tab, icon above label. Below 600 px the
// labels are hidden; below 380 px (compact) icons are 22 px and labels 10 px. The selected destination shows its
// icon on the primary-soft indicator, icon and label in the primary colour.
class ShellNavigationBar : public QFrame {
    Q_OBJECT

public:
    ShellNavigationBar(QList<ShellTab> tabs, int selectedIndex, std::function<void(int)> onSelect,
                       QWidget *parent = nullptr);

    void setTabs(const QList<ShellTab> &tabs);
    void setSelectedIndex(int index);
    int selectedIndex() const { return _selectedIndex; }
    // Labels shown and compact sizes, from the window width.
    void setLayoutFor(bool showLabels, bool compact);
    bool showsLabels() const { return _showLabels; }
    bool isCompact() const { return _compact; }

private:
    void refresh();
    QIcon _buildTabIcon(const ShellTab &tab, bool selected) const;

    QList<ShellTab> _tabs;
    QList<QToolButton *> _destinations;
    std::function<void(int)> _onSelect;
    int _selectedIndex = 0;
    bool _showLabels = true;
    bool _compact = false;
};
