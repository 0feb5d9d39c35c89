#include "ui/widgets/wrapped_label.h"

#include <QFontMetrics>
#include <QPixmap>
#include <QStyle>

ZWrappedLabel::ZWrappedLabel(QWidget *parent) : QLabel(parent) { setWordWrap(true); }

void ZWrappedLabel::checkKey() const
{
    Key key{text(),      font(),       contentsMargins(), margin(),      indent(),
            alignment(), textFormat(), wordWrap(),        minimumSize(), maximumWidth()};
    if (key == _key)
        return;
    _key = std::move(key);
    _heights.clear();
    _sizeHint = {};
    _minimumSizeHint = {};
}

bool ZWrappedLabel::measuresItself() const
{
    // An empty label is not measured as a text until it held one; there is nothing to shape either way.
    if (text().isEmpty() || !pixmap().isNull() || !picture().isNull() || movie())
        return false;
    const Qt::TextFormat format = textFormat();
    const bool plain = format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text()));
    // A selectable or rich text is laid out by a text document, and a buddy's mnemonic is drawn underlined.
    const bool document =
        textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable);
    const bool mnemonic = buddy() && text().contains(u'&');
    // Length variants and justified lines are the metrics' own.
    return plain && !document && !mnemonic && ZShapedText::handles(text(), int(alignment()));
}

QSize ZWrappedLabel::sizeForWidth(int width) const
{
    if (minimumWidth() > 0)
        width = qMax(width, minimumWidth());
    const QMargins margins = contentsMargins();
    const QSize contentsMargin(margins.left() + margins.right(), margins.top() + margins.bottom());
    int hextra = 2 * margin();
    int vextra = hextra;
    const QFontMetrics metrics = fontMetrics();
    int flags = int(alignment()) | Qt::TextExpandTabs | (wordWrap() ? int(Qt::TextWordWrap) : 0);
    flags = int(QStyle::visualAlignment(text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight,
                                        Qt::Alignment(QFlag(flags))));
    int extraIndent = indent();
    if (extraIndent < 0 && frameWidth())
        extraIndent = metrics.horizontalAdvance(u'x') - margin() * 2;
    if (extraIndent > 0) {
        if (flags & (Qt::AlignLeft | Qt::AlignRight))
            hextra += extraIndent;
        if (flags & (Qt::AlignTop | Qt::AlignBottom))
            vextra += extraIndent;
    }
    // Centring is left out: it only moves the rectangle, by halves that would round its size.
    flags &= ~(Qt::AlignVCenter | Qt::AlignHCenter);
    const bool tryWidth = width < 0 && (flags & Qt::TextWordWrap);
    if (tryWidth)
        width = qMin(metrics.averageCharWidth() * 80, maximumSize().width());
    else if (width < 0)
        width = 2000;
    width -= hextra + contentsMargin.width();
    const QString shown = text();
    QRect bounds = _shaped.boundingRect(font(), width, 2000, flags, shown);
    // Without a width to keep to, a short text is given a narrower, taller shape.
    if (tryWidth && bounds.height() < 4 * metrics.lineSpacing() && bounds.width() > width / 2)
        bounds = _shaped.boundingRect(font(), width / 2, 2000, flags, shown);
    if (tryWidth && bounds.height() < 2 * metrics.lineSpacing() && bounds.width() > width / 4)
        bounds = _shaped.boundingRect(font(), width / 4, 2000, flags, shown);
    const QSize contentsSize(bounds.width() + hextra, bounds.height() + vextra);
    return (contentsSize + contentsMargin).expandedTo(minimumSize());
}

int ZWrappedLabel::heightForWidth(int width) const
{
    checkKey();
    const auto known = _heights.constFind(width);
    if (known != _heights.constEnd())
        return *known;
    const int height = measuresItself() ? sizeForWidth(width).height() : QLabel::heightForWidth(width);
    _heights.insert(width, height);
    return height;
}

QSize ZWrappedLabel::sizeHint() const
{
    ensurePolished();
    checkKey();
    if (!_sizeHint.isValid())
        _sizeHint = measuresItself() ? sizeForWidth(-1) : QLabel::sizeHint();
    return _sizeHint;
}

QSize ZWrappedLabel::minimumSizeHint() const
{
    ensurePolished();
    checkKey();
    if (_minimumSizeHint.isValid())
        return _minimumSizeHint;
    if (!measuresItself()) {
        _minimumSizeHint = QLabel::minimumSizeHint();
        return _minimumSizeHint;
    }
    // The toolkit's label: the height of one line (or of the preferred shape, when lower) and the width of the
    // widest word.
    const QSize preferred = sizeHint();
    QSize least(sizeForWidth(0).width(), sizeForWidth(QWIDGETSIZE_MAX).height());
    if (preferred.height() < least.height())
        least.setHeight(preferred.height());
    _minimumSizeHint = least;
    return _minimumSizeHint;
}

#include "moc_wrapped_label.cpp"
