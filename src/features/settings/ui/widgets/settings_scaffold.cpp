/*
 * Lays out a settings page with two alternative headers, an app bar above the scroll area and a
 * header row inside it, and shows at most one of them. Both are built once in the constructor;
 * _applyLayout then switches their visibility and the top space from the current width.
 * Construction, the width watcher, resizing and showing all lead to that one method, which can be
 * repeated without harm. The title is kept in _title and copied to both headers, and both back
 * buttons end in goBack.
 */
#include "features/settings/ui/widgets/settings_scaffold.h"

#include "platform/async/owner_guard.h"
#include "platform/layout/width_watcher.h"
#include "platform/router/router_engine.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/branded_app_bar.h"
#include "ui/widgets/content_constraint.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/navigation_actions.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kWideTopSpace = 28;
constexpr int kNarrowTopSpace = 16;
constexpr int kBottomSpace = 24;
constexpr int kHeaderGap = 20;

} // namespace

SettingsScaffold::SettingsScaffold(ZRouterEngine &router, bool showBackButton, QWidget *parent)
    : QWidget(parent), _router(&router), _showBackButton(showBackButton), _outer(new QVBoxLayout(this)),
      _desktopHeader(new QWidget), _desktopBack(new QToolButton), _desktopTitle(new QLabel), _headerGap(new QWidget),
      _scroll(new QScrollArea(this)), _scrolled(new QWidget)
{
    setObjectName(QStringLiteral("settingsScaffold"));
    _outer->setContentsMargins(0, 0, 0, 0);
    _outer->setSpacing(0);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("settingsContent"));
    _column = new QVBoxLayout(content);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);

    _desktopHeader->setObjectName(QStringLiteral("settingsDesktopHeader"));
    auto *headerRow = new QHBoxLayout(_desktopHeader);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(8);
    _desktopBack->setObjectName(QStringLiteral("settingsDesktopBackButton"));
    ZStyleVariant::set(_desktopBack, ZStyleVariant::icon);
    _desktopBack->setIconSize(QSize(24, 24));
    // The icon's colour and the translated tooltip are fixed when set, so both are looked up anew
    // each time this function runs.
    ZLook::bind(_desktopBack, [back = _desktopBack] {
        back->setIcon(ZIcons::icon(QStringLiteral("arrow_back"), ZColors::textPrimary(back)));
        back->setToolTip(::tr(ZGeneralStrings::back));
    });
    connect(_desktopBack, &QToolButton::clicked, this, &SettingsScaffold::goBack);
    headerRow->addWidget(_desktopBack);
    _desktopTitle->setObjectName(QStringLiteral("settingsDesktopTitle"));
    _desktopTitle->setTextFormat(Qt::PlainText);
    _desktopTitle->setWordWrap(true);
    ZStyleVariant::setProperty(_desktopTitle, ZStyleVariant::textStyleProperty, "headlineSmall");
    headerRow->addWidget(_desktopTitle, 1);
    _column->addWidget(_desktopHeader);
    // The gap is a widget and not layout spacing so that it can be hidden together with the
    // header.
    _headerGap->setFixedHeight(kHeaderGap);
    _column->addWidget(_headerGap);

    auto *scrolledColumn = new QVBoxLayout(_scrolled);
    scrolledColumn->setContentsMargins(0, kNarrowTopSpace, 0, kBottomSpace);
    scrolledColumn->setSpacing(0);
    scrolledColumn->addWidget(
        new ZContentConstraint(content, ZContentConstraint::kSettingsWidth, Qt::AlignTop | Qt::AlignLeading));
    // Takes up the spare height of a short page, which keeps the content at the top.
    scrolledColumn->addStretch(1);
    _scroll->setObjectName(QStringLiteral("settingsScroll"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setWidget(_scrolled);
    _outer->addWidget(_scroll, 1);
    // Must come before _applyLayout, which uses _appBar without a null check.
    _buildAppBar();
    new ZWidthWatcher(this, [this] { _applyLayout(); });
    _applyLayout();
}

void SettingsScaffold::setTitle(const QString &title)
{
    if (title == _title)
        return;
    _title = title;
    _desktopTitle->setText(title);
    // The app bar is built while _title is still empty, so its label is found by object name and
    // updated here; if no such label exists, only the desktop title changes.
    if (auto *label = _appBar->findChild<ZElidedLabel *>(QStringLiteral("appBarTitle")))
        label->setFullText(title);
}

// The old body is deleted later, not at once, because the call may come from one of its own signal
// handlers. Pass a different widget each time: the one already held would be scheduled for
// deletion.
void SettingsScaffold::setBody(QWidget *body)
{
    if (_body)
        _body->deleteLater();
    _body = body;
    _column->addWidget(body);
}

void SettingsScaffold::goBack()
{
    // The router may be gone before the page; going back then does nothing.
    if (_router)
        popOrGo(*_router, QStringLiteral("/settings"));
}

void SettingsScaffold::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _applyLayout();
}

void SettingsScaffold::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The page may have had no final window when it was constructed, so the width is judged again
    // once it is shown.
    _applyLayout();
}

void SettingsScaffold::_applyLayout()
{
    const bool wide = ZWidthWatcher::isWide(this);
    // The first run counts as a change even when narrow, but it happens in the constructor, before
    // anyone can connect to wideChanged. Owners therefore read isWide() for the initial state. The
    // fields are stored before the signal, so a slot already sees the new value.
    const bool changed = wide != _wide || !_laidOut;
    _wide = wide;
    _laidOut = true;
    _appBar->setVisible(!wide);
    _desktopHeader->setVisible(wide && _showBackButton);
    _headerGap->setVisible(wide && _showBackButton);
    _scrolled->layout()->setContentsMargins(0, wide ? kWideTopSpace : kNarrowTopSpace, 0, kBottomSpace);
    if (changed)
        Q_EMIT wideChanged(wide);
}

void SettingsScaffold::_buildAppBar()
{
    ZBrandedAppBarOptions options;
    options.showBackButton = _showBackButton;
    options.showRestaurantSwitcher = false;
    // The app bar keeps these callbacks, so each one checks that the page still exists before
    // touching it.
    options.onBack = [this, alive = ZOwnerGuard(this)] {
        if (alive)
            goBack();
    };
    _appBar = buildBrandedAppBar([this, alive = ZOwnerGuard(this)] { return alive ? _title : QString(); },
                                 std::move(options));
    _appBar->setParent(this);
    // The scroll area is already in the layout; index 0 puts the bar above it.
    _outer->insertWidget(0, _appBar);
}

#include "moc_settings_scaffold.cpp"
