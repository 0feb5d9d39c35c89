#pragma once

#include <QWidget>

// Wraps content so that a click outside the focused text field removes the focus from that field (any mouse
// button, any pointer). Clicks on another text input move the focus there as usual. On the desktop there is no
// on-screen keyboard to hide while a scroll view is dragged, so that half of the behaviour has nothing to do here.
class ZKeyboardDismissScope : public QWidget {
    Q_OBJECT
public:
    explicit ZKeyboardDismissScope(QWidget *content, QWidget *parent = nullptr);
    ~ZKeyboardDismissScope() override;

    QWidget *content() const { return _content; }
    // Whether `widget` takes text input (line edits, text edits, spin boxes, editable combo boxes).
    static bool isTextInput(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_content;
};
