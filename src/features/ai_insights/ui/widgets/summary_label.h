#pragma once

#include <QString>
#include <Qt>

#include <functional>

class QFrame;
class QLabel;

// A wrapping plain-text label in one of the theme's text styles ("titleMedium", "bodySmall", ...) and, when given,
// a tone ("secondary", "primary", ...). Summary texts come from the backend: they are never read as rich text.
QLabel *summaryLabel(const QString &text, const char *style, const char *tone = nullptr);
// The same with its text made by `text` now and again after every language switch (a catalogue text, a date).
QLabel *summaryLabel(std::function<QString()> text, const char *style, const char *tone = nullptr);

// A card (inset 24) holding one message in large body type.
QFrame *summaryMessageCard(const char *objectName, std::function<QString()> text,
                           Qt::Alignment alignment = Qt::AlignLeft);
