/*
 * Keeps the count and builds the translated sentence from it. A new count and the ZLook callback
 * both go through _applyText(), which reads only the stored value.
 */
#include "ui/widgets/skipped_rows_notice.h"

#include "ui/design/colors.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/locale/strings/general_strings.h"

ZSkippedRowsNotice::ZSkippedRowsNotice(QWidget *parent) : ZWrappedLabel(parent)
{
    setObjectName(QStringLiteral("skippedRowsNotice"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    ZStyleVariant::setProperty(this, ZStyleVariant::textStyleProperty, "bodySmall");
    ZStyleVariant::setProperty(this, ZStyleVariant::toneProperty, "secondary");
    ZLook::bind(this, [this] { _applyText(); });
    hide();
}

void ZSkippedRowsNotice::setCount(int count)
{
    // Stored first, because _applyText() reads the field and not the argument.
    _count = count;
    _applyText();
    // A zero or negative count hides the line.
    setVisible(count > 0);
}

void ZSkippedRowsNotice::_applyText()
{
    setText(trArgs(ZGeneralStrings::entriesNotShown, {{QStringLiteral("count"), _count}}));
}

#include "moc_skipped_rows_notice.cpp"
