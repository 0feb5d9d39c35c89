/*
 * Shows a titled list of scan warnings and hides itself when there are none. setWarnings stores
 * the list, has _applyTexts fill the rows and then sets the visibility. The locale binding uses
 * the same _applyTexts, so texts are rebuilt from the stored list without the caller passing it
 * again.
 */
#include "features/qr_codes/ui/widgets/qr_scan_warnings_panel.h"

#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "ui/design/colors.h"
#include "ui/locale/locale_state.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

ZQrCodesStrings textOf(ZQrScanWarningCode code)
{
    // There is no default case, so compilers can warn when a new code lacks a text; the return
    // after the switch covers values outside the enumeration.
    switch (code) {
    case ZQrScanWarningCode::logoTooLarge:
        return ZQrCodesStrings::qrDesignerLogoWarning;
    case ZQrScanWarningCode::lowContrast:
        return ZQrCodesStrings::qrDesignerContrastWarning;
    case ZQrScanWarningCode::qrTooSmall:
        return ZQrCodesStrings::qrDesignerQrTooSmallWarning;
    }
    return ZQrCodesStrings::qrDesignerContrastWarning;
}

} // namespace

ZQrScanWarningsPanel::ZQrScanWarningsPanel(QWidget *parent)
    : QFrame(parent), _title(new QLabel(this)), _lines(new QVBoxLayout),
      _rows(
          _lines, [](const ZQrScanWarning &warning) { return QString::number(int(warning.code)); },
          [this](const ZQrScanWarning &warning) {
              auto *line = new QLabel(::tr(textOf(warning.code)), this);
              line->setObjectName(QStringLiteral("qrDesignerScanWarning"));
              line->setWordWrap(true);
              line->setTextFormat(Qt::PlainText);
              return line;
          },
          [](QLabel *line, const ZQrScanWarning &warning) { line->setText(::tr(textOf(warning.code))); })
{
    setObjectName(QStringLiteral("qrDesignerScanWarnings"));
    _title->setObjectName(QStringLiteral("qrDesignerScanWarningsTitle"));
    QFont font = _title->font();
    font.setWeight(QFont::DemiBold);
    _title->setFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(6);
    layout->addWidget(_title);
    layout->addLayout(_lines);
    // Matches the empty initial list and keeps the panel hidden when its parent is shown.
    hide();
    ZLocaleState::bindTexts(this, [this] { _applyTexts(); });
}

void ZQrScanWarningsPanel::setWarnings(const QList<ZQrScanWarning> &warnings)
{
    // isHidden() reports the panel's own state, whereas isVisible() would also be false under a
    // hidden parent. An empty list on a new panel returns here; an unchanged list on a panel
    // hidden from outside goes on and shows it again.
    if (warnings == _warnings && isHidden() == warnings.isEmpty())
        return;
    _warnings = warnings;
    _applyTexts();
    setVisible(!_warnings.isEmpty());
}

QStringList ZQrScanWarningsPanel::lines() const
{
    QStringList texts;
    for (int i = 0; i < _lines->count(); ++i) {
        // Reads the texts back from the layout, passing over items that hold no label.
        if (auto *label = qobject_cast<QLabel *>(_lines->itemAt(i)->widget()))
            texts.append(label->text());
    }
    return texts;
}

void ZQrScanWarningsPanel::_applyTexts()
{
    _title->setText(::tr(ZQrCodesStrings::qrDesignerScanWarnings));
    // The lines of the warnings there are, each in the current language.
    _rows.show(_warnings);
}

void ZQrScanWarningsPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = ZColors::error(this);
    tint.setAlpha(80);
    painter.setPen(QPen(tint, 1));
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

#include "moc_qr_scan_warnings_panel.cpp"
