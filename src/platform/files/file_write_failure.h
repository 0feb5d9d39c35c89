#pragma once

#include "platform/errors/z_exception.h"

#include <exception>
#include <optional>

// Files that could not be written: `path` is the file that cannot be replaced, or the folder nothing could be
// written into. Trying again does not help until the owner changes that place.
class ZFileWriteFailure : public ZException {
public:
    enum class Place {
        file,
        folder,
    };

    ZFileWriteFailure(Place place, QString path, const QString &reason);

    Place place() const { return _place; }
    const QString &path() const { return _path; }
    QString typeName() const override;

    // The failure when it is one of these, else none.
    static std::optional<ZFileWriteFailure> of(const std::exception_ptr &error);

private:
    Place _place;
    QString _path;
};
