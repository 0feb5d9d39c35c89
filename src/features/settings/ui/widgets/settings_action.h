#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

class QWidget;
class ZProviderContainer;

// Waits for one call of a settings page (already started as `work`; `keepAlive` holds what the call runs on, such
// as its state holder, until it ends). True when the call succeeded and `context` is still shown. When it failed and
// `context` is still shown, the error notice shows the failure's message, or `fallback` when it has none of its
// own; a page that is gone shows nothing. Never fails itself.
QCoro::Task<bool> runSettingsAction(QWidget *context, ZProviderContainer &container,
                                    std::shared_ptr<const void> keepAlive, QCoro::Task<void> work, QString fallback);
