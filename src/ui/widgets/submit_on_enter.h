#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

// Runs a form's or dialog's submit action when Enter or the keypad's Enter is pressed inside `content` (on the
// content itself or on any child that leaves the key unhandled, such as a line edit), without Control, Shift,
// Alt or Meta and whatever the Num Lock state. A held key runs it again on every repeat. While disabled, Enter
// passes through untouched. Lives as long as the content (it is the content's child).
//
//     new ZSubmitOnEnter(dialog, [this] { submit(); });
class ZSubmitOnEnter : public QObject {
    Q_OBJECT
public:
    ZSubmitOnEnter(QWidget *content, std::function<void()> submit, bool enabled = true);

    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }

    // Whether a key press is the submit key under the modifier rules.
    static bool isSubmitKey(const QKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> _submit;
    bool _enabled;
};
