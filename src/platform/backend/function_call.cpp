/*
 * Sends a JSON body to an edge function, either as the signed-in user or with the anonymous key.
 * post() settles the token first and passes it to send(), which builds the request once and leaves
 * the sending to ZSessionRenewal. An empty token means the anonymous key from send() onwards, so
 * post() has to stop a session call that has none.
 */
#include "platform/backend/function_call.h"

#include "platform/backend/backend_client.h"
#include "platform/backend/session_renewal.h"
#include "platform/errors/z_exception.h"

QCoro::Task<QByteArray> ZFunctionCall::freshAccessToken(ZBackendClient &client)
{
    ZAuthClient &auth = client.auth();
    const std::optional<ZAuthSession> session = auth.currentSession();
    // The expiry check includes the session's margin: with 30 seconds of margin, a token with 20
    // seconds left is refreshed first.
    if (session && !session->accessToken.isEmpty() && !session->isExpired(client.context()->nowSeconds()))
        co_return session->accessToken;
    client.context()->log(ZBackendLogLevel::debug,
                          QStringLiteral("Edge function call: no valid session, refreshing it first"));
    // Requests and their tasks are locals: GCC 12 destroys some temporaries of a co_await expression twice.
    QCoro::Task<ZAuthSession> refreshing = auth.refreshSession();
    const ZAuthSession refreshed = co_await std::move(refreshing);
    co_return refreshed.accessToken;
}

QMap<QString, QString> ZFunctionCall::headers(const QByteArray &anonKey, const QByteArray &bearer)
{
    QMap<QString, QString> headers;
    headers.insert(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    headers.insert(QStringLiteral("apikey"), QString::fromUtf8(anonKey));
    headers.insert(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + QString::fromUtf8(bearer));
    return headers;
}

// The name is checked only in send(), so with Bearer::session a bad one fails after the token was
// taken and possibly refreshed.
QCoro::Task<ZHttpResponse> ZFunctionCall::post(ZBackendClient &client, QString name, nlohmann::ordered_json body,
                                               Bearer bearer, Post post, std::function<std::exception_ptr()> noToken)
{
    QByteArray token;
    if (bearer == Bearer::session) {
        QCoro::Task<QByteArray> taking = freshAccessToken(client);
        token = co_await std::move(taking);
        // Without this check the empty token would turn a call meant for the user into an
        // anonymous one.
        if (token.isEmpty()) {
            // noToken() must return a non-null pointer, as rethrowing a null one is undefined.
            if (noToken)
                std::rethrow_exception(noToken());
            throw ZException(QStringLiteral("Not authenticated"));
        }
    }
    QCoro::Task<ZHttpResponse> sending = send(client, std::move(name), std::move(body), token, std::move(post));
    co_return co_await std::move(sending);
}

QCoro::Task<ZHttpResponse> ZFunctionCall::send(ZBackendClient &client, QString name, nlohmann::ordered_json body,
                                               QByteArray accessToken, Post post)
{
    const QUrl url = client.functionUrl(name);
    const QByteArray anonKey = client.context()->anonKey;
    // Serialised once, so a repeated call carries the same text.
    const QString text = QString::fromStdString(body.dump());
    QCoro::Task<ZHttpResponse> sending =
        ZSessionRenewal::send(client.context(), QStringLiteral("POST ") + url.path(), accessToken,
                              [post = std::move(post), url, text, anonKey](QByteArray token) {
                                  // May run a second time with the renewed token, so the headers
                                  // are built per call, and the address, text and key are captured
                                  // by value.
                                  return post(url, text, headers(anonKey, token.isEmpty() ? anonKey : token));
                              });
    co_return co_await std::move(sending);
}
