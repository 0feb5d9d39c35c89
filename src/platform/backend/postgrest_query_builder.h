#pragma once

#include "platform/backend/backend_context.h"
#include "platform/backend/filter_value.h"
#include "platform/backend/postgrest_response.h"

#include <QList>
#include <QPair>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

enum class ZSortDirection {
    ascending,
    descending
};
enum class ZNullsPlacement {
    nullsLast,
    nullsFirst
};

// A request to one table of the backend's table interface (`client.from("restaurants")`). Filters and modifiers
// are added in call order; one of the terminal operations sends it:
//   execute()      every matching row (a JSON array), or the written rows, with the count when asked;
//   single()       exactly one row as an object; PostgrestException PGRST116 (HTTP 406) otherwise;
//   maybeSingle()  no row, or one; more than one is PostgrestException PGRST116.
// A write (insert, update, upsert, delete) returns no rows unless select() is called on it.
// The builder may be a temporary: the request is built before anything is awaited.
class ZPostgrestQueryBuilder {
public:
    ZPostgrestQueryBuilder(std::shared_ptr<ZBackendContext> context, const QString &table);

    ZPostgrestQueryBuilder &select(const QString &columns = QStringLiteral("*"));
    ZPostgrestQueryBuilder &eq(const QString &column, const ZFilterValue &value);
    ZPostgrestQueryBuilder &gte(const QString &column, const ZFilterValue &value);
    ZPostgrestQueryBuilder &lte(const QString &column, const ZFilterValue &value);
    ZPostgrestQueryBuilder &in_(const QString &column, const QList<ZFilterValue> &values);
    ZPostgrestQueryBuilder &order(const QString &column, ZSortDirection direction = ZSortDirection::ascending,
                                  ZNullsPlacement nulls = ZNullsPlacement::nullsLast);
    ZPostgrestQueryBuilder &limit(qint64 count);
    // Rows `from` to `to`, both counted from 0 and included.
    ZPostgrestQueryBuilder &range(qint64 from, qint64 to);
    // Asks for the exact number of matching rows (ZPostgrestResponse::count).
    ZPostgrestQueryBuilder &countExact();
    // Requests built from here on are aborted when `trigger` fires (RequestAbortedException).
    ZPostgrestQueryBuilder &abortOn(std::shared_ptr<ZAbortTrigger> trigger);

    // `rows`: one object or an array of objects; the key order is kept on the wire.
    ZPostgrestQueryBuilder &insert(const nlohmann::ordered_json &rows);
    ZPostgrestQueryBuilder &update(const nlohmann::ordered_json &values);
    // Insert, or on a conflict on `onConflict` (a comma list of columns) merge the given columns into the row
    // (or leave it alone with `ignoreDuplicates`).
    ZPostgrestQueryBuilder &upsert(const nlohmann::ordered_json &rows, const QString &onConflict = {},
                                   bool ignoreDuplicates = false);
    ZPostgrestQueryBuilder &delete_();

    QCoro::Task<ZPostgrestResponse> execute() const;
    QCoro::Task<nlohmann::json> single() const;
    QCoro::Task<std::optional<nlohmann::json>> maybeSingle() const;

    // The backend the request goes to.
    const std::shared_ptr<ZBackendContext> &context() const { return _context; }

    enum class Cardinality {
        list,
        single
    };
    // The request a terminal operation sends.
    ZHttpRequest buildRequest(Cardinality cardinality) const;

    // Sends a request of the table interface: the response when its status is 200-299, PostgrestException from
    // the body otherwise. Transport failures propagate unchanged.
    static QCoro::Task<ZHttpResponse> send(std::shared_ptr<ZBackendContext> context, ZHttpRequest request);
    // The answer of a successful list request as execute() gives it: the decoded body, and the total of the
    // Content-Range header when `countExact`. ZFormatException when the body is not JSON.
    static ZPostgrestResponse readResponse(const ZHttpResponse &response, bool countExact);
    // The total of the Content-Range header of a request that asked for the exact count.
    static std::optional<qint64> totalCount(const ZHttpResponse &response);
    // The answer of a successful list request read row by row: `onRow` gets each element of the list as soon as it
    // is decoded, and the element is dropped after it, so that the whole list is never held. Gives the number of
    // rows, or nothing when the body is JSON but no list; ZFormatException when it is not JSON. An exception of
    // `onRow` ends the calls and is rethrown once the body has been read through (and found to be a list).
    static std::optional<qint64> readRows(const ZHttpResponse &response,
                                          const std::function<void(const nlohmann::json &row)> &onRow);

private:
    enum class Operation {
        read,
        insert,
        update,
        upsert,
        remove
    };

    ZPostgrestQueryBuilder &addFilter(const QString &column, QByteArray value);
    void setParam(const QByteArray &key, const QByteArray &value); // replaces an earlier one of that key
    void startWrite(Operation operation);
    bool isWrite() const { return _operation != Operation::read; }

    std::shared_ptr<ZBackendContext> _context;
    QString _table;
    Operation _operation = Operation::read;
    QList<QPair<QByteArray, QByteArray>> _params;
    QList<QByteArray> _orders;
    std::optional<nlohmann::ordered_json> _body;
    std::shared_ptr<ZAbortTrigger> _abortTrigger;
    bool _selected = false;
    bool _countExact = false;
    bool _ignoreDuplicates = false;
};
