#pragma once

class QWidget;

// The controls that take typed text (line edits, text edits, spin boxes, editable drop-downs): they show their focus
// with their own border, and a page's first one takes the focus when the page is shown.
class ZTextInput {
public:
    ZTextInput() = delete;

    static bool is(const QWidget *widget);
};
