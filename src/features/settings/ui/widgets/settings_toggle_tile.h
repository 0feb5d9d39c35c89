#pragma once

#include <QFrame>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;

// A switch row of a settings section: a box on the card surface with the bold title and the small secondary
// subtitle at the start and a switch at the end. The switch shows the value it is given only: toggling it calls
// the change action with the new value and puts the shown value back until the owner sets the new one. Without a
// change action the switch is disabled. The switch takes the tile's key as its object name.
class SettingsToggleTile : public QFrame {
    Q_OBJECT
public:
    using Change = std::function<void(bool value)>;

    explicit SettingsToggleTile(const QString &switchKey = {}, QWidget *parent = nullptr);

    void setTexts(const QString &title, const QString &subtitle);
    void setValue(bool value);
    bool value() const { return _value; }
    // An empty action disables the switch.
    void setChange(Change change);
    QCheckBox *toggle() const { return _switch; }

private:
    QLabel *_title;
    QLabel *_subtitle;
    QCheckBox *_switch;
    Change _change;
    bool _value = false;
};
