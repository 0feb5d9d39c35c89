#pragma once

#include "features/app/ui/widgets/shell_tab.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class DesktopSidebar;
class ShellNavigationBar;
class ZProviderContainer;
class ZRouterEngine;

// The frame around the five main sections (dashboard, feedback, QR codes, AI insights, settings). Wide
// (ZWidthWatcher::kWideFrom) a side bar on the left, below that a bottom navigation bar; the page of the current route
// fills the rest. The selected tab follows the router's location, the layout the width; the frame keeps no state of its
// own.
class ShellPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int labelsMinWidth = 600;
    static constexpr int regularMinWidth = 380;
    static constexpr int tabCount = 5;

    // `child` hosts the pages of the shell's routes; the frame takes it into its layout.
    ShellPage(ZProviderContainer &container, ZRouterEngine &router, QWidget *child, QWidget *parent = nullptr);

    // The tab a location belongs to: "/feedback..." 1, "/qr-codes..." 2, "/insights..." 3, "/settings..." 4,
    // anything else 0.
    static int indexForPath(const QString &location);
    // The location of a tab; empty for an index out of range.
    static QString locationForIndex(int index);
    // The five tabs with their titles in the current locale.
    static QList<ShellTab> buildTabs();

    int selectedIndex() const { return _selectedIndex; }
    bool isWide() const { return _wide; }
    DesktopSidebar *sidebar() const { return _sidebar; }
    ShellNavigationBar *navigationBar() const { return _navigationBar; }

private:
    void _navigate(int index);
    void followLocation();
    void applyWidth(int width);

    QPointer<ZRouterEngine> _router;
    ZProviderContainer &_container;
    DesktopSidebar *_sidebar;
    ShellNavigationBar *_navigationBar;
    int _selectedIndex = 0;
    bool _wide = false;
};
