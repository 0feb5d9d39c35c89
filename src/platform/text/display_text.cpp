/*
 * Filters the text character by character into a new string, then trims it and falls back to the
 * given text.
 */
#include "platform/text/display_text.h"

QString displayText(const QString &text, const QString &whenEmpty)
{
    QString drawn;
    drawn.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            // A line ends in "\r\n" or "\r" alike.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            drawn.append(QLatin1Char('\n'));
        } else if (c == QLatin1Char('\t')) {
            drawn.append(QLatin1Char(' '));
        } else if (c == QLatin1Char('\n') || c.category() != QChar::Other_Control) {
            drawn.append(c);
        }
    }
    // Trimming comes last so that white space behind a dropped control character goes too: "\x01
    // Ann" gives "Ann".
    drawn = drawn.trimmed();
    return drawn.isEmpty() ? whenEmpty : drawn;
}
