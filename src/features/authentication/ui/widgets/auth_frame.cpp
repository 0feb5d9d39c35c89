/*
 * Lays the hero panel and the form panel side by side in a vertically scrolling, width-limited
 * row, and switches between both panels and the form alone. Texts, back arrow and content pass
 * straight to the two panels, which hold them; the frame itself remembers only the mode, in _wide.
 * Construction, resize, show, parent change and the width watcher all lead to updateLayoutMode,
 * which may run repeatedly and signals only a change of mode.
 */
#include "features/authentication/ui/widgets/auth_frame.h"

#include "features/authentication/ui/widgets/auth_form_panel.h"
#include "features/authentication/ui/widgets/auth_hero_panel.h"
#include "platform/layout/width_watcher.h"
#include "ui/design/colors.h"
#include "ui/widgets/content_constraint.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

AuthFrame::AuthFrame(QWidget *parent)
    : QWidget(parent), _scrollArea(new QScrollArea(this)), _row(new QWidget), _rowLayout(new QHBoxLayout(_row)),
      _heroPanel(new AuthHeroPanel(_row)), _formPanel(new AuthFormPanel(_row))
{
    setObjectName(QStringLiteral("authFrame"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_scrollArea);

    _scrollArea->setObjectName(QStringLiteral("authFrameScrollArea"));
    _scrollArea->setFrameShape(QFrame::NoFrame);
    // With the horizontal bar off, the scrolled widget has to follow the viewport's width.
    _scrollArea->setWidgetResizable(true);
    _scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the page background drawn in paintEvent show through; the scrolled widget is set the
    // same way below.
    _scrollArea->viewport()->setAutoFillBackground(false);

    // The panels keep the height of their contents; the space below them stays empty on a tall window.
    _row->setObjectName(QStringLiteral("authFrameRow"));
    _row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Room below the panels for the form panel's drop shadow, which the row would otherwise cut off square.
    _rowLayout->setContentsMargins(0, 0, 0, kShadowReach);
    _rowLayout->setSpacing(kPanelGap);
    // The hero panel takes the width that the form panel leaves: in a full 1240-pixel row that is
    // 1240 - 460 - 24 = 756.
    _rowLayout->addWidget(_heroPanel, 1);
    _rowLayout->addWidget(_formPanel, 0);

    auto *scrolled = new QWidget;
    scrolled->setObjectName(QStringLiteral("authFrameScrollContent"));
    scrolled->setAutoFillBackground(false);
    auto *scrolledLayout = new QVBoxLayout(scrolled);
    // The row already leaves 34 pixels for the shadow, more than the 32 of the vertical space, so
    // max(0, 32 - 34) adds nothing below it.
    scrolledLayout->setContentsMargins(0, kVerticalSpace, 0, std::max(0, kVerticalSpace - kShadowReach));
    scrolledLayout->setSpacing(0);
    // The scrolled content joins the scroll area before the panels join it: each time a tree of widgets gets a new
    // parent, every widget in it with a style sheet of its own is polished again.
    _scrollArea->setWidget(scrolled);
    scrolledLayout->addWidget(
        new ZContentConstraint(_row, kMaxContentWidth, Qt::AlignTop | Qt::AlignHCenter, scrolled));
    scrolledLayout->addStretch(1);

    new ZWidthWatcher(this, [this] { updateLayoutMode(); });
    updateLayoutMode();
}

void AuthFrame::setTitle(const QString &title) { _formPanel->setTitle(title); }

QString AuthFrame::title() const { return _formPanel->title(); }

void AuthFrame::setSubtitle(const QString &subtitle) { _formPanel->setSubtitle(subtitle); }

QString AuthFrame::subtitle() const { return _formPanel->subtitle(); }

void AuthFrame::setBadge(const std::optional<QString> &badge) { _formPanel->setBadge(badge); }

std::optional<QString> AuthFrame::badge() const { return _formPanel->badge(); }

void AuthFrame::setShowBackButton(bool show) { _formPanel->setShowBackButton(show); }

bool AuthFrame::showsBackButton() const { return _formPanel->showsBackButton(); }

void AuthFrame::setOnBack(std::function<void()> onBack) { _formPanel->setOnBack(std::move(onBack)); }

void AuthFrame::setHeroTitle(const std::optional<QString> &heroTitle) { _heroPanel->setTitle(heroTitle); }

void AuthFrame::setHeroDescription(const std::optional<QString> &heroDescription)
{
    _heroPanel->setDescription(heroDescription);
}

void AuthFrame::setContent(QWidget *content) { _formPanel->setContent(content); }

QWidget *AuthFrame::content() const { return _formPanel->content(); }

bool AuthFrame::event(QEvent *event)
{
    switch (event->type()) {
    // The mode depends on the window, and a new parent can mean another window without any resize
    // of the frame.
    case QEvent::ParentChange:
    case QEvent::Show:
        updateLayoutMode();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void AuthFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ZColors::pageBackground(this));
}

void AuthFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateLayoutMode();
}

void AuthFrame::updateLayoutMode()
{
    const bool wide = ZWidthWatcher::isWide(this);
    if (wide) {
        // A fixed width sets minimum and maximum alike, so the other branch has to release both.
        _formPanel->setFixedWidth(kFormPanelWidth);
    } else {
        _formPanel->setMinimumWidth(0);
        _formPanel->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    _heroPanel->setVisible(wide);
    // Stands after the widths and the visibility: _wide starts false, so a first narrow pass
    // returns here, yet must already have hidden the hero panel.
    if (wide == _wide)
        return;
    // Stored before the signal, so a slot that asks isWide() gets the new mode.
    _wide = wide;
    Q_EMIT wideChanged(wide);
}

#include "moc_auth_frame.cpp"
