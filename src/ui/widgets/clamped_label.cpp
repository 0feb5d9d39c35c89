/*
 * Shows as much of a text as fits in a number of lines, by laying it out off screen and handing
 * the label the resulting lines joined with line breaks. The whole text is kept apart from the
 * shown one, and each cut starts again from it. A new text, line limit, width or font leads to
 * refresh(), which does the cutting.
 */
#include "ui/widgets/clamped_label.h"

#include "ui/design/look.h"
#include "ui/widgets/wrap_anywhere_label.h"

#include <QEvent>
#include <QTextLayout>

#include <algorithm>

namespace {

// The first `lines` lines of `text` wrapped at `width` (a word wider than that breaks anywhere), the last one cut
// with an ellipsis when more follows.
QString clampedText(const QString &fullText, const QFont &font, int width, int lines)
{
    // Before the label has a usable width there is nothing to wrap against, so the text stays
    // whole until a later refresh.
    if (width <= 0)
        return fullText;
    const QString text = ZWrapAnywhereLabel::breakable(fullText, font, width);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList kept;
    bool cut = false;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // One line beyond the limit is created just to learn whether text remains: with a limit of
        // 2, a valid third line sets `cut` and is not kept.
        if (kept.size() == lines) {
            cut = true;
            break;
        }
        kept << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    if (cut && !kept.isEmpty()) {
        const QFontMetrics metrics(font);
        // The ellipsis is appended before eliding, so it appears even when the last line would fit
        // by itself. If the two together are too wide, the line is shortened to make room.
        kept.last() = metrics.elidedText(kept.last().trimmed() + QChar(0x2026), Qt::ElideRight, width);
    }
    // A line that ended at a break still carries it, and joining would then add an empty line.
    for (QString &line : kept) {
        if (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
    }
    return kept.join(QLatin1Char('\n'));
}

} // namespace

ZClampedLabel::ZClampedLabel(const QString &text, int maximumLines, QWidget *parent)
    : QLabel(parent), _fullText(text), _lines(std::max(1, maximumLines))
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(text);
}

void ZClampedLabel::setFullText(const QString &text)
{
    _fullText = text;
    setText(text);
    refresh();
    updateGeometry();
}

void ZClampedLabel::setMaximumLines(int lines)
{
    lines = std::max(1, lines);
    if (lines == _lines)
        return;
    _lines = lines;
    setText(_fullText);
    refresh();
    updateGeometry();
}

QSize ZClampedLabel::minimumSizeHint() const
{
    const QSize hint = QLabel::minimumSizeHint();
    const QMargins margins = contentsMargins();
    const int least = ZWrapAnywhereLabel::minimumTextWidth(fontMetrics()) + margins.left() + margins.right();
    return {std::min(hint.width(), least), hint.height()};
}

// Caps the height at the line limit: with a line spacing of 20 and 3 lines, at most 62, while a
// text that needs 40 keeps 40.
int ZClampedLabel::heightForWidth(int width) const
{
    const QFontMetrics metrics(font());
    return std::min(QLabel::heightForWidth(width), metrics.lineSpacing() * _lines + 2);
}

void ZClampedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    refresh();
}

void ZClampedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (ZLook::changesMetrics(event))
        refresh();
}

// Cutting from the full text rather than the shown one lets words return when the label widens.
// Setting only a changed text avoids a needless new layout after each resize.
void ZClampedLabel::refresh()
{
    const QString shown = clampedText(_fullText, font(), contentsRect().width(), _lines);
    if (shown != text())
        setText(shown);
}

#include "moc_clamped_label.cpp"
