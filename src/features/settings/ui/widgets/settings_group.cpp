/*
 * Stacks an optional title over a growing column of widgets in a styled frame. The title label and
 * the child column exist from construction, so setTitle and addChild can be called in either order
 * and any number of times.
 */
#include "features/settings/ui/widgets/settings_group.h"

#include "ui/design/style_variant.h"

#include <QLabel>
#include <QVBoxLayout>

SettingsGroup::SettingsGroup(QWidget *parent) : QFrame(parent), _title(new QLabel), _children(new QVBoxLayout)
{
    setObjectName(QStringLiteral("settingsGroup"));
    setAttribute(Qt::WA_StyledBackground);
    ZStyleVariant::set(this, ZStyleVariant::panel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 14, 12, 12);
    layout->setSpacing(8);
    _title->setObjectName(QStringLiteral("settingsGroupTitle"));
    _title->setTextFormat(Qt::PlainText);
    _title->setContentsMargins(8, 0, 8, 0);
    ZStyleVariant::setProperty(_title, ZStyleVariant::textStyleProperty, "titleSmall");
    ZStyleVariant::setProperty(_title, ZStyleVariant::toneProperty, "primary");
    // A hidden label takes neither height nor the 8 pixels of spacing, so an untitled group starts
    // its children right at the top margin of 14.
    _title->hide();
    layout->addWidget(_title);
    _children->setContentsMargins(0, 0, 0, 0);
    _children->setSpacing(2);
    layout->addLayout(_children);
}

void SettingsGroup::setTitle(const QString &title)
{
    _title->setText(title);
    _title->setVisible(!title.isEmpty());
}

// The column is nested in the frame's own layout, so adding a widget also makes this group its
// parent and owner.
void SettingsGroup::addChild(QWidget *child) { _children->addWidget(child); }

#include "moc_settings_group.cpp"
