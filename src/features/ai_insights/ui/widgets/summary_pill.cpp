/*
 * Draws one line of text, with an icon before it if a name is given, on a filled pill sized from
 * its content and padding. sizeHint measures and paintEvent draws with the same textFont, icon
 * constants and padding, so a change to one must be made in the other or the text no longer fits.
 * Later texts arrive through setText, which renews both the size and the picture.
 */
#include "features/ai_insights/ui/widgets/summary_pill.h"

#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/locale/locale_state.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kIconSize = 16;
constexpr int kIconGap = 6;
constexpr int kFontSize = 12;

} // namespace

SummaryPill::Look SummaryPill::primaryLook(QMargins padding)
{
    return Look{[](const QWidget *context) { return ZColors::primary(context); },
                [](const QWidget *context) { return ZColors::primarySoft(context); }, padding, 600};
}

SummaryPill::SummaryPill(const QString &text, const QString &iconName, Look look, QWidget *parent)
    : QWidget(parent), _text(text), _iconName(iconName), _look(std::move(look))
{
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

SummaryPill::SummaryPill(std::function<QString()> text, const QString &iconName, Look look, QWidget *parent)
    : SummaryPill(QString(), iconName, std::move(look), parent)
{
    ZLocaleState::bindTexts(this, [this, text = std::move(text)] { setText(text()); });
}

void SummaryPill::setText(const QString &text)
{
    if (text == _text)
        return;
    _text = text;
    setAccessibleName(text);
    // The hint follows the text width, so the layout must ask again; update also repaints when the
    // size stays the same.
    updateGeometry();
    update();
}

QFont SummaryPill::textFont() const
{
    QFont font = this->font();
    font.setPixelSize(kFontSize);
    font.setWeight(QFont::Weight(_look.weight));
    return font;
}

QSize SummaryPill::sizeHint() const
{
    const QFontMetrics metrics(textFont());
    int width = metrics.horizontalAdvance(_text);
    int height = metrics.height();
    if (!_iconName.isEmpty()) {
        width += kIconSize + kIconGap;
        height = std::max(height, kIconSize);
    }
    // Text 50 by 15 with an icon and padding 12, 8, 12, 8 gives 50 + 22 + 24 = 96 by 16 + 16 = 32.
    return {width + _look.padding.left() + _look.padding.right(),
            height + _look.padding.top() + _look.padding.bottom()};
}

void SummaryPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    painter.fillPath(shape, _look.background(this));
    const QColor foreground = _look.foreground(this);
    QRect content = rect().marginsRemoved(_look.padding);
    if (!_iconName.isEmpty()) {
        const QPixmap icon = ZIcons::pixmap(_iconName, foreground, kIconSize, devicePixelRatioF());
        // The + 1 makes up for QRect::center rounding down: content 16 high from y = 8 has its
        // centre at 15, and 15 - 8 + 1 puts the icon at 8.
        painter.drawPixmap(content.left(), content.center().y() - kIconSize / 2 + 1, icon);
        content.setLeft(content.left() + kIconSize + kIconGap);
    }
    painter.setFont(textFont());
    painter.setPen(foreground);
    painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, _text);
}

#include "moc_summary_pill.cpp"
