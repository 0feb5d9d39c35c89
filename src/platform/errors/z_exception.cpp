/*
 * Gives each failure type a name and a text form, and classifies failures held in a
 * std::exception_ptr. The ZException subclasses override typeName() and toString(), and the
 * virtual calls let what() and the free functions report the derived form. The free functions take
 * the stored exception, rethrow it and let the order of their catch clauses pick the answer, so a
 * derived type has to be caught before its base.
 */
#include "platform/errors/z_exception.h"

#include <nlohmann/json.hpp>

#include <new>
#include <stdexcept>
#include <typeinfo>

ZException::ZException(QString message) : _message(std::move(message)) {}

ZException::~ZException() = default;

QString ZException::typeName() const { return QStringLiteral("ZException"); }

QString ZException::toString() const
{
    if (_message.isEmpty())
        return typeName();
    // With message "x" a plain ZException gives "ZException: x"; a subclass that overrides only
    // typeName() gets its own prefix here.
    return typeName() + QStringLiteral(": ") + _message;
}

const char *ZException::what() const noexcept
{
    try {
        // The text is kept in the mutable _what because the caller receives a bare pointer; that
        // pointer holds until the next what() call or the end of this object.
        _what = toString().toStdString();
    } catch (...) {
        // Building the text allocates, and an exception leaving a noexcept function would end the
        // program, so a literal stands in.
        return "ZException";
    }
    return _what.c_str();
}

QString ZProgrammingError::typeName() const { return QStringLiteral("ZProgrammingError"); }

ZArgumentError::ZArgumentError(QString name, QString message, QString value)
    : ZProgrammingError(std::move(message)), _name(std::move(name)), _value(std::move(value))
{}

QString ZArgumentError::typeName() const { return QStringLiteral("ArgumentError"); }

QString ZArgumentError::toString() const
{
    QString text = QStringLiteral("Invalid argument");
    if (!_name.isEmpty())
        text += QStringLiteral(" (") + _name + QStringLiteral(")");
    text += QStringLiteral(": ") + message();
    // Tests for null rather than empty: an omitted value adds nothing, while a given but empty
    // string still adds the separator.
    if (!_value.isNull())
        text += QStringLiteral(": ") + _value;
    return text;
}

QString ZStateError::typeName() const { return QStringLiteral("StateError"); }
QString ZStateError::toString() const { return QStringLiteral("Bad state: ") + message(); }

QString ZUnsupportedOperationError::typeName() const { return QStringLiteral("UnsupportedError"); }
QString ZUnsupportedOperationError::toString() const { return QStringLiteral("Unsupported operation: ") + message(); }

QString ZFormatException::typeName() const { return QStringLiteral("FormatException"); }

QString errorText(const std::exception_ptr &error)
{
    if (!error)
        return QStringLiteral("null");
    try {
        std::rethrow_exception(error);
    } catch (const ZException &e) {
        // toString() is virtual and allocates, so it can itself throw while the failure is being
        // described.
        try {
            return e.toString();
        } catch (...) {
            return QStringLiteral("ZException");
        }
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

QString errorTypeName(const std::exception_ptr &error)
{
    if (!error)
        return QStringLiteral("Null");
    try {
        std::rethrow_exception(error);
    } catch (const ZException &e) {
        // Has to precede the standard types, since ZException is itself a std::exception.
        return e.typeName();
    } catch (const nlohmann::json::exception &) {
        // The library's exceptions derive straight from std::exception, so the logic_error and
        // runtime_error clauses would not match them.
        return QStringLiteral("JsonException");
    } catch (const std::bad_alloc &) {
        return QStringLiteral("std::bad_alloc");
    } catch (const std::logic_error &) {
        return QStringLiteral("std::logic_error");
    } catch (const std::runtime_error &) {
        return QStringLiteral("std::runtime_error");
    } catch (const std::exception &e) {
        return QString::fromUtf8(typeid(e).name());
    } catch (...) {
        return QStringLiteral("Unknown");
    }
}

bool isProgrammingError(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const ZProgrammingError &) {
        // Covers the argument, state, unsupported-operation and format errors through their common
        // base.
        return true;
    } catch (const nlohmann::json::type_error &) {
        return true;
    } catch (const nlohmann::json::out_of_range &) {
        return true;
    } catch (const nlohmann::json::invalid_iterator &) {
        return true;
    } catch (const std::logic_error &) {
        return true;
    } catch (const std::bad_cast &) {
        return true;
    } catch (...) {
        // JSON parse errors, std::runtime_error and a plain ZException end here and count as no
        // fault of the program.
        return false;
    }
}
