/*
 * Builds a push button whose face is made of child labels in a layout instead of the button's own
 * text and icon. Because of that, the size hints, the accessible name and the mouse handling are
 * each redirected: the layout gives the size, setTexts names the button, and the labels let
 * presses through. The icons are pixmaps with a fixed colour, painted by _refreshColors, which is
 * registered with ZLook.
 */
#include "features/settings/ui/widgets/settings_list_tile.h"

#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/widgets/clamped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kIconBox = 38;
constexpr int kIconSize = 21;

// Creates the label first and sets the parent afterwards, so a label type needs only a default
// constructor. Mouse transparency makes a press on the text or icon land on the button beneath.
template <typename Label = QLabel>
Label *tileLabel(const char *name, const char *textStyle, QWidget *parent)
{
    auto *label = new Label;
    label->setParent(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    ZStyleVariant::setProperty(label, ZStyleVariant::textStyleProperty, textStyle);
    return label;
}

} // namespace

SettingsListTile::SettingsListTile(const QString &iconName, QWidget *parent)
    : QPushButton(parent), _iconName(iconName), _icon(tileLabel("settingsTileIcon", "titleSmall", this)),
      _title(tileLabel("settingsTileTitle", "titleSmall", this)),
      _subtitle(tileLabel<ZClampedLabel>("settingsTileSubtitle", "bodySmall", this)),
      _chevron(tileLabel("settingsTileChevron", "titleSmall", this))
{
    setObjectName(QStringLiteral("settingsListTile"));
    setCursor(Qt::PointingHandCursor);
    // A push button normally has a fixed height; Minimum lets the row grow, but never shrink below
    // its hint. The 38-pixel icon box and two margins of 10 make that at least 58 pixels.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    ZStyleVariant::set(this, ZStyleVariant::listTile);
    _icon->setFixedSize(kIconBox, kIconBox);
    ZStyleVariant::set(_icon, ZStyleVariant::iconTile);
    _icon->setAlignment(Qt::AlignCenter);
    ZStyleVariant::setProperty(_subtitle, ZStyleVariant::toneProperty, "secondary");
    _subtitle->setMaximumLines(2);
    _subtitle->hide();

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(14);
    row->addWidget(_icon, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addWidget(_title);
    texts->addWidget(_subtitle);
    row->addLayout(texts, 1);
    row->addWidget(_chevron, 0, Qt::AlignVCenter);
    ZLook::bind(this, [this] { _refreshColors(); });
}

void SettingsListTile::setTexts(const QString &title, const QString &subtitle)
{
    _title->setText(title);
    // The button has no text of its own for assistive tools to read.
    setAccessibleName(title);
    _subtitle->setVisible(!subtitle.isEmpty());
    _subtitle->setFullText(subtitle);
    // The hint comes from the labels, so the surrounding layout must be told to ask for it again.
    updateGeometry();
}

QString SettingsListTile::title() const { return _title->text(); }

// Reads the full text, because the visible one may be cut.
QString SettingsListTile::subtitle() const { return _subtitle->fullText(); }

QSize SettingsListTile::sizeHint() const { return layout()->sizeHint(); }

QSize SettingsListTile::minimumSizeHint() const { return layout()->minimumSize(); }

void SettingsListTile::_refreshColors()
{
    _icon->setPixmap(ZIcons::pixmap(_iconName, ZColors::primary(this), kIconSize));
    _chevron->setPixmap(ZIcons::pixmap(QStringLiteral("chevron_right"), ZColors::textSecondary(this), 22));
}

#include "moc_settings_list_tile.cpp"
