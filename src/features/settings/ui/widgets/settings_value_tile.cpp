/*
 * Arranges an optional icon, texts, a value and a chevron on a tap surface, which supplies the
 * click behaviour. The labels themselves hold the title, subtitle and value, while the icon name
 * is kept apart because its pixmap has to be redrawn when colours are refreshed. Both the ZLook
 * binding and setLeadingIcon go through _refreshChevron.
 */
#include "features/settings/ui/widgets/settings_value_tile.h"

#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The label has no parent until the row layout adopts it. Being transparent to the mouse, it
// leaves presses and releases to the surface.
QLabel *partLabel(const char *name, const char *textStyle)
{
    auto *label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    ZStyleVariant::setProperty(label, ZStyleVariant::textStyleProperty, textStyle);
    return label;
}

} // namespace

SettingsValueTile::SettingsValueTile(QWidget *parent)
    : SettingsTapSurface(parent), _icon(partLabel("settingsValueTileIcon", "titleSmall")),
      _title(partLabel("settingsValueTileTitle", "titleSmall")),
      _subtitle(partLabel("settingsValueTileSubtitle", "bodySmall")),
      _value(partLabel("settingsValueTileValue", "titleSmall")),
      _chevron(partLabel("settingsValueTileChevron", "titleSmall"))
{
    setObjectName(QStringLiteral("settingsValueTile"));
    ZStyleVariant::set(this, ZStyleVariant::tile);
    _title->setWordWrap(true);
    _subtitle->setWordWrap(true);
    ZStyleVariant::setProperty(_subtitle, ZStyleVariant::toneProperty, "secondary");
    ZStyleVariant::setProperty(_value, ZStyleVariant::toneProperty, "primary");
    _subtitle->hide();
    // While hidden, the icon takes no room and the texts start at the left margin of 14; a
    // 22-pixel-wide icon moves them to 14 + 22 + 10 = 46.
    _icon->hide();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 10, 12);
    row->setSpacing(10);
    row->addWidget(_icon, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(_title);
    texts->addWidget(_subtitle);
    row->addLayout(texts, 1);
    row->addWidget(_value, 0, Qt::AlignVCenter);
    row->addWidget(_chevron, 0, Qt::AlignVCenter);
    ZLook::bind(this, [this] { _refreshChevron(); });
}

void SettingsValueTile::setTexts(const QString &title, const QString &subtitle)
{
    _title->setText(title);
    _subtitle->setText(subtitle);
    _subtitle->setVisible(!subtitle.isEmpty());
    setAccessibleName(title);
}

void SettingsValueTile::setValue(const QString &value) { _value->setText(value); }

void SettingsValueTile::setLeadingIcon(const QString &iconName)
{
    // The name must be stored before the refresh, which reads it. An empty name leaves the old
    // pixmap in place, but hidden.
    _iconName = iconName;
    _icon->setVisible(!iconName.isEmpty());
    _refreshChevron();
}

QString SettingsValueTile::value() const { return _value->text(); }

// Repaints the leading icon too, despite its name, and skips it when there is no icon name to look
// up.
void SettingsValueTile::_refreshChevron()
{
    _chevron->setPixmap(ZIcons::pixmap(QStringLiteral("chevron_right"), ZColors::textSecondary(this), 22));
    if (!_iconName.isEmpty())
        _icon->setPixmap(ZIcons::pixmap(_iconName, ZColors::primary(this), 22));
}

#include "moc_settings_value_tile.cpp"
