/*
 * Shows one line of text that offers a newer version, and hides itself whenever there is no such
 * offer. The constructor builds the label and then watches appUpdateAvailabilityProvider; from
 * then on text and visibility change only in that watch's callback.
 */
#include "features/dashboard/ui/widgets/dashboard_update_banner.h"

#include "features/app/domain/app_update_providers.h"
#include "features/settings/ui/locale/settings_strings.h"
#include "platform/state/watch.h"

#include <QLabel>
#include <QVBoxLayout>

using SettingsText = ZTranslatableMixin<ZSettingsStrings>;

DashboardUpdateBanner::DashboardUpdateBanner(ZProviderContainer &container, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboardUpdateBanner"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _label = new QLabel(this);
    _label->setObjectName(QStringLiteral("dashboardUpdateBannerText"));
    _label->setTextFormat(Qt::PlainText);
    layout->addWidget(_label);
    // Hidden before the watch is set up, so no empty label takes up space until an offer arrives.
    setVisible(false);
    zWatch(this, container, appUpdateAvailabilityProvider, [this](const ZAsyncValue<AppUpdateAvailability> &offer) {
        // Any state without data gives null here and hides the banner like an offer that is not
        // for the dashboard.
        const AppUpdateAvailability *value = offer.isData() ? offer.valueOrNull() : nullptr;
        if (!value || !value->showsDashboardBanner()) {
            setVisible(false);
            return;
        }
        _label->setText(
            SettingsText::trArgs(ZSettingsStrings::newVersionAvailable,
                                 {{QStringLiteral("version"), value->latest()->version()},
                                  {QStringLiteral("build"), QString::number(value->latest()->buildNumber())}}));
        setVisible(true);
    });
}

#include "moc_dashboard_update_banner.cpp"
