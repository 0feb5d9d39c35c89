/*
 * A side bar entry built as a checkable button with its own icon and title labels laid out inside
 * it. The button's checked state is the only record of the selection, and refresh() derives the
 * colours and text styles from it and from the stored tab. Changes of tab, checked state or look
 * all end in refresh().
 */
#include "features/app/ui/widgets/sidebar_destination.h"

#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int destinationIconSize = 20;
}

SidebarDestination::SidebarDestination(ShellTab tab, bool selected, QWidget *parent)
    : QPushButton(parent), _tab(std::move(tab)), _icon(new QLabel(this)), _title(new ZElidedLabel({}, this))
{
    setCheckable(true);
    setChecked(selected);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    ZStyleVariant::set(this, ZStyleVariant::sidebarItem);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(12);
    _icon->setFixedSize(destinationIconSize, destinationIconSize);
    _icon->setObjectName(QStringLiteral("sidebarDestinationIcon"));
    _title->setObjectName(QStringLiteral("sidebarDestinationTitle"));
    // The labels cover much of the button; letting mouse events through them makes hover and
    // clicks reach the button itself.
    for (QWidget *part : {static_cast<QWidget *>(_icon), static_cast<QWidget *>(_title)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(_icon);
    layout->addWidget(_title, 1);
    // The icon's 20 px plus the 12 px margins above and below give 44 px.
    setMinimumHeight(destinationIconSize + 24);
    connect(this, &QPushButton::toggled, this, [this] { refresh(); });
    ZLook::bind(this, [this] { refresh(); });
}

void SidebarDestination::setTab(ShellTab tab)
{
    _tab = std::move(tab);
    refresh();
}

void SidebarDestination::setSelected(bool selected)
{
    setChecked(selected);
    // setChecked emits toggled only when the state changes, so this call covers the case where it
    // does not.
    refresh();
}

QString SidebarDestination::title() const { return _tab.title; }

void SidebarDestination::refresh()
{
    const bool selected = isChecked();
    const QColor iconColor = selected ? ZColors::primary(this) : ZColors::textSecondary(this);
    _icon->setPixmap(ZIcons::pixmap(_tab.icon, iconColor, destinationIconSize));
    _title->setFullText(_tab.title);
    ZStyleVariant::setProperty(_title, ZStyleVariant::textStyleProperty, "labelLarge");
    ZStyleVariant::setProperty(_title, ZStyleVariant::toneProperty, selected ? "primary" : "");
    ZStyleVariant::setProperty(_title, ZStyleVariant::emphasisProperty, selected ? "bold" : "");
    // The button's own text is never set, as the title sits in a child label, so assistive tools
    // get the name from here.
    setAccessibleName(_tab.title);
}

#include "moc_sidebar_destination.cpp"
