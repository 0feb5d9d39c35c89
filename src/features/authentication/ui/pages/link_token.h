#pragma once

#include <QString>

class ZRouterEngine;

// The "token" query value of the router's current location, as it came; empty when there is none.
QString zLinkTokenFromLocation(const ZRouterEngine &router);
// The language tag the account links send to the backend: that of the interface, e.g. "en-US".
QString zAccountLinkLanguageTag();
