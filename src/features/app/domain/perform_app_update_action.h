#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;
class ZProviderContainer;

// The "Update" button's action: on "windows" (the only platform of this application) asks the desktop updater
// for an immediate check. `context` is the widget the button sits in.
QCoro::Task<void> performAppUpdateAction(QWidget *context, ZProviderContainer &container, QString platform);
