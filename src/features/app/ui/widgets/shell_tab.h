#pragma once

#include <QString>

// One section of the navigation shell: its Material icon name and its title in the current locale.
struct ShellTab {
    QString icon;
    QString title;
};
