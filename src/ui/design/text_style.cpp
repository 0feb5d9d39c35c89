/*
 * Turns a text style into a QFont; its colour and line height stay behind, since a QFont carries
 * neither.
 */
#include "ui/design/text_style.h"

QFont ZTextStyle::font(const QString &family) const
{
    QFont font(family);
    font.setPixelSize(size);
    font.setWeight(static_cast<QFont::Weight>(weight));
    if (letterSpacing != 0.0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}
