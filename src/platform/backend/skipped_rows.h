#pragma once

#include "platform/backend/row_list.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <exception>
#include <utility>

class ZCrashReporter;

// The rows of one list read that could not be read. A row whose reading throws is left out and counted, and the
// read goes on with the next; when the read ends, report() sends the first of those failures to crash reporting,
// once however many rows failed, tagged with the read's name and the count.
class ZSkippedRows {
public:
    ZSkippedRows() = default;
    explicit ZSkippedRows(QString operation) : _operation(std::move(operation)) {}

    // Runs `read` for one row; true when it finished, false when it threw and the row was counted.
    template <typename Read>
    bool attempt(Read &&read)
    {
        try {
            std::forward<Read>(read)();
            return true;
        } catch (...) {
            _note(std::current_exception());
            return false;
        }
    }

    int count() const { return _count; }

    // Counts the rows `other` counted (a part of the same read, counted apart), and keeps its first failure when
    // this one has none.
    void add(const ZSkippedRows &other);

    // Sends the first failure to crash reporting (to `reporter`, else the process-wide client); nothing when no row
    // failed or the read was already reported. Never throws.
    void report(ZCrashReporter *reporter = nullptr);

    // Reads every row of `rows` (a JSON list, or a list of JSON rows) with `read` (a row to a T), leaves out the
    // ones that throw and reports them once under `operation`.
    template <typename T, typename Rows, typename Read>
    static ZRowList<T> readList(const Rows &rows, const QString &operation, Read read)
    {
        ZSkippedRows skipped(operation);
        ZRowList<T> list;
        list.rows.reserve(qsizetype(rows.size()));
        for (const nlohmann::json &row : rows)
            skipped.attempt([&] { list.rows.append(read(row)); });
        list.skipped = skipped.count();
        skipped.report();
        return list;
    }

private:
    void _note(std::exception_ptr failure);

    QString _operation;
    int _count = 0;
    std::exception_ptr _first;
    bool _reported = false;
};
