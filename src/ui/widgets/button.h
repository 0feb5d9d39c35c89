#pragma once

#include <QPushButton>

class ZSpinner;

// A push button in one of the design's looks, with a busy state: while busy it shows a small spinner in place of
// its text, keeps the width it had, and cannot be clicked. Enter or the keypad's Enter on the focused button presses
// it, as Space does (once per press: a held key does not repeat the click), wherever it sits.
class ZButton : public QPushButton {
    Q_OBJECT
public:
    enum class Variant {
        filled,
        elevated,
        tonal,
        outlined,
        text,
        danger
    };

    explicit ZButton(const QString &text, Variant variant = Variant::filled, QWidget *parent = nullptr);

    Variant variant() const { return _variant; }

    bool isBusy() const { return _busy; }
    // Busy: spinner shown, text hidden, disabled, width kept. Not busy: back to the text and to the enabled
    // state set with setEnabled.
    void setBusy(bool busy);
    // Enabled unless busy (setEnabled(true) on a busy button takes effect when it stops being busy).
    void setInteractive(bool enabled);

    ZSpinner *spinner() const { return _spinner; }

    static const char *variantName(Variant variant);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeSpinner();
    void applyEnabled();

    Variant _variant;
    bool _busy = false;
    bool _wantsEnabled = true;
    QString _text;
    ZSpinner *_spinner;
};
