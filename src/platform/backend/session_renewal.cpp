/*
 * Sends a request through the caller's function and, when a 401 comes back for a session token,
 * renews the session and sends it a second time at most.
 */
#include "platform/backend/session_renewal.h"

QCoro::Task<ZHttpResponse> ZSessionRenewal::send(std::shared_ptr<ZBackendContext> context, QString what,
                                                 QByteArray sessionToken, Send send)
{
    QCoro::Task<ZHttpResponse> first = send(sessionToken);
    ZHttpResponse response = co_await std::move(first);
    if (response.statusCode() != 401 || sessionToken.isEmpty() || !context->renewSession)
        co_return response;
    context->log(ZBackendLogLevel::debug,
                 QStringLiteral("Backend request %1 was refused (HTTP 401); renewing the session").arg(what));
    QCoro::Task<bool> renewing = context->renewSession(sessionToken);
    // The 401 already in hand is the answer when no new token results.
    if (!co_await std::move(renewing) || context->accessToken.isEmpty())
        co_return response;
    // Reads the token from the context again, because `sessionToken` is the one just refused.
    QCoro::Task<ZHttpResponse> repeat = send(context->accessToken);
    response = co_await std::move(repeat);
    co_return response;
}
