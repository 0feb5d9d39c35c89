/*
 * Builds the error for a refused preference write and recognises one behind an exception pointer.
 */
#include "features/settings/data/preference_write_exception.h"

// The base is built first, so the message reads `key` before the move empties it.
ZPreferenceWriteException::ZPreferenceWriteException(QString key)
    : ZException(QStringLiteral("The preference store did not save \"%1\".").arg(key)), _key(std::move(key))
{}

QString ZPreferenceWriteException::typeName() const { return QStringLiteral("PreferenceWriteException"); }

bool ZPreferenceWriteException::is(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const ZPreferenceWriteException &) {
        return true;
    } catch (...) {}
    return false;
}
