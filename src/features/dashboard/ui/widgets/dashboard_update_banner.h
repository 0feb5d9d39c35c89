#pragma once

#include <QWidget>

class QLabel;
class ZProviderContainer;

// The update offer under the dashboard's header, for platforms without a desktop updater. Watching the offer
// starts the version lookup. While it loads, when it failed and whenever the offer is not for the dashboard
// (always on "windows") the banner is an empty element of no size.
class DashboardUpdateBanner final : public QWidget {
    Q_OBJECT
public:
    explicit DashboardUpdateBanner(ZProviderContainer &container, QWidget *parent = nullptr);

private:
    QLabel *_label = nullptr;
};
