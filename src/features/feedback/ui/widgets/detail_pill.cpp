#include "features/feedback/ui/widgets/detail_pill.h"

#include "ui/design/colors.h"
#include "ui/design/style_variant.h"

#include <QEvent>

FeedbackDetailPill::FeedbackDetailPill(const QString &text, QColor tone, QColor textColor, double fillOpacity,
                                       bool singleLine, QWidget *parent)
    : QLabel(parent), _tone(tone), _textColor(textColor), _fillOpacity(fillOpacity), _singleLine(singleLine)
{
    setObjectName(QStringLiteral("feedbackDetailPill"));
    setTextFormat(Qt::PlainText);
    setWordWrap(!singleLine);
    setToolTip(singleLine ? text : QString());
    ZStyleVariant::setProperty(this, ZStyleVariant::textStyleProperty, "bodySmall");
    setText(text);
    _applyStyle();
}

void FeedbackDetailPill::_applyStyle()
{
    const QColor border = _tone.isValid() ? _tone : ZColors::border(this);
    const QColor fill = _tone.isValid() ? ZColors::withOpacity(_tone, _fillOpacity) : ZColors::panelSurface(this);
    QString style = QStringLiteral("QLabel#feedbackDetailPill { border: 1px solid %1; border-radius: %2px; "
                                   "background: %3; padding: 8px 12px; font-weight: 500;")
                        .arg(border.name(QColor::HexArgb))
                        .arg(_singleLine ? 16 : 14)
                        .arg(fill.name(QColor::HexArgb));
    if (_textColor.isValid())
        style += QStringLiteral(" color: %1;").arg(_textColor.name(QColor::HexArgb));
    style += QStringLiteral(" }");
    // A style sheet changes the palette: set it only when it differs, or the change would come back here.
    if (styleSheet() != style)
        setStyleSheet(style);
}

void FeedbackDetailPill::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        _applyStyle();
}

#include "moc_detail_pill.cpp"
