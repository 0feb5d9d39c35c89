#pragma once

#include "platform/network/network_api.h"

#include <QString>

// The transport module (quenlar_transport), loaded with the first call for it and kept until the process ends. It lies
// in the folder kept for the program's modules (the libraries' folder's quenlar/, relative to the program's own
// folder, the same in the build tree as where the program is installed). Call it once the application object
// exists.
class ZTransportModule {
public:
    // The module's interface. Throws ZStateError, with the reason, when the module cannot be loaded or was built
    // with another version of the interface; every later call throws the same.
    static const ZNetworkApi &api();

    // The file the module is loaded from.
    static QString path();
};
