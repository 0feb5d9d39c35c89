#pragma once

#include <QFrame>

// A box that acts as one button: a left click released inside it, or Space or Enter while it has the focus,
// emits clicked unless it is disabled. Inside a dialog with a default button the box is one of the dialog's fields,
// and Enter presses that button instead. Rows of the settings sections build on it.
class SettingsTapSurface : public QFrame {
    Q_OBJECT
public:
    explicit SettingsTapSurface(QWidget *parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool _pressed = false;
};
