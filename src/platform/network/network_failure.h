#pragma once

#include "platform/network/network_api.h"

#include <QNetworkReply>

// The transport failure of a finished reply. Qt reports some HTTP statuses as reply errors as well; with a status
// line present (`hasStatus`) they are plain responses.
ZNetworkFailure networkFailureOf(QNetworkReply::NetworkError error, bool hasStatus);
