#pragma once

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/state/override.h"

class QWidget;
class QuenlarLogger;
class ZProviderContainer;
class ZSupabaseDataSource;
class ZSharedPrefsDataSource;

// What start-up may be told beyond the build settings (tests point it at a local backend or make a step fail).
struct ZStartupOptions {
    // Makes the backend data source; empty: a ZSupabaseDataSource with a 12-second request time-out and the
    // build settings.
    std::function<std::shared_ptr<ZSupabaseDataSource>()> makeDataSource;
    // Makes the preference store; empty: the user's store of this program.
    std::function<std::shared_ptr<ZSharedPrefsDataSource>()> makePrefs;
    // Further overrides of the container (the app-link source of this process, tests' replacements).
    std::vector<ZOverride> overrides;
    // How long the start-up failure path waits for its crash report to be sent.
    std::chrono::milliseconds crashFlushTimeout = std::chrono::seconds(2);
};

// Builds the provider container: the backend data source, the preference store, the design system and the
// connectivity monitor, each initialised before the next, then the container with their five overrides and the
// app-link navigator through the router.
QCoro::Task<std::unique_ptr<ZProviderContainer>> _createAppContainer(std::shared_ptr<QuenlarLogger> logger,
                                                                     const ZStartupOptions &options);

// Runs the application: creates the logger, builds the container and sets it as appContainer(), installs the two
// global error hooks and shows QuenlarApp; when any of that fails, logs "main: startup failed", sends the error
// to crash reporting (waiting at most `crashFlushTimeout`) and shows StartupErrorApp. Returns the window shown;
// it lives until the process ends.
QCoro::Task<QWidget *> _runApp(ZStartupOptions options = {});
