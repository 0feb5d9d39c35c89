/*
 * Doubles every '&', so "A & B" becomes "A && B".
 */
#include "ui/widgets/literal_button_text.h"

QString zLiteralButtonText(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return escaped;
}
