#pragma once

#include <QList>
#include <QString>

#include <functional>

class QMenu;
class QWidget;

// The menus of the table page: entries of an 18-pixel icon and a text in 48-pixel rows, opened below an anchor
// without a nested event loop and deleted when they close.
class QrActionMenu {
public:
    struct Entry {
        QString objectName;
        QString icon;
        QString text;
        std::function<void()> run;
    };

    // Opens a menu named `objectName` (a child of `owner`) below `anchor`, unless one of that name shows already.
    static void popup(QWidget *owner, QWidget *anchor, const QString &objectName, const QList<Entry> &entries);
    // The menu of that name that shows now, or none (a closed one lingers until its deletion).
    static QMenu *shown(const QWidget *owner, const QString &objectName);
};
