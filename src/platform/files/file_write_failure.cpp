/*
 * Builds the failure for an unwritable file or folder and finds it again inside a stored
 * exception.
 */
#include "platform/files/file_write_failure.h"

#include <QDir>

// The base is initialised first, so the text reads path before it is moved into _path. One arg()
// call fills all three places at once, so a "%1" within a path stays untouched.
ZFileWriteFailure::ZFileWriteFailure(Place place, QString path, const QString &reason)
    : ZException(QStringLiteral("Could not write %1 %2: %3")
                     .arg(place == Place::file ? QStringLiteral("the file") : QStringLiteral("into the folder"),
                          QDir::toNativeSeparators(path), reason)),
      _place(place), _path(std::move(path))
{}

QString ZFileWriteFailure::typeName() const { return QStringLiteral("FileWriteFailure"); }

std::optional<ZFileWriteFailure> ZFileWriteFailure::of(const std::exception_ptr &error)
{
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const ZFileWriteFailure &failure) {
        return failure;
    } catch (...) {}
    return std::nullopt;
}
