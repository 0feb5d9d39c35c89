#include "features/feedback/ui/widgets/detail_pill.h"
#include "ui/widgets/elided_text.h"

#include "ui/design/colors.h"
#include "ui/design/look.h"
#include "ui/design/style_sheet.h"
#include "ui/design/style_variant.h"
#include "ui/widgets/wrap_anywhere_label.h"

#include <QEvent>

#include <algorithm>

namespace {

// The horizontal padding and border of the pill's style sheet, on both sides together.
constexpr int kChrome = 2 * 12 + 2 * 1;

} // namespace

FeedbackDetailPill::FeedbackDetailPill(const QString &text, QColor tone, QColor textColor, double fillOpacity,
                                       bool singleLine, QWidget *parent)
    : QLabel(parent), _fullText(text), _tone(tone), _textColor(textColor), _fillOpacity(fillOpacity),
      _singleLine(singleLine)
{
    setObjectName(QStringLiteral("feedbackDetailPill"));
    setTextFormat(Qt::PlainText);
    setWordWrap(!singleLine);
    setToolTip(singleLine ? text : QString());
    ZStyleVariant::setProperty(this, ZStyleVariant::textStyleProperty, "bodySmall");
    setText(text);
    ZLook::bind(this, [this] { _applyStyle(); });
}

void FeedbackDetailPill::setFullText(const QString &text)
{
    if (text == _fullText)
        return;
    _fullText = text;
    setToolTip(_singleLine ? text : QString());
    setText(text);
    // The whole label first, so that its size hint is its own; the layout then gives the width it cuts to.
    updateGeometry();
    _elide();
}

void FeedbackDetailPill::setTextStyle(const char *textStyle, int weight)
{
    ZStyleVariant::setProperty(this, ZStyleVariant::textStyleProperty, textStyle);
    _weight = weight;
    _applyStyle();
}

void FeedbackDetailPill::setTone(QColor tone, QColor textColor, double fillOpacity)
{
    _tone = tone;
    _textColor = textColor;
    _fillOpacity = fillOpacity;
    _applyStyle();
}

void FeedbackDetailPill::_applyStyle()
{
    const QColor border = _tone.isValid() ? _tone : ZColors::border(this);
    const QColor fill = _tone.isValid() ? ZColors::withOpacity(_tone, _fillOpacity) : ZColors::panelSurface(this);
    QString style = QStringLiteral("QLabel#feedbackDetailPill { border: 1px solid %1; border-radius: %2px; "
                                   "background: %3; padding: 8px 12px; font-weight: %4;")
                        .arg(ZStyleSheet::colorText(border))
                        .arg(_singleLine ? 16 : 14)
                        .arg(ZStyleSheet::colorText(fill))
                        .arg(_weight);
    if (_textColor.isValid())
        style += QStringLiteral(" color: %1;").arg(ZStyleSheet::colorText(_textColor));
    style += QStringLiteral(" }");
    // A style sheet changes the palette: set it only when it differs, or the change would come back here.
    if (styleSheet() != style)
        setStyleSheet(style);
}

int FeedbackDetailPill::_cutWidth() const
{
    if (!_singleLine || text() == _fullText)
        return 0;
    return fontMetrics().horizontalAdvance(_fullText) - fontMetrics().horizontalAdvance(text());
}

QSize FeedbackDetailPill::sizeHint() const
{
    // Always the size of the whole label, so a pill that was cut grows back when it is given the room.
    QSize hint = QLabel::sizeHint();
    hint.rwidth() += _cutWidth();
    return hint;
}

QSize FeedbackDetailPill::minimumSizeHint() const
{
    QSize hint = QLabel::minimumSizeHint();
    if (_singleLine)
        hint.setWidth(kChrome + fontMetrics().horizontalAdvance(QChar(0x2026)));
    else
        hint.setWidth(std::min(hint.width(), kChrome + ZWrapAnywhereLabel::minimumTextWidth(fontMetrics())));
    return hint;
}

void FeedbackDetailPill::_elide()
{
    // One line is cut with an ellipsis; several lines break a word that does not fit.
    const int available = std::max(0, width() - kChrome);
    const QString shown = _singleLine ? ZElidedText::elideRight(fontMetrics(), _fullText, available)
                                      : ZWrapAnywhereLabel::breakable(_fullText, font(), available);
    if (shown != text())
        setText(shown);
}

void FeedbackDetailPill::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    _elide();
}

void FeedbackDetailPill::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (ZLook::changesMetrics(event))
        _elide();
}

#include "moc_detail_pill.cpp"
