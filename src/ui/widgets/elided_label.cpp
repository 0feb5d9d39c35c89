/*
 * Keeps the full string apart from the one the base label holds, which may be a cut copy. New
 * text, a resize and a change of font metrics all end in refresh(), which cuts the full string to
 * the contents width and sets the tool tip. The size hint is worked out from the full string, so a
 * cut never lowers what the label asks for.
 */
#include "ui/widgets/elided_label.h"
#include "ui/design/look.h"
#include "ui/widgets/elided_text.h"

#include <QEvent>

ZElidedLabel::ZElidedLabel(const QString &text, QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setFullText(text);
}

void ZElidedLabel::setFullText(const QString &text)
{
    _fullText = text;
    refresh();
    updateGeometry();
}

QSize ZElidedLabel::sizeHint() const
{
    // The label's own hint with the width of the text it shows swapped for that of the full text, both measured as
    // the label measures them.
    QSize hint = QLabel::sizeHint();
    const QFontMetrics metrics = fontMetrics();
    const QRect room(0, 0, 2000, 2000);
    const int flags = int(alignment()) | Qt::TextSingleLine;
    // When 60 pixels of a 200 pixel text are shown, the base hint grows by 140; frame and margins
    // stay counted as QLabel counts them.
    hint.rwidth() += metrics.boundingRect(room, flags, _fullText).width()
                     - metrics.boundingRect(room, flags, QLabel::text()).width();
    return hint;
}

QSize ZElidedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void ZElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    refresh();
}

void ZElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (ZLook::changesMetrics(event))
        refresh();
}

void ZElidedLabel::refresh()
{
    const int available = qMax(0, contentsRect().width());
    // Setting the text below can bring another layout pass and resize, which ends here when
    // nothing it depends on has changed.
    if (_elidedFor && _elidedFor->width == available && _elidedFor->text == _fullText && _elidedFor->font == font())
        return;
    _elidedFor = Elision{_fullText, available, font()};
    const QString shown = ZElidedText::elideRight(fontMetrics(), _fullText, available);
    _elided = shown != _fullText;
    setToolTip(_elided ? _fullText : QString());
    if (shown != QLabel::text())
        QLabel::setText(shown);
}

#include "moc_elided_label.cpp"
