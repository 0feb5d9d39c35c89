#pragma once

#include <QString>
#include <Qt>

class QFrame;
class QLabel;

// A wrapping plain-text label in one of the theme's text styles ("titleMedium", "bodySmall", ...) and, when given,
// a tone ("secondary", "primary", ...). Summary texts come from the backend: they are never read as rich text.
QLabel *summaryLabel(const QString &text, const char *style, const char *tone = nullptr);

// A card (inset 24) holding one message in large body type.
QFrame *summaryMessageCard(const char *objectName, const QString &text, Qt::Alignment alignment = Qt::AlignLeft);
