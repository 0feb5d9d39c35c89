/*
 * Shows one checkable tool button per tab and redraws them all from four pieces of state: the
 * tabs, the selected index, and the label and compact flags. The setters only store their values
 * and call refresh(), which is the one place where buttons get their text, icon and checked state.
 * A click does not select by itself; it is passed to onSelect, and the owner answers with
 * setSelectedIndex. The selection indicator is painted into the icon together with the glyph.
 */
#include "features/app/ui/widgets/shell_navigation_bar.h"

#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace {
// The indicator behind the selected icon.
constexpr int indicatorWidth = 56;
constexpr int indicatorHeight = 30;
} // namespace

ShellNavigationBar::ShellNavigationBar(QList<ShellTab> tabs, int selectedIndex, std::function<void(int)> onSelect,
                                       QWidget *parent)
    : QFrame(parent), _tabs(std::move(tabs)), _onSelect(std::move(onSelect)), _selectedIndex(selectedIndex)
{
    setObjectName(QStringLiteral("shellNavigationBar"));
    ZStyleVariant::set(this, ZStyleVariant::navigationBar);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 6, 4, 6);
    layout->setSpacing(0);
    for (int i = 0; i < _tabs.size(); ++i) {
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("navigationDestination%1").arg(i));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        ZStyleVariant::set(button, ZStyleVariant::navigationBarItem);
        connect(button, &QToolButton::clicked, this, [this, i] {
            // Qt has already toggled the clicked button at this point. Refreshing with the
            // unchanged index undoes that, so the highlight stays on the current section until the
            // owner moves it.
            setSelectedIndex(_selectedIndex);
            if (_onSelect)
                _onSelect(i);
        });
        _destinations.append(button);
        layout->addWidget(button);
    }
    // The icons carry their colours as painted pixels, so a change of look reaches them only by
    // painting them again.
    ZLook::bind(this, [this] { refresh(); });
}

void ShellNavigationBar::setTabs(const QList<ShellTab> &tabs)
{
    // The buttons are made once, in the constructor; a list of another length changes titles and
    // icons only as far as both lists reach.
    _tabs = tabs;
    refresh();
}

void ShellNavigationBar::setSelectedIndex(int index)
{
    _selectedIndex = index;
    refresh();
}

void ShellNavigationBar::setLayoutFor(bool showLabels, bool compact)
{
    // Skips the repainting of every icon when neither flag changes, as in most steps of a window
    // resize.
    if (showLabels == _showLabels && compact == _compact)
        return;
    _showLabels = showLabels;
    _compact = compact;
    for (QToolButton *button : std::as_const(_destinations))
        ZStyleVariant::setProperty(button, "compact", compact ? "true" : "false");
    refresh();
}

void ShellNavigationBar::refresh()
{
    // Compact gives 56 - 8 = 48 by 30 - 2 = 28 px. These sizes must match those in _buildTabIcon,
    // or the button would show the picture at a size other than the one it was painted for.
    const int indicatorW = _compact ? indicatorWidth - 8 : indicatorWidth;
    const int indicatorH = _compact ? indicatorHeight - 2 : indicatorHeight;
    for (int i = 0; i < _destinations.size() && i < _tabs.size(); ++i) {
        QToolButton *button = _destinations[i];
        const bool selected = i == _selectedIndex;
        button->setChecked(selected);
        button->setText(_tabs[i].title);
        // The tooltip stands in for the title only while labels are hidden; the accessible name is
        // set in both cases.
        button->setToolTip(_showLabels ? QString() : _tabs[i].title);
        button->setAccessibleName(_tabs[i].title);
        button->setIconSize(QSize(indicatorW, indicatorH));
        button->setIcon(_buildTabIcon(_tabs[i], selected));
        button->setToolButtonStyle(_showLabels ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    }
}

QIcon ShellNavigationBar::_buildTabIcon(const ShellTab &tab, bool selected) const
{
    const int glyphSize = _compact ? 22 : 24;
    const int w = _compact ? indicatorWidth - 8 : indicatorWidth;
    const int h = _compact ? indicatorHeight - 2 : indicatorHeight;
    const qreal ratio = devicePixelRatioF();
    // The pixmap is sized in device pixels but painted in logical ones: at ratio 2, 56 by 30
    // becomes 112 by 60 pixels, and the coordinates below stay the same.
    QPixmap canvas(QSize(w, h) * ratio);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ZColors::primarySoft(this));
        // A radius of half the height makes the ends full semicircles: 15 px for a height of 30.
        painter.drawRoundedRect(QRectF(0, 0, w, h), h / 2.0, h / 2.0);
    }
    const QColor color = selected ? ZColors::primary(this) : ZColors::textSecondary(this);
    const QPixmap glyph = ZIcons::pixmap(tab.icon, color, glyphSize, ratio);
    // Centres the glyph: (56 - 24) / 2 = 16 px from the left and (30 - 24) / 2 = 3 px from the
    // top, or 13 and 3 when compact.
    painter.drawPixmap(QPointF((w - glyphSize) / 2.0, (h - glyphSize) / 2.0), glyph);
    // Painting must end before the pixmap is copied into the icon.
    painter.end();
    QIcon icon;
    // The same picture in every mode: the selection colours are part of it.
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected})
        for (QIcon::State state : {QIcon::Off, QIcon::On})
            icon.addPixmap(canvas, mode, state);
    return icon;
}

#include "moc_shell_navigation_bar.cpp"
