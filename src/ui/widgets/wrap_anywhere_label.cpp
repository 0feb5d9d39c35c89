#include "ui/widgets/wrap_anywhere_label.h"
#include "ui/design/look.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// The reference width of a label not laid out yet: the width a word-wrapped label first tries for its size hint.
constexpr int kAverageCharactersPerLine = 80;
constexpr QChar kBreakPoint(0x200B);

} // namespace

ZWrapAnywhereLabel::ZWrapAnywhereLabel(const QString &text, QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setFullText(text);
}

void ZWrapAnywhereLabel::setFullText(const QString &text)
{
    _fullText = text;
    _shown = QLabel::text();
    _heights.clear();
    refresh();
    updateGeometry();
}

QString ZWrapAnywhereLabel::breakable(const QString &text, const QFont &font, int width)
{
    if (width <= 0 || text.isEmpty())
        return text;
    const QFontMetricsF metrics(font);
    QString shown;
    QTextBoundaryFinder words(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = words.toNextBoundary();
        if (end <= start)
            end = text.size();
        const QStringView word = QStringView(text).mid(start, end - start);
        if (metrics.horizontalAdvance(word.trimmed().toString()) <= width) {
            shown += word;
        } else {
            if (shown.isEmpty())
                shown.reserve(text.size() * 2);
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
            qsizetype from = 0;
            for (qsizetype to = graphemes.toNextBoundary(); to > 0 && from < word.size();
                 to = graphemes.toNextBoundary()) {
                shown += word.mid(from, to - from);
                if (to < word.size())
                    shown += kBreakPoint;
                from = to;
            }
        }
        start = end;
    }
    return shown;
}

int ZWrapAnywhereLabel::minimumTextWidth(const QFontMetrics &metrics) { return metrics.averageCharWidth() * 4; }

int ZWrapAnywhereLabel::textWidth(int width) const
{
    const QMargins margins = contentsMargins();
    return std::max(1, width - margins.left() - margins.right() - 2 * margin());
}

int ZWrapAnywhereLabel::heightForWidth(int width) const
{
    if (QLabel::text() != _shown)
        return QLabel::heightForWidth(width);
    if (_heightsFont != font()) {
        _heights.clear();
        _heightsFont = font();
    }
    const auto known = _heights.constFind(width);
    if (known != _heights.constEnd())
        return *known;
    const int available = textWidth(width);
    const QString shown = breakable(_fullText, font(), available);
    int height = 0;
    if (shown == text()) {
        // The text shown is the one for this width: the label measures it itself.
        height = QLabel::heightForWidth(width);
    } else {
        const QMargins margins = contentsMargins();
        const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, available, QWIDGETSIZE_MAX),
                                                        int(alignment()) | Qt::TextWordWrap, shown);
        height = bounds.height() + margins.top() + margins.bottom() + 2 * margin();
    }
    _heights.insert(width, height);
    return height;
}

QSize ZWrapAnywhereLabel::minimumSizeHint() const
{
    const QSize hint = QLabel::minimumSizeHint();
    const QMargins margins = contentsMargins();
    const int least = minimumTextWidth(fontMetrics()) + margins.left() + margins.right() + 2 * margin();
    return {std::min(hint.width(), least), hint.height()};
}

void ZWrapAnywhereLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    refresh();
}

void ZWrapAnywhereLabel::paintEvent(QPaintEvent *event)
{
    if (QLabel::text() != _shown)
        refresh();
    QLabel::paintEvent(event);
}

void ZWrapAnywhereLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (ZLook::changesMetrics(event)) {
        _heights.clear();
        refresh();
    }
}

void ZWrapAnywhereLabel::refresh()
{
    if (QLabel::text() != _shown) {
        _fullText = QLabel::text();
        _heights.clear();
    }
    // Before the first layout the label breaks for the width its size hint starts from.
    const int available = testAttribute(Qt::WA_Resized) || testAttribute(Qt::WA_WState_Visible)
                              ? textWidth(width())
                              : fontMetrics().averageCharWidth() * kAverageCharactersPerLine;
    _shown = breakable(_fullText, font(), available);
    if (_shown != QLabel::text())
        QLabel::setText(_shown);
}

#include "moc_wrap_anywhere_label.cpp"
