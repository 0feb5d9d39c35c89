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

// A word of a text (from one line-break opportunity to the next) and the width of its trimmed text in a font.
struct MeasuredWord {
    qsizetype start = 0;
    qsizetype end = 0;
    qreal width = 0;
};

// The words of `text` with their widths in `font`. A label breaks its text again for every width a layout asks
// about and at each resize, so the texts measured last are kept: shaping each word apart was most of the work of
// laying out a page of comments. Bounded by the words kept; then the store starts anew.
const QList<MeasuredWord> &measuredWords(const QString &text, const QFont &font)
{
    struct Measured {
        QFont font;
        QList<MeasuredWord> words;
    };
    constexpr qsizetype kWordsKept = 50'000;
    thread_local QHash<QString, QList<Measured>> kept;
    thread_local qsizetype wordsKept = 0;
    if (const auto known = kept.constFind(text); known != kept.constEnd()) {
        for (const Measured &measured : *known) {
            if (measured.font == font)
                return measured.words;
        }
    }
    Measured measured{font, {}};
    const QFontMetricsF metrics(font);
    QTextBoundaryFinder words(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = words.toNextBoundary();
        if (end <= start)
            end = text.size();
        const QStringView word = QStringView(text).mid(start, end - start);
        measured.words.append({start, end, metrics.horizontalAdvance(word.trimmed().toString())});
        start = end;
    }
    if (wordsKept + measured.words.size() > kWordsKept) {
        kept.clear();
        wordsKept = 0;
    }
    wordsKept += measured.words.size();
    QList<Measured> &forText = kept[text];
    forText.append(std::move(measured));
    return forText.last().words;
}

} // namespace

ZWrapAnywhereLabel::ZWrapAnywhereLabel(const QString &text, QWidget *parent) : ZWrappedLabel(parent)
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
    const QList<MeasuredWord> &words = measuredWords(text, font);
    QString shown;
    for (const MeasuredWord &measured : words) {
        const QStringView word = QStringView(text).mid(measured.start, measured.end - measured.start);
        if (measured.width <= width) {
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
        return ZWrappedLabel::heightForWidth(width);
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
        height = ZWrappedLabel::heightForWidth(width);
    } else {
        const QMargins margins = contentsMargins();
        const int flags = int(alignment()) | Qt::TextWordWrap;
        const QRect bounds = ZShapedText::handles(shown, flags)
                                 ? _narrower.boundingRect(font(), available, QWIDGETSIZE_MAX, flags, shown)
                                 : fontMetrics().boundingRect(QRect(0, 0, available, QWIDGETSIZE_MAX), flags, shown);
        height = bounds.height() + margins.top() + margins.bottom() + 2 * margin();
    }
    _heights.insert(width, height);
    return height;
}

QSize ZWrapAnywhereLabel::minimumSizeHint() const
{
    const QSize hint = ZWrappedLabel::minimumSizeHint();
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
