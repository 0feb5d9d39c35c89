/*
 * Builds the frame with both navigation bars and keeps them in step with route, language and
 * width. A tab click only asks the router to go to a location; the selection changes when the
 * router reports its new stack and followLocation reads the location back. Both bars exist all the
 * time and applyWidth merely shows one of them, so tab titles and selection are set on both. The
 * tab index is the link between locations, titles and bars.
 */
#include "features/app/ui/pages/shell_page.h"

#include "features/app/ui/widgets/desktop_sidebar.h"
#include "features/app/ui/widgets/shell_navigation_bar.h"
#include "features/dashboard/ui/locale/dashboard_strings.h"
#include "features/feedback/ui/locale/feedback_strings.h"
#include "features/insights/ui/locale/insights_strings.h"
#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "features/settings/ui/locale/settings_strings.h"
#include "platform/layout/width_watcher.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/locale/locale_state.h"
#include "utils/quenlar_logger.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The position is the tab index, so the order must match buildTabs(), and "/" must stay first
// because indexForPath treats it as the fallback.
const char *const tabLocations[ShellPage::tabCount] = {"/", "/feedback", "/qr-codes", "/insights", "/settings"};

} // namespace

ShellPage::ShellPage(ZProviderContainer &container, ZRouterEngine &router, QWidget *child, QWidget *parent)
    : QWidget(parent), _router(&router), _container(container)
{
    setObjectName(QStringLiteral("shellPage"));
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    _container.read(loggerProvider)->d(QStringLiteral("ShellPage.build"));

    const QList<ShellTab> tabs = buildTabs();
    _selectedIndex = indexForPath(router.currentState().matchedLocation);
    const auto select = [this](int index) { _navigate(index); };
    _sidebar = new DesktopSidebar(container, tabs, _selectedIndex, select, this);
    _navigationBar = new ShellNavigationBar(tabs, _selectedIndex, select, this);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(_sidebar);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Makes the frame the child's owner in Qt's sense: it is deleted with the frame.
    child->setParent(this);
    column->addWidget(child, 1);
    column->addWidget(_navigationBar);
    row->addLayout(column, 1);

    connect(&router, &ZRouterEngine::stackChanged, this, &ShellPage::followLocation);
    // The titles are plain text once built, so a change of language needs a new list for both
    // bars.
    ZLocaleState::bindTexts(this, [this] {
        const QList<ShellTab> translated = buildTabs();
        _sidebar->setTabs(translated);
        _navigationBar->setTabs(translated);
    });
    // The shell fills the window: its own width is the window's.
    new ZWidthWatcher(
        this, [this] { applyWidth(width()); }, ZWidthWatcher::Measure::widget);
    // Sets the layout for the current width right away, so that one of the two bars is hidden from
    // the start.
    applyWidth(width());
}

int ShellPage::indexForPath(const QString &location)
{
    // Starts at 1, since every location begins with "/" and tab 0 would match them all.
    // "/qr-codes/7" gives 2, while "/profile" matches none and gives 0.
    for (int index = 1; index < tabCount; ++index) {
        if (location.startsWith(QLatin1String(tabLocations[index])))
            return index;
    }
    return 0;
}

QString ShellPage::locationForIndex(int index)
{
    if (index < 0 || index >= tabCount)
        return {};
    return QString::fromLatin1(tabLocations[index]);
}

QList<ShellTab> ShellPage::buildTabs()
{
    return {
        {QStringLiteral("dashboard"), ::tr(ZDashboardStrings::dashboardTitle)},
        {QStringLiteral("feedback"), ::tr(ZFeedbackStrings::feedbackTitle)},
        {QStringLiteral("qr_code_2"), ::tr(ZQrCodesStrings::qrCodesTitle)},
        {QStringLiteral("auto_awesome"), ::tr(ZInsightsStrings::aiInsightsTitle)},
        {QStringLiteral("settings"), ::tr(ZSettingsStrings::settingsTitle)},
    };
}

void ShellPage::_navigate(int index)
{
    _container.read(loggerProvider)->d(QStringLiteral("ShellPage._navigate: index=") + QString::number(index));
    const QString location = locationForIndex(index);
    // _router is a QPointer and turns null when the engine is destroyed, so a late click does
    // nothing.
    if (location.isEmpty() || !_router)
        return;
    _router->go(location);
}

void ShellPage::followLocation()
{
    // While the top route lies outside the shell, the bars keep their last selection, because such
    // a location would otherwise select tab 0.
    if (!_router || _router->stack().empty() || !_router->stack().back().shell)
        return;
    _selectedIndex = std::clamp(indexForPath(_router->currentState().matchedLocation), 0, tabCount - 1);
    _sidebar->setSelectedIndex(_selectedIndex);
    _navigationBar->setSelectedIndex(_selectedIndex);
}

void ShellPage::applyWidth(int width)
{
    _wide = ZWidthWatcher::isWideWidth(width);
    _sidebar->setVisible(_wide);
    _navigationBar->setVisible(!_wide);
    // The two limits split the narrow range in three: 350 passes false and true, 500 passes false
    // twice, and 700 passes true and false.
    _navigationBar->setLayoutFor(width >= labelsMinWidth, width < regularMinWidth);
}

#include "moc_shell_page.cpp"
