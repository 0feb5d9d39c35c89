#pragma once

#include "features/app/ui/widgets/shell_tab.h"

#include <QFrame>
#include <QList>

#include <functional>

class QVBoxLayout;
class SidebarDestination;
class ZProviderContainer;

// The side bar of the wide layout, 260 px wide: the logo and the application's name, one entry per tab, and at
// its foot the restaurant switcher while a restaurant is active, else the "Your restaurant" card. It watches the
// active restaurant for as long as it lives.
class DesktopSidebar : public QFrame {
    Q_OBJECT

public:
    static constexpr int sidebarWidth = 260;

    DesktopSidebar(ZProviderContainer &container, QList<ShellTab> tabs, int selectedIndex,
                   std::function<void(int)> onSelect, QWidget *parent = nullptr);

    void setTabs(const QList<ShellTab> &tabs);
    void setSelectedIndex(int index);
    int selectedIndex() const { return _selectedIndex; }
    // The foot: the switcher while a restaurant is active, else the "Your restaurant" card.
    void showFoot(bool hasRestaurant);

private:
    QWidget *buildPlaceholderCard();

    ZProviderContainer &_container;
    std::function<void(int)> _onSelect;
    QList<SidebarDestination *> _destinations;
    int _selectedIndex = 0;
    QVBoxLayout *_footLayout;
    QWidget *_switcherFoot = nullptr;
    QWidget *_placeholderFoot = nullptr;
};
