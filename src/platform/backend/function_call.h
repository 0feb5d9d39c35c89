#pragma once

#include "platform/http/http_response.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <functional>

class ZBackendClient;

// A call of an edge function: POST BASE/functions/v1/<name> with exactly three headers, Content-Type
// "application/json", apikey (the anonymous key) and Authorization "Bearer " with the bearer, and the JSON text of
// the body (its keys in their order). A call made for the signed-in user takes a fresh access token first
// (freshAccessToken) and, when the function refuses it with 401 all the same, renews the session once and calls
// again (ZSessionRenewal); a call made with the anonymous key is sent as it is. The answer is given whatever its
// status; transport failures propagate unchanged.
class ZFunctionCall {
public:
    enum class Bearer {
        session, // the signed-in user's access token
        anonymousKey
    };
    // Sends one POST through the caller's HTTP client (its bounds, time-out and cancellation).
    using Post = std::function<QCoro::Task<ZHttpResponse>(QUrl url, QString body, QMap<QString, QString> headers)>;

    // The current session's access token. When there is no session or the local clock calls it expired, the
    // session is refreshed first and the refreshed token is the answer (empty when the refresh gave none); a
    // failed refresh, or one without a session to refresh, fails as the authentication client's error.
    static QCoro::Task<QByteArray> freshAccessToken(ZBackendClient &client);

    // `client` must outlive the call (the process-wide backend client does). With Bearer::session and no token to
    // send, the call fails with `noToken()` (a ZException "Not authenticated" without one) and nothing is sent.
    static QCoro::Task<ZHttpResponse> post(ZBackendClient &client, QString name, nlohmann::ordered_json body,
                                           Bearer bearer, Post post, std::function<std::exception_ptr()> noToken = {});
    // The call with `accessToken` as bearer, one that freshAccessToken gave (empty: the anonymous key), for a caller
    // that tells a failure to take the token apart from one of the call.
    static QCoro::Task<ZHttpResponse> send(ZBackendClient &client, QString name, nlohmann::ordered_json body,
                                           QByteArray accessToken, Post post);

    // The three headers of a call with `bearer` (a token, or the anonymous key).
    static QMap<QString, QString> headers(const QByteArray &anonKey, const QByteArray &bearer);
};
