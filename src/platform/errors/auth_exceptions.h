#pragma once

#include "platform/errors/z_exception.h"

#include <QStringList>

#include <optional>

// The failure family of the backend client's authentication service. Each carries a message text, the HTTP
// status (when there was a reply) and the service's error code.
// Text form: "AuthException(message: <message>, statusCode: <status>, code: <code>)", with the variant's type name.
class AuthException : public ZException {
public:
    AuthException(QString message, std::optional<int> statusCode = std::nullopt, QString code = {});
    std::optional<int> statusCode() const { return _statusCode; }
    const QString &code() const { return _code; }
    QString typeName() const override;
    QString toString() const override;

private:
    std::optional<int> _statusCode;
    QString _code;
};

// The service answered with an error.
class AuthApiException : public AuthException {
public:
    using AuthException::AuthException;
    QString typeName() const override;
};

// The service refused a password as too weak; `reasons` as the service lists them.
class AuthWeakPasswordException : public AuthException {
public:
    AuthWeakPasswordException(QString message, int statusCode, QStringList reasons);
    const QStringList &reasons() const { return _reasons; }
    QString typeName() const override;

private:
    QStringList _reasons;
};

// A reply that could not be classified.
class AuthUnknownException : public AuthException {
public:
    using AuthException::AuthException;
    QString typeName() const override;
};

// The request to the authentication service did not complete (transport failure or time-out). The message is the
// text form of the underlying failure, so "TimeoutException ..." or "... Connection refused ..." stays readable.
class AuthRetryableFetchException : public AuthException {
public:
    explicit AuthRetryableFetchException(QString message, std::optional<int> statusCode = std::nullopt);
    QString typeName() const override;
};

// An operation that needs a session ran without one. Message "Auth session missing!".
class AuthSessionMissingException : public AuthException {
public:
    AuthSessionMissingException();
    QString typeName() const override;
};

// The PKCE code exchange could not run (no stored code verifier, or the service refused the code).
class AuthPKCEGrantCodeExchangeError : public AuthException {
public:
    using AuthException::AuthException;
    QString typeName() const override;
};

bool isAuthFailure(const std::exception_ptr &error);
bool isAuthRetryableFetchFailure(const std::exception_ptr &error);
