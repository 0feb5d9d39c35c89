/*
 * Takes the second field of /proc/self/statm, a count of pages, and scales it by the page size:
 * 25600 pages of 4096 bytes give 100 MiB.
 */
#include "common/resident_memory.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <unistd.h>

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? double(fields[1].toLongLong()) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}
