/*
 * Draws a selectable chip and reports clicks on it and on its delete button as separate signals.
 * It does not change its own selection or busy state on a click; the owner sets these through the
 * setters. The delete button and the spinner share one place in the row, and two flags decide
 * which of them shows, if either.
 */
#include "features/qr_codes/ui/widgets/qr_designer_chip.h"

#include "features/qr_codes/ui/widgets/qr_color_swatch.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/widgets/spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

ZQrDesignerChip::ZQrDesignerChip(const QString &objectName, QWidget *parent)
    : QWidget(parent), _label(new QLabel(this)), _delete(new QToolButton(this)), _spinner(new ZSpinner(16, 2, this))
{
    setObjectName(objectName);
    setCursor(Qt::PointingHandCursor);
    // Keeps the chip from growing wider than its content needs.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setMinimumHeight(34);
    _label->setTextFormat(Qt::PlainText);
    _label->setObjectName(objectName + QStringLiteral("Label"));
    _delete->setObjectName(objectName + QStringLiteral("Delete"));
    _delete->setAutoRaise(true);
    _delete->setIconSize(QSize(18, 18));
    _delete->setFixedSize(22, 22);
    _delete->hide();
    _spinner->hide();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 4, 10, 4);
    layout->setSpacing(6);
    layout->addWidget(_label);
    layout->addWidget(_delete);
    layout->addWidget(_spinner);
    connect(_delete, &QToolButton::clicked, this, &ZQrDesignerChip::deleteClicked);
    ZLook::bind(this, [this] { _refreshIcons(); });
}

void ZQrDesignerChip::setText(const QString &text) { _label->setText(text); }

QString ZQrDesignerChip::text() const { return _label->text(); }

void ZQrDesignerChip::setSwatch(const QList<QRgb> &colors)
{
    if (!_swatch) {
        _swatch = new ZQrColorSwatch(colors, this);
        // The cast relies on the constructor installing a QHBoxLayout. Index 0 puts the swatch
        // before the label.
        static_cast<QHBoxLayout *>(layout())->insertWidget(0, _swatch);
    }
}

void ZQrDesignerChip::setSelected(bool selected)
{
    if (selected == _selected)
        return;
    _selected = selected;
    if (_swatch)
        _swatch->setSelected(selected);
    update();
}

// The one place that decides visibility: a deletable chip shows the button when idle and the
// spinner while deleting, and any other chip shows neither, even if the deleting flag is set.
void ZQrDesignerChip::setDeletable(bool deletable, const QString &toolTip)
{
    _deletable = deletable;
    _delete->setToolTip(toolTip);
    _delete->setVisible(_deletable && !_deleting);
    _spinner->setVisible(_deletable && _deleting);
}

void ZQrDesignerChip::setDeleting(bool deleting)
{
    _deleting = deleting;
    // Passes the current tool tip back in, because the default argument would clear it.
    setDeletable(_deletable, _delete->toolTip());
}

void ZQrDesignerChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the one-pixel outline stays whole inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(_selected ? ZColors::primary(this) : ZColors::border(this), 1));
    painter.setBrush(_selected ? ZColors::primarySoft(this) : ZColors::cardSurface(this));
    painter.drawRoundedRect(box, 8, 8);
}

void ZQrDesignerChip::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // Dragging off the chip before releasing cancels the click. A press on the delete button is
    // handled by that button and does not also count as a click on the chip.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void ZQrDesignerChip::_refreshIcons()
{
    _delete->setIcon(ZIcons::icon(QStringLiteral("close"), ZColors::textSecondary(this)));
    _spinner->setColor(ZColors::primary(this));
}

#include "moc_qr_designer_chip.cpp"
