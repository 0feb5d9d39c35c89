/*
 * Paints a rounded button by hand and lays the name, label and icon over it as child labels. The
 * full texts live in _nameText and _labelText, while the name label holds whatever fits its
 * current width. Size hints are measured from the full texts, and elide() cuts the name again
 * after each content change or resize. Hover, press and focus affect only the painting.
 */
#include "features/restaurant/ui/widgets/restaurant_switcher_pill.h"
#include "ui/widgets/elided_text.h"

#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

RestaurantSwitcherPill::RestaurantSwitcherPill(bool compact, QWidget *parent)
    : QAbstractButton(parent), _compact(compact), _name(new QLabel(this)), _label(new QLabel(this)),
      _icon(new QLabel(this))
{
    setObjectName(QStringLiteral("restaurantSwitcherPill"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Maximum lets a compact pill shrink below its hint but not grow past it; the full pill takes
    // the width on offer.
    setSizePolicy(compact ? QSizePolicy::Maximum : QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(compact ? 14 : 16, compact ? 8 : 12, compact ? 14 : 16, compact ? 8 : 12);
    row->setSpacing(6);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    _name->setObjectName(QStringLiteral("restaurantSwitcherName"));
    _label->setObjectName(QStringLiteral("restaurantSwitcherLabel"));
    for (QLabel *text : {_name, _label}) {
        text->setTextFormat(Qt::PlainText);
        // Ignored keeps a long name from demanding width; the label takes what the row gives it
        // and elide() fits the text.
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Mouse events pass through the labels, so a click on the name or icon lands on the button
        // itself.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    ZStyleVariant::setProperty(_name, ZStyleVariant::textStyleProperty, "titleSmall");
    ZStyleVariant::setProperty(_name, ZStyleVariant::emphasisProperty, "bold");
    ZStyleVariant::setProperty(_label, ZStyleVariant::textStyleProperty, "bodySmall");
    ZStyleVariant::setProperty(_label, ZStyleVariant::toneProperty, "secondary");
    column->addWidget(_name);
    column->addWidget(_label);
    row->addLayout(column, 1);
    _icon->setFixedSize(18, 18);
    _icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(_icon, 0, Qt::AlignVCenter);
    ZLook::bind(this, [this] { refresh(); });
}

void RestaurantSwitcherPill::setContent(const QString &name, const QString &label)
{
    _nameText = name;
    _labelText = label;
    _label->setVisible(!label.isEmpty());
    // Assistive tools get the full name even when the visible text is cut.
    setAccessibleName(name);
    elide();
    updateGeometry();
}

bool RestaurantSwitcherPill::hasLabelLine() const { return !_labelText.isEmpty(); }

QSize RestaurantSwitcherPill::sizeHint() const
{
    // The bold weight of the name comes from the style sheet: measure with it.
    _name->ensurePolished();
    _label->ensurePolished();
    const QMargins m = layout()->contentsMargins();
    // No pill is wider than a screen: a longer name is measured no further.
    constexpr int kWidest = 4096;
    // The stored texts are measured, not the labels' own, because the name label may hold a
    // shortened text and the pill could then never grow back.
    const int textWidth =
        std::max(ZElidedText::advance(_name->fontMetrics(), _nameText, kWidest),
                 hasLabelLine() ? ZElidedText::advance(_label->fontMetrics(), _labelText, kWidest) : 0);
    // The 6 and 18 repeat the row spacing and icon size from the constructor, and the 2 below
    // repeats the column spacing; change them together. A compact pill with 100 px of text gets 14
    // + 100 + 6 + 18 + 14 + 2 = 154 px; from 166 px of text on, the limit of 220 applies.
    const int width = m.left() + textWidth + 6 + 18 + m.right() + 2;
    const int textHeight = _name->sizeHint().height() + (hasLabelLine() ? 2 + _label->sizeHint().height() : 0);
    return {_compact ? std::min(width, 220) : width, m.top() + std::max(textHeight, 18) + m.bottom()};
}

QSize RestaurantSwitcherPill::minimumSizeHint() const
{
    const QMargins m = layout()->contentsMargins();
    // Leaves 40 px for text: 92 px in total when compact, 96 px otherwise.
    return {m.left() + 40 + 6 + 18 + m.right(), sizeHint().height()};
}

void RestaurantSwitcherPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Half the height gives the semicircular ends: a compact pill 36 px high has a 35 px box and a
    // radius of 17.5.
    const qreal radius = _compact ? box.height() / 2 : 16;
    QColor fill = ZColors::insetSurface(this);
    // Pressed is tested first, because a pressed pill is usually hovered as well.
    if (isDown())
        fill = ZColors::blend(fill, ZColors::textPrimary(this), 0.12);
    else if (_hovered)
        fill = ZColors::blend(fill, ZColors::textPrimary(this), 0.06);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    painter.fillPath(path, fill);
    if (hasFocus()) {
        painter.setPen(QPen(ZColors::primary(this), 2));
        painter.drawPath(path);
    }
}

void RestaurantSwitcherPill::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    // Qt lets the layout handle the resize before this handler runs, so _name already has its new
    // width.
    elide();
}

void RestaurantSwitcherPill::enterEvent(QEnterEvent *event)
{
    _hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void RestaurantSwitcherPill::leaveEvent(QEvent *event)
{
    _hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void RestaurantSwitcherPill::refresh()
{
    // The colour is baked into the pixmap, so the icon must be drawn again when the look changes.
    _icon->setPixmap(ZIcons::pixmap(QStringLiteral("unfold_more"), ZColors::textSecondary(this), 18));
    update();
}

void RestaurantSwitcherPill::elide()
{
    const int available = std::max(0, _name->width());
    // Cutting starts from the full name each time, so a wider pill shows more of it again; at zero
    // width the text stays whole.
    _name->setText(available > 0 ? ZElidedText::elideRight(_name->fontMetrics(), _nameText, available) : _nameText);
    _label->setText(_labelText);
    // The tooltip appears only when the name was really cut.
    _name->setToolTip(_name->text() == _nameText ? QString() : _nameText);
}

#include "moc_restaurant_switcher_pill.cpp"
