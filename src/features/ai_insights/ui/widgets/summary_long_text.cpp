/*
 * Shows a text as a column of labels, each holding one slice, with a button under them while some
 * of the text is still hidden. The constructor, setText and showMore all lead to showParts, which
 * cuts the text afresh from its start with partLength and reuses the labels by position. Since the
 * cuts depend only on the text and the part length, slices already shown come out the same when
 * more are added.
 */
#include "features/ai_insights/ui/widgets/summary_long_text.h"

#include "features/insights/ui/locale/insights_strings.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/widgets/button.h"
#include "ui/widgets/wrap_anywhere_label.h"

#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Enough of the text after a bound to tell whether the bound falls inside a grapheme cluster.
constexpr qsizetype kBoundContext = 32;

} // namespace

// A part length of 0 would add nothing per round, and showMore would then loop without end; hence
// the lower bound of 1.
SummaryLongText::SummaryLongText(const QString &text, const char *objectName, const char *style,
                                 qsizetype previewLength, QWidget *parent)
    : QWidget(parent), _text(text), _objectName(QString::fromLatin1(objectName)), _style(style),
      _partLength(std::max<qsizetype>(1, previewLength)), _column(new QVBoxLayout(this))
{
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(8);
    showParts(0);
}

void SummaryLongText::setText(const QString &text, bool keepShown)
{
    // The same text with keepShown false still goes on when several parts show, to fold them back
    // to the first.
    if (text == _text && (keepShown || _parts.size() == 1))
        return;
    _text = text;
    showParts(keepShown ? _shown : 0);
}

void SummaryLongText::showParts(qsizetype length)
{
    _shown = 0;
    qsizetype count = 0;
    // Runs at least once, so an empty text still gets one empty label and _parts.first() below has
    // an element.
    do {
        const qsizetype part = partLength(_text, _shown, _partLength);
        const QString shown = _shown == 0 && part == _text.size() ? _text : _text.mid(_shown, part);
        if (count < _parts.size()) {
            if (_parts[count]->fullText() != shown)
                _parts[count]->setFullText(shown);
        } else {
            auto *label = new ZWrapAnywhereLabel(shown);
            label->setObjectName(count == 0 ? _objectName : _objectName + QStringLiteral("More"));
            ZStyleVariant::setProperty(label, ZStyleVariant::textStyleProperty, _style);
            if (_selectable)
                label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            // Above the button.
            _column->insertWidget(int(count), label);
            _parts.append(label);
        }
        _shown += part;
        ++count;
    } while (_shown < length && _shown < _text.size());
    // The parts beyond those of the text shown now.
    while (_parts.size() > count)
        delete _parts.takeLast();
    _first = _parts.first();
    if (_shown < _text.size() && !_more) {
        _more = new ZButton(QString(), ZButton::Variant::text);
        _more->setObjectName(_objectName + QStringLiteral("ShowMore"));
        ZLocaleState::bindTexts(_more, [button = _more] { button->setText(::tr(ZInsightsStrings::showMore)); });
        connect(_more, &ZButton::clicked, this, &SummaryLongText::showMore);
        _column->addWidget(_more, 0, Qt::AlignLeft);
    }
    if (_more)
        _more->setVisible(_shown < _text.size());
}

qsizetype SummaryLongText::partLength(const QString &text, qsizetype from, qsizetype length)
{
    const qsizetype left = text.size() - from;
    if (left <= length)
        return std::max<qsizetype>(0, left);
    const QString window = text.mid(from, length + kBoundContext);
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, window);
    lines.setPosition(length);
    qsizetype end = lines.isAtBoundary() ? length : lines.toPreviousBoundary();
    // With a length of 1500 a line break from 1200 on is taken; an earlier one would leave the
    // part too short, so the cut moves to a grapheme boundary near 1500.
    if (end > 0 && end >= length - length / 5)
        return end;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, window);
    graphemes.setPosition(length);
    end = graphemes.isAtBoundary() ? length : graphemes.toPreviousBoundary();
    // A single cluster longer than a part is cut where the part ends.
    return end > 0 ? end : length;
}

QString SummaryLongText::leading(const QString &text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    // The ellipsis comes on top of the cut, so the result can be length + 1 characters long.
    return text.left(partLength(text, 0, length)).trimmed() + QChar(0x2026);
}

void SummaryLongText::setSelectable(bool selectable)
{
    _selectable = selectable;
    const Qt::TextInteractionFlags flags = selectable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction;
    for (ZWrapAnywhereLabel *label : std::as_const(_parts))
        label->setTextInteractionFlags(flags);
}

void SummaryLongText::showMore()
{
    // One more than what shows is enough for one more part: with 1450 shown, the target 1451 lets
    // the loop run past the first cut once.
    if (_shown < _text.size())
        showParts(_shown + 1);
}

#include "moc_summary_long_text.cpp"
