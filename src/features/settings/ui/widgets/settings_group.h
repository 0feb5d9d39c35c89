#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QVBoxLayout;

// A titled group of the settings area: a full-width box on the panel surface with large corners; the title, when
// there is one, in bold primary small-title text, then the children in the order they were added.
// Object names: "settingsGroup", "settingsGroupTitle".
class SettingsGroup : public QFrame {
    Q_OBJECT
public:
    explicit SettingsGroup(QWidget *parent = nullptr);

    // An empty title hides the title line.
    void setTitle(const QString &title);
    void addChild(QWidget *child);

private:
    QLabel *_title;
    QVBoxLayout *_children;
};
