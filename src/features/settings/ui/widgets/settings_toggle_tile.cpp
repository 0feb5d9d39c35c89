/*
 * Shows a stored boolean as a switch without letting the switch decide it. A toggle travels to the
 * owner through the change action, and the new state comes back through setValue; _value holds
 * what the owner last set. With _value false, a click reports true while the switch returns to
 * false, and it shows true only after setValue(true).
 */
#include "features/settings/ui/widgets/settings_toggle_tile.h"

#include "ui/design/style_variant.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

SettingsToggleTile::SettingsToggleTile(const QString &switchKey, QWidget *parent)
    : QFrame(parent), _title(new QLabel), _subtitle(new QLabel), _switch(new QCheckBox)
{
    setObjectName(QStringLiteral("settingsToggleTile"));
    setAttribute(Qt::WA_StyledBackground);
    ZStyleVariant::set(this, ZStyleVariant::tile);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    _title->setTextFormat(Qt::PlainText);
    _title->setWordWrap(true);
    ZStyleVariant::setProperty(_title, ZStyleVariant::textStyleProperty, "titleSmall");
    _subtitle->setTextFormat(Qt::PlainText);
    _subtitle->setWordWrap(true);
    ZStyleVariant::setProperty(_subtitle, ZStyleVariant::textStyleProperty, "bodySmall");
    ZStyleVariant::setProperty(_subtitle, ZStyleVariant::toneProperty, "secondary");
    texts->addWidget(_title);
    texts->addWidget(_subtitle);
    row->addLayout(texts, 1);
    _switch->setObjectName(switchKey.isEmpty() ? QStringLiteral("settingsToggleSwitch") : switchKey);
    ZStyleVariant::set(_switch, ZStyleVariant::switchToggle);
    _switch->setCursor(Qt::PointingHandCursor);
    // Matches the initially empty action; setChange enables the switch.
    _switch->setEnabled(false);
    row->addWidget(_switch, 0, Qt::AlignVCenter);
    // This also runs when code calls setChecked on the switch from toggle(), so owners publish a
    // state with setValue instead. Without the blocker, putting the old value back would emit
    // toggled again and call the action with the wrong value.
    connect(_switch, &QCheckBox::toggled, this, [this](bool checked) {
        {
            // The switch shows the stored value until the owner publishes a new one.
            const QSignalBlocker blocker(_switch);
            _switch->setChecked(_value);
        }
        // The action may lead the owner to set another one (a pending change disables the switch): the copy keeps
        // the running action alive until it returns.
        const Change change = _change;
        if (change)
            change(checked);
    });
}

void SettingsToggleTile::setTexts(const QString &title, const QString &subtitle)
{
    _title->setText(title);
    _subtitle->setText(subtitle);
    _switch->setAccessibleName(title);
}

void SettingsToggleTile::setValue(bool value)
{
    _value = value;
    // Publishing a value must not look like a user's toggle and call the action.
    const QSignalBlocker blocker(_switch);
    _switch->setChecked(value);
}

void SettingsToggleTile::setChange(Change change)
{
    _change = std::move(change);
    // Tests the member, since the parameter has been moved from.
    _switch->setEnabled(static_cast<bool>(_change));
}

#include "moc_settings_toggle_tile.cpp"
