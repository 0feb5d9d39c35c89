/*
 * Loads the module's library on the first request and keeps the outcome, good or bad, for the rest
 * of the process. The library must load, have both entry points and report the expected version
 * before its interface is asked for.
 */
#include "platform/modules/transport_module.h"

#include "platform/errors/z_exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace {

// The reason in failure is used only when api is null.
struct Loaded {
    const ZNetworkApi *api = nullptr;
    QString failure;
};

Loaded load()
{
    const QString file = ZTransportModule::path();
    // Kept loaded: replies and listeners made by the module live until the process ends.
    QLibrary library(file);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load())
        return {nullptr, QStringLiteral("The transport module could not be loaded: %1").arg(library.errorString())};
    using Version = int (*)();
    using Api = const ZNetworkApi *(*)();
    const auto version = reinterpret_cast<Version>(library.resolve(kNetworkApiVersionSymbol));
    const auto api = reinterpret_cast<Api>(library.resolve(kNetworkApiSymbol));
    if (!version || !api)
        return {nullptr, QStringLiteral("The transport module %1 has no entry point").arg(file)};
    // The version is compared before api() is called, because an interface built differently could
    // not be called through this program's declarations.
    if (const int found = version(); found != kNetworkApiVersion)
        return {nullptr, QStringLiteral("The transport module %1 speaks version %2 of its interface, this program %3")
                             .arg(file)
                             .arg(found)
                             .arg(kNetworkApiVersion)};
    return {api(), {}};
}

} // namespace

const ZNetworkApi &ZTransportModule::api()
{
    // A static local is initialised once, even with several threads calling, so a failed load is
    // not tried again.
    static const Loaded loaded = load();
    if (!loaded.api)
        throw ZStateError(loaded.failure);
    return *loaded.api;
}

QString ZTransportModule::path()
{
    // applicationDirPath() needs the application object, so the first api() call does too.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                           + QStringLiteral(QUENLAR_MODULE_DIR "/" QUENLAR_TRANSPORT_MODULE_FILE));
}
