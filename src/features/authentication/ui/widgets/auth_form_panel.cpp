/*
 * Stacks the panel's parts in one column and draws the rounded box behind them. The setters write
 * straight to the widgets, while _badge and _showBackButton keep what was asked for, so their
 * getters do not depend on whether the panel is on screen. The content has a slot layout of its
 * own, so replacing it leaves the rest of the column alone. applyTheme, bound through ZLook,
 * handles what a repaint alone does not renew: the shadow and the arrow's icon.
 */
#include "features/authentication/ui/widgets/auth_form_panel.h"

#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/widgets/app_logo.h"
#include "ui/widgets/soft_shadow.h"
#include "ui/widgets/tab_order.h"
#include "ui/widgets/wrapped_label.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

AuthFormPanel::AuthFormPanel(QWidget *parent)
    : QWidget(parent), _layout(new QVBoxLayout(this)), _backButton(new QToolButton(this)),
      _badgeLabel(new QLabel(this)), _titleLabel(new ZWrappedLabel(this)), _subtitleLabel(new ZWrappedLabel(this)),
      _contentSlot(new QVBoxLayout)
{
    setObjectName(QStringLiteral("authFormPanel"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    _layout->setContentsMargins(32, 28, 32, 32);
    _layout->setSpacing(0);

    _backButton->setObjectName(QStringLiteral("authBackButton"));
    ZStyleVariant::set(_backButton, ZStyleVariant::surfaceIcon);
    _backButton->setFixedSize(40, 40);
    _backButton->setIconSize(QSize(22, 22));
    _backButton->setCursor(Qt::PointingHandCursor);
    _backButton->setVisible(false);
    // The callback is looked up at the click, so it may be set or replaced after construction;
    // while it is empty a click does nothing.
    connect(_backButton, &QToolButton::clicked, this, [this] {
        if (_onBack)
            _onBack();
    });
    _layout->addWidget(_backButton, 0, Qt::AlignLeft);
    // Gaps are layout items of their own and stay when the widget beside them is hidden: without
    // arrow and badge, 12 + 16 = 28 pixels remain between the top margin and the logo.
    _layout->addSpacing(12);

    _badgeLabel->setObjectName(QStringLiteral("authBadge"));
    _badgeLabel->setTextFormat(Qt::PlainText);
    ZStyleVariant::set(_badgeLabel, ZStyleVariant::badge);
    _badgeLabel->setVisible(false);
    _layout->addWidget(_badgeLabel, 0, Qt::AlignLeft);
    _layout->addSpacing(16);

    _layout->addWidget(new ZAppLogo(96, 20, this), 0, Qt::AlignHCenter);
    _layout->addSpacing(20);

    _titleLabel->setObjectName(QStringLiteral("authTitle"));
    ZStyleVariant::setProperty(_titleLabel, ZStyleVariant::textStyleProperty, "headlineMedium");
    ZStyleVariant::setProperty(_titleLabel, ZStyleVariant::emphasisProperty, "bold");
    _subtitleLabel->setObjectName(QStringLiteral("authSubtitle"));
    ZStyleVariant::setProperty(_subtitleLabel, ZStyleVariant::textStyleProperty, "bodyLarge");
    ZStyleVariant::setProperty(_subtitleLabel, ZStyleVariant::toneProperty, "secondary");
    for (QLabel *label : {_titleLabel, _subtitleLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter);
    }
    _layout->addWidget(_titleLabel);
    _layout->addSpacing(8);
    _layout->addWidget(_subtitleLabel);
    _layout->addSpacing(28);

    _contentSlot->setContentsMargins(0, 0, 0, 0);
    _layout->addLayout(_contentSlot);
    _layout->addStretch(1);

    ZLook::bind(this, [this] { applyTheme(); });
}

void AuthFormPanel::setTitle(const QString &title) { _titleLabel->setText(title); }

QString AuthFormPanel::title() const { return _titleLabel->text(); }

void AuthFormPanel::setSubtitle(const QString &subtitle)
{
    _subtitleLabel->setText(subtitle);
    _subtitleLabel->setVisible(!subtitle.isEmpty());
}

QString AuthFormPanel::subtitle() const { return _subtitleLabel->text(); }

void AuthFormPanel::setBadge(const std::optional<QString> &badge)
{
    // A badge that is set but empty is still shown; only nullopt hides it, and the label's text
    // could not tell the two apart.
    _badge = badge;
    _badgeLabel->setText(badge.value_or(QString()));
    _badgeLabel->setVisible(badge.has_value());
}

void AuthFormPanel::setShowBackButton(bool show)
{
    _showBackButton = show;
    _backButton->setVisible(show);
}

void AuthFormPanel::setContent(QWidget *content)
{
    // Without this return, setting the same widget again would schedule the content in use for
    // deletion.
    if (_content == content)
        return;
    // Deletion waits for the event loop, so a handler inside the old content may replace it.
    if (_content)
        _content->deleteLater();
    _content = content;
    if (content)
        _contentSlot->addWidget(content);
    // The back button stands above the content: Tab reaches it first.
    zSetTabOrder({_backButton, content});
}

bool AuthFormPanel::hasShadow() const { return _shadow != nullptr; }

void AuthFormPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Half a pixel inward keeps the 1-pixel pen, centred on the path, inside the widget: at 460
    // wide the path runs from 0.5 to 459.5 and the stroke from 0 to 460.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    painter.fillPath(path, ZColors::panelSurface(this));
    painter.setPen(QPen(ZColors::border(this), 1));
    painter.drawPath(path);
}

void AuthFormPanel::applyTheme()
{
    const bool dark = ZColors::isDark(this);
    if (dark && _shadow) {
        // _shadow is a QPointer and turns null here, so a return to the light theme builds a new
        // one.
        delete _shadow;
    } else if (!dark && !_shadow) {
        // Offset 14 plus half the blur, 20, gives the 34 pixels of AuthFrame::kShadowReach; the
        // two must change together.
        _shadow = new ZSoftShadow(this, kCornerRadius, 40, QPointF(0, 14), QColor(15, 23, 42, 22));
    }
    _backButton->setIcon(ZIcons::icon(QStringLiteral("arrow_back"), ZColors::textPrimary(this)));
}

#include "moc_auth_form_panel.cpp"
