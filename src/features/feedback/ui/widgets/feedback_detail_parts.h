#pragma once

#include <QString>

#include <functional>

class QFrame;
class QWidget;
class ZWrapAnywhereLabel;

// The pieces the feedback detail is made of: selectable labels in a text style and boxes of a surface variant.

// A text made from a catalogue: made when the widget is built and again after a language switch.
using FeedbackDetailText = std::function<QString()>;

// A selectable label showing `text` as it is.
ZWrapAnywhereLabel *feedbackDetailLabel(const QString &text, const char *style, QWidget *parent,
                                        const QString &name = {});
// A label whose text comes from `text`, in `tone` ("secondary", ...) when one is given.
ZWrapAnywhereLabel *feedbackDetailLabel(FeedbackDetailText text, const char *style, QWidget *parent,
                                        const QString &name = {}, const char *tone = "");
ZWrapAnywhereLabel *feedbackDetailBoldLabel(FeedbackDetailText text, const char *style, QWidget *parent);
// A box of the `surface` variant ("tile", "plainPanel") with `corners` and `padding` around its content, which goes
// into its vertical layout.
QFrame *feedbackDetailBox(QWidget *parent, const QString &name, const char *surface, const char *corners, int padding);
// Shows or hides `widget` within its parent; one not shown yet that is to be shown is left to show with its parent
// (shown on its own it would be polished and measured before the page is complete).
void feedbackDetailSetShown(QWidget *widget, bool shown);
