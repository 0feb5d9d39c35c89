/*
 * Fits a text to the button's width while the size hint still asks for room for all of it. Text
 * changes, resizes and font changes lead to refresh(), which cuts the full text anew. Measurements
 * separate the text from the space around it, so that either can be replaced in a width.
 */
#include "ui/widgets/elided_button.h"
#include "ui/widgets/elided_text.h"

#include "ui/design/look.h"
#include "ui/widgets/literal_button_text.h"

#include <QEvent>

#include <algorithm>

// A push button's usual horizontal policy does not let it shrink below its size hint; Preferred
// does, down to the minimum hint.
ZElidedButton::ZElidedButton(const QString &text, QWidget *parent) : QPushButton(parent)
{
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    setFullText(text);
}

void ZElidedButton::setFullText(const QString &text)
{
    _fullText = text;
    // The cached width is checked against the font only, so a new text has to clear it.
    _fullWidth.reset();
    _shown = text;
    setText(zLiteralButtonText(text));
    updateGeometry();
    refresh();
}

// Swaps the shown text's width for the full one: a hint of 80 around 50 pixels of cut text, with
// 120 for the whole, gives 80 + 120 - 50 = 150. A cut button can thus grow back.
QSize ZElidedButton::sizeHint() const
{
    QSize hint = QPushButton::sizeHint();
    hint.rwidth() += fullTextWidth() - textWidth(text());
    return hint;
}

int ZElidedButton::fullTextWidth() const
{
    if (!_fullWidth || _fullWidth->font != font())
        _fullWidth = Measure{font(), textWidth(zLiteralButtonText(_fullText))};
    return _fullWidth->width;
}

QSize ZElidedButton::minimumSizeHint() const
{
    // Room for the ellipsis alone, besides the button's own padding.
    const QSize hint = QPushButton::minimumSizeHint();
    const int chrome = QPushButton::sizeHint().width() - textWidth(text());
    return {std::min(hint.width(), chrome + textWidth(QString(QChar(0x2026)))), hint.height()};
}

int ZElidedButton::textWidth(const QString &text) const
{
    // As the button measures its text.
    return fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

void ZElidedButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    refresh();
}

void ZElidedButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (ZLook::changesMetrics(event))
        refresh();
}

void ZElidedButton::refresh()
{
    // What the button needs around its text, measured on the text it shows now.
    const int chrome = QPushButton::sizeHint().width() - textWidth(text());
    // At a width of 100 with 30 pixels around the text, 70 remain; a button narrower than its
    // surroundings gets 0, not a negative width.
    const int available = std::max(0, width() - chrome);
    // Until the button has been given a size, its width means nothing, so the text is left whole.
    _shown = testAttribute(Qt::WA_Resized) ? ZElidedText::elideRight(fontMetrics(), _fullText, available) : _fullText;
    setToolTip(_shown != _fullText ? _fullText : QString());
    // '&' is written for the button after the cut, so the cut works on the text as the user reads
    // it.
    const QString shown = zLiteralButtonText(_shown);
    if (shown != text())
        setText(shown);
}

#include "moc_elided_button.cpp"
