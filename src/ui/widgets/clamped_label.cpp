#include "ui/widgets/clamped_label.h"

#include <QTextLayout>

#include <algorithm>

ZClampedLabel::ZClampedLabel(const QString &text, int lines, QWidget *parent)
    : QLabel(parent), _full(text), _lines(lines)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(text);
}

QString ZClampedLabel::clampedText(const QString &text, const QFont &font, int width, int lines)
{
    if (width <= 0)
        return text;
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList kept;
    bool cut = false;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (kept.size() == lines) {
            cut = true;
            break;
        }
        kept << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    if (cut && !kept.isEmpty()) {
        const QFontMetrics metrics(font);
        kept.last() = metrics.elidedText(kept.last().trimmed() + QChar(0x2026), Qt::ElideRight, width);
    }
    for (QString &line : kept) {
        if (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
    }
    return kept.join(QLatin1Char('\n'));
}

int ZClampedLabel::heightForWidth(int width) const
{
    const QFontMetrics metrics(font());
    const int full = QLabel::heightForWidth(width);
    return std::min(full, metrics.lineSpacing() * _lines + 2);
}

void ZClampedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    const QString shown = clampedText(_full, font(), contentsRect().width(), _lines);
    if (shown != text())
        setText(shown);
}
