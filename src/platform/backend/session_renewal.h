#pragma once

#include "platform/backend/backend_context.h"
#include "platform/http/http_response.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

// Requests that carry the session's access token as bearer: the table interface and the edge functions, which
// their callers send themselves. A 401 to such a request means the token expired or was revoked, whatever the
// local clock says: the session is renewed once (ZBackendContext::renewSession; a renewal the service refuses ends
// the session) and the request is sent again with the new token. A second 401, or one to a request sent without
// the session's token, is the answer as it is.
class ZSessionRenewal {
public:
    // Sends the request with `accessToken` as bearer (an empty one: the request as the caller made it).
    using Send = std::function<QCoro::Task<ZHttpResponse>(QByteArray accessToken)>;

    // `what` names the request in the log lines ("POST /functions/v1/x").
    static QCoro::Task<ZHttpResponse> send(std::shared_ptr<ZBackendContext> context, QString what,
                                           QByteArray sessionToken, Send send);
};
