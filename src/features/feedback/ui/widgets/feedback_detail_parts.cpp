/*
 * Small builders for the pieces of a feedback's detail: selectable labels, with fixed text or text
 * that follows the language, and a padded box. The label variants build on one another, so a
 * change to the fixed-text one reaches them all. The parent passed in owns what is made.
 */
#include "features/feedback/ui/widgets/feedback_detail_parts.h"

#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/widgets/wrap_anywhere_label.h"

#include <QFrame>
#include <QVBoxLayout>

ZWrapAnywhereLabel *feedbackDetailLabel(const QString &text, const char *style, QWidget *parent, const QString &name)
{
    auto *label = new ZWrapAnywhereLabel(text, parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!name.isEmpty())
        label->setObjectName(name);
    ZStyleVariant::setProperty(label, ZStyleVariant::textStyleProperty, style);
    return label;
}

ZWrapAnywhereLabel *feedbackDetailLabel(FeedbackDetailText text, const char *style, QWidget *parent,
                                        const QString &name, const char *tone)
{
    ZWrapAnywhereLabel *label = feedbackDetailLabel(QString(), style, parent, name);
    // The label was made empty, so its text comes from this closure alone; the closure keeps the
    // text function for later language switches.
    ZLocaleState::bindTexts(label, [label, text = std::move(text)] { label->setFullText(text()); });
    ZStyleVariant::setProperty(label, ZStyleVariant::toneProperty, tone);
    return label;
}

ZWrapAnywhereLabel *feedbackDetailBoldLabel(FeedbackDetailText text, const char *style, QWidget *parent)
{
    ZWrapAnywhereLabel *label = feedbackDetailLabel(std::move(text), style, parent);
    ZStyleVariant::setProperty(label, ZStyleVariant::emphasisProperty, "bold");
    return label;
}

QFrame *feedbackDetailBox(QWidget *parent, const QString &name, const char *surface, const char *corners, int padding)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    ZStyleVariant::set(frame, surface);
    ZStyleVariant::setProperty(frame, ZStyleVariant::cornersProperty, corners);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(padding, padding, padding, padding);
    // No spacing between entries: whoever fills the box adds the gaps.
    column->setSpacing(0);
    return frame;
}

void feedbackDetailSetShown(QWidget *widget, bool shown)
{
    // isVisible() would be false for each child of a hidden parent; isVisibleTo asks about the
    // widget itself, so an unchanged state causes no call.
    if (widget->isVisibleTo(widget->parentWidget()) != shown)
        widget->setVisible(shown);
}
