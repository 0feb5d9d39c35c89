#include "ui/widgets/shaped_text.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>

#include <QtMath>

namespace {

// The flags that change the text laid out or how its lines break, as opposed to where the lines go.
constexpr int kShapingFlags = Qt::TextSingleLine | Qt::TextExpandTabs | Qt::TextWrapAnywhere | Qt::AlignLeft;

// The alignment the font metrics lay a text out with: they measure left to right, without a painter, and a text
// without a horizontal alignment is aligned left.
int visualFlags(int flags) { return int(QStyle::visualAlignment(Qt::LeftToRight, Qt::Alignment(QFlag(flags)))); }

struct Kept {
    ZShapedText *newest = nullptr;
    ZShapedText *oldest = nullptr;
    qsizetype characters = 0;
};

Kept &kept()
{
    thread_local Kept list;
    return list;
}

} // namespace

ZShapedText::ZShapedText() = default;
ZShapedText::~ZShapedText() { unlink(); }

qsizetype ZShapedText::charactersKept() { return kept().characters; }

void ZShapedText::unlink()
{
    if (!_listed)
        return;
    Kept &list = kept();
    (_newer ? _newer->_older : list.newest) = _older;
    (_older ? _older->_newer : list.oldest) = _newer;
    _newer = _older = nullptr;
    _listed = false;
    list.characters -= _text.size();
}

void ZShapedText::release()
{
    unlink();
    _layout.reset();
}

void ZShapedText::keep()
{
    Kept &list = kept();
    if (list.newest == this)
        return;
    unlink();
    _older = list.newest;
    (list.newest ? list.newest->_newer : list.oldest) = this;
    list.newest = this;
    _listed = true;
    list.characters += _text.size();
    while (list.characters > kCharactersKept && list.oldest != this)
        list.oldest->release();
}

bool ZShapedText::handles(const QString &text, int flags)
{
    if (flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic | Qt::TextJustificationForced | Qt::AlignJustify))
        return false;
    // U+009C separates the length variants of a text, of which the metrics pick the first that fits.
    return !text.contains(QChar(0x9c));
}

void ZShapedText::prepare(const QFont &font, int flags, const QString &text)
{
    const int shapingFlags = flags & kShapingFlags;
    if (_layout && shapingFlags == _shapingFlags && text == _text && font == _font) {
        keep();
        return;
    }
    release();
    _text = text;
    _font = font;
    _shapingFlags = shapingFlags;

    // The text as the metrics lay it out: returns become spaces and line feeds line separators (spaces on one
    // line); tabs become spaces unless they are expanded, which only a left-aligned text does.
    const bool singleLine = flags & Qt::TextSingleLine;
    const bool expandTabs = (flags & Qt::TextExpandTabs) && (flags & Qt::AlignLeft);
    QString prepared = text;
    qreal tabStops = 0;
    for (QChar &c : prepared) {
        if (c == u'\r' || (singleLine && c == u'\n')) {
            c = u' ';
        } else if (c == u'\n') {
            c = QChar::LineSeparator;
        } else if (c == u'\t') {
            if (!expandTabs)
                c = u' ';
            else if (tabStops == 0)
                tabStops = qRound(QFontMetricsF(font).horizontalAdvance(u'x') * 8);
        }
    }
    _empty = prepared.isEmpty();

    QTextOption option;
    if (option.tabStopDistance() < 0 && tabStops > 0)
        option.setTabStopDistance(tabStops);
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    if (flags & Qt::TextWrapAnywhere)
        option.setWrapMode(QTextOption::WrapAnywhere);
    _layout = std::make_unique<QTextLayout>(prepared, font);
    _layout->setTextOption(option);
    // The layout begins once and never ends: its lines are cleared and laid out again for every width, on the
    // glyphs shaped for the first (a new beginning would drop them).
    _layout->setCacheEnabled(true);
    _layout->beginLayout();
    keep();
}

QRect ZShapedText::boundingRect(const QFont &font, int width, int height, int flags, const QString &text)
{
    flags = visualFlags(flags);
    prepare(font, flags, text);
    const QFontMetricsF metrics(font);
    qreal textHeight = 0;
    qreal textWidth = 0;
    if (_empty) {
        textHeight = metrics.height();
    } else {
        const bool wordWrap = flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere);
        const qreal lineWidth = wordWrap ? qMax<qreal>(0, width) : qreal(0x01000000);
        const qreal leading = metrics.leading();
        textHeight = -leading;
        _layout->clearLayout();
        for (QTextLine line = _layout->createLine(); line.isValid(); line = _layout->createLine()) {
            line.setLineWidth(lineWidth);
            textHeight += leading;
            // Lines start on whole pixels.
            textHeight = qCeil(textHeight);
            line.setPosition(QPointF(0, textHeight));
            textHeight += line.ascent() + line.descent();
            textWidth = qMax(textWidth, line.naturalTextWidth());
        }
    }
    qreal x = 0;
    qreal y = 0;
    if (flags & Qt::AlignBottom)
        y = height - textHeight;
    else if (flags & Qt::AlignVCenter)
        y = (height - textHeight) / 2;
    if (flags & Qt::AlignRight)
        x = width - textWidth;
    else if (flags & Qt::AlignHCenter)
        x = (width - textWidth) / 2;
    return QRectF(x, y, textWidth, textHeight).toAlignedRect();
}
