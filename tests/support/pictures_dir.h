#pragma once

#include <QDir>
#include <QString>

namespace test_support {

// The folder below the build folder where tests leave pictures to look at (build/pictures/<kind>), created.
inline QString picturesDir(const QString &kind)
{
    const QString dir = QStringLiteral(QUENLAR_BINARY_DIR "/pictures/") + kind;
    QDir().mkpath(dir);
    return dir;
}

} // namespace test_support
