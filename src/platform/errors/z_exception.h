#pragma once

#include <QString>

#include <exception>
#include <string>

// Base of every failure this program raises itself. A failure has a type name and a text form; the text forms
// follow the style the error mapping and the crash-report filter read ("TimeoutException after 0:00:12.000000:
// ...", "AuthApiException(message: ..., statusCode: 400, code: invalid_credentials)"), so those rules work on the
// real failures of this code base.
class ZException : public std::exception {
public:
    explicit ZException(QString message);
    ~ZException() override;

    const QString &message() const { return _message; }
    virtual QString typeName() const;
    // The failure's text form (what a string conversion of it gives).
    virtual QString toString() const;
    const char *what() const noexcept override;

private:
    QString _message;
    mutable std::string _what;
};

// The text form of any failure: ZException::toString, what() of other standard exceptions, and a fixed text for
// anything else. Never throws.
QString errorText(const std::exception_ptr &error);
// The type name of a failure ("TimeoutException", "std::runtime_error", ...). Never throws.
QString errorTypeName(const std::exception_ptr &error);

// Programming errors: failures that mean the program itself is wrong (argument and state checks, unsupported
// operations, malformed rows). Automatic retries skip them.
class ZProgrammingError : public ZException {
public:
    using ZException::ZException;
    QString typeName() const override;
};

// An argument check failed: "Invalid argument (name): Must be positive.: 0".
class ZArgumentError : public ZProgrammingError {
public:
    ZArgumentError(QString name, QString message, QString value = {});
    const QString &name() const { return _name; }
    QString typeName() const override;
    QString toString() const override;

private:
    QString _name;
    QString _value;
};

// An operation was called in a state that does not allow it: "Bad state: ...".
class ZStateError : public ZProgrammingError {
public:
    using ZProgrammingError::ZProgrammingError;
    QString typeName() const override;
    QString toString() const override;
};

// "Unsupported operation: ..."
class ZUnsupportedOperationError : public ZProgrammingError {
public:
    using ZProgrammingError::ZProgrammingError;
    QString typeName() const override;
    QString toString() const override;
};

// Data that does not have the expected shape: "FormatException: ...". A malformed row is a programming error.
class ZFormatException : public ZProgrammingError {
public:
    using ZProgrammingError::ZProgrammingError;
    QString typeName() const override;
};

// True for failures that are faults of the program (ZProgrammingError, std::logic_error, std::bad_cast,
// nlohmann::json type and out-of-range errors, ...), which must not be retried.
bool isProgrammingError(const std::exception_ptr &error);
