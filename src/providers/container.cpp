/*
 * Keeps one process-wide, non-owning pointer, so whoever sets the container must keep it alive.
 */
#include "providers/container.h"

#include "platform/errors/z_exception.h"

namespace {
ZProviderContainer *g_appContainer = nullptr;
}

ZProviderContainer *appContainer() { return g_appContainer; }

void setAppContainer(ZProviderContainer *container)
{
    // Setting the same container again is accepted; another one, or null, throws once one is set.
    if (g_appContainer && g_appContainer != container)
        throw ZStateError(QStringLiteral("The application container is already set."));
    g_appContainer = container;
}

void resetAppContainerForTesting() { g_appContainer = nullptr; }
