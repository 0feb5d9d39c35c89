/*
 * Gathers the failures of one list read, keeping the first exception and only counting the rest,
 * so that report() makes a single capture of them.
 */
#include "platform/backend/skipped_rows.h"

#include "platform/crash/crash_reporter.h"

void ZSkippedRows::_note(std::exception_ptr failure)
{
    if (!_first)
        _first = std::move(failure);
    ++_count;
}

void ZSkippedRows::add(const ZSkippedRows &other)
{
    // Only the failure and the count are taken over: 2 rows here and 3 in `other` give 5.
    if (!_first)
        _first = other._first;
    _count += other._count;
}

void ZSkippedRows::report(ZCrashReporter *reporter)
{
    if (_count == 0 || _reported)
        return;
    // Set before the capture, so a capture that throws is not tried again.
    _reported = true;
    try {
        ZCrashReporter &client = reporter ? *reporter : ZCrashReporter::instance();
        const ZCrashReporter::Tags tags{{QStringLiteral("row_read"), _operation},
                                        {QStringLiteral("skipped_rows"), QString::number(_count)}};
        client.capture(_first, {}, tags, QStringLiteral("row_read"));
    } catch (...) {
        // Reporting is best effort; the rows that were read are shown either way.
    }
}
