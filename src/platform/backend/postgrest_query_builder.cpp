/*
 * Collects a table request through chained calls, sends it and reads the answer. The chained calls
 * only change the builder's parameters, flags, operation and body; buildRequest() turns that state
 * into an HTTP request. execute(), single() and maybeSingle() hand the built request to free
 * coroutines, which pass it through send() and decode the body. readRows() is the other way to
 * read an answer: it streams the rows through RowReader without building the whole list.
 */
#include "platform/backend/postgrest_query_builder.h"

#include "platform/backend/backend_error_parser.h"
#include "platform/backend/postgrest_encoding.h"
#include "platform/backend/session_renewal.h"
#include "platform/errors/postgrest_exception.h"
#include "platform/errors/z_exception.h"

#include <QRegularExpression>

#include <exception>
#include <vector>

namespace {

const QByteArray objectMediaType = QByteArrayLiteral("application/vnd.pgrst.object+json");

std::optional<qint64> totalFromContentRange(const QByteArray &contentRange)
{
    const qsizetype slash = contentRange.lastIndexOf('/');
    if (slash < 0)
        return std::nullopt;
    bool ok = false;
    const qint64 total = contentRange.mid(slash + 1).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(total) : std::nullopt;
}

ZFormatException notJson(const ZHttpResponse &response)
{
    return ZFormatException(
        QStringLiteral("The table interface answered HTTP %1 with a body that is not JSON").arg(response.statusCode()));
}

nlohmann::json decodeBody(const ZHttpResponse &response)
{
    // A blank body reads as JSON null, not as a parse failure; the callers that need an object or
    // a list reject the null themselves.
    if (response.body.trimmed().isEmpty())
        return nullptr;
    auto json = nlohmann::json::parse(response.body.cbegin(), response.body.cend(), nullptr, false);
    if (json.is_discarded())
        throw notJson(response);
    return json;
}

// The row count named in a PGRST116 details text ("The result contains 0 rows", "Results contain 0 rows, ...").
std::optional<int> rowCountInDetails(const QString &details)
{
    static const QRegularExpression pattern(QStringLiteral("(\\d+) rows?"));
    const auto match = pattern.match(details);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

// Carries the code the server uses for the same case, so that a read counted on this side fails
// like one refused by the server.
PostgrestException notOneRow(qsizetype rows)
{
    return PostgrestException(QStringLiteral("JSON object requested, multiple (or no) rows returned"),
                              QStringLiteral("PGRST116"), QStringLiteral("The result contains %1 rows").arg(rows), {},
                              406);
}

// A free function on purpose: context and request are parameters and live in the coroutine's
// frame, so the builder may be gone before the answer is in.
QCoro::Task<ZPostgrestResponse> executeRequest(std::shared_ptr<ZBackendContext> context, ZHttpRequest request,
                                               bool countExact)
{
    const ZHttpResponse response = co_await ZPostgrestQueryBuilder::send(context, std::move(request));
    co_return ZPostgrestQueryBuilder::readResponse(response, countExact);
}

QCoro::Task<nlohmann::json> singleRequest(std::shared_ptr<ZBackendContext> context, ZHttpRequest request)
{
    const ZHttpResponse response = co_await ZPostgrestQueryBuilder::send(context, std::move(request));
    nlohmann::json row = decodeBody(response);
    if (!row.is_object())
        throw ZFormatException(QStringLiteral("The table interface answered a single-row request without an object"));
    co_return row;
}

// Asks for a list, so that no rows is an ordinary answer: 0 rows give none, 1 gives the row, 2
// throw.
QCoro::Task<std::optional<nlohmann::json>> maybeSingleRead(std::shared_ptr<ZBackendContext> context,
                                                           ZHttpRequest request)
{
    const ZHttpResponse response = co_await ZPostgrestQueryBuilder::send(context, std::move(request));
    const nlohmann::json rows = decodeBody(response);
    if (!rows.is_array())
        throw ZFormatException(QStringLiteral("The table interface answered a row request without an array"));
    if (rows.empty())
        co_return std::nullopt;
    if (rows.size() > 1)
        throw notOneRow(qsizetype(rows.size()));
    co_return rows.front();
}

// Writes ask for the object form; the server rolls back and answers PGRST116 when the count is not one.
// Zero rows means "none" here; any other count stays a failure.
QCoro::Task<std::optional<nlohmann::json>> maybeSingleWrite(std::shared_ptr<ZBackendContext> context,
                                                            ZHttpRequest request)
{
    std::optional<nlohmann::json> row;
    try {
        row = co_await singleRequest(context, std::move(request));
    } catch (const PostgrestException &e) {
        // A details text without a count gives an empty optional, which is not equal to 0 either,
        // so that failure is passed on too.
        if (e.code() != QLatin1String("PGRST116") || rowCountInDetails(e.details()) != 0)
            throw;
    }
    co_return row;
}

// Hands each element of a top-level list to `onRow` as a value of its own, as soon as it is read, and drops it
// after; a body that is no list is only read through. The parser's events build nothing but the element being
// read (a parse with a callback for every event spent a fifth of reading a page in the callback alone).
class RowReader {
public:
    using Json = nlohmann::json;

    // Only a reference is kept: the function must outlive the reader.
    explicit RowReader(const std::function<void(const Json &row)> &onRow) : _onRow(onRow) {}

    bool null() { return value(nullptr); }
    bool boolean(bool v) { return value(v); }
    bool number_integer(Json::number_integer_t v) { return value(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return value(v); }
    bool number_float(Json::number_float_t v, const Json::string_t &) { return value(v); }
    bool string(Json::string_t &v) { return value(std::move(v)); }
    bool binary(Json::binary_t &v) { return value(std::move(v)); }
    bool start_object(std::size_t) { return open(Json::value_t::object); }
    bool start_array(std::size_t) { return open(Json::value_t::array); }
    bool key(Json::string_t &name)
    {
        // Creates the member and remembers its place for the value event that follows. A repeated
        // key finds the same member, so the later value wins.
        if (building())
            _member = &(*_open.back())[std::move(name)];
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) { return false; }

    bool isList() const { return _list; }
    qint64 rows() const { return _rows; }
    const std::exception_ptr &failure() const { return _failure; }

private:
    // Inside an element of the list (below the list itself).
    bool building() const { return _list && _depth > 1; }

    template <typename Value>
    bool value(Value &&v)
    {
        // A lone scalar, or any value in a body whose outermost container is an object, is
        // dropped.
        if (!_list || _depth == 0)
            return true;
        // A scalar directly in the list is a row of its own: [1,2] gives two rows.
        if (_depth == 1) {
            const Json element(std::forward<Value>(v));
            row(element);
        } else {
            place(Json(std::forward<Value>(v)));
        }
        return true;
    }

    bool open(Json::value_t type)
    {
        if (_depth == 0) {
            // The outermost container alone decides whether the body is a list.
            _list = type == Json::value_t::array;
        } else if (_list && _depth == 1) {
            _element = Json(type);
            _open.assign(1, &_element);
        } else if (_list) {
            // The stored pointers stay valid: a container takes its next child only after the one
            // open inside it is closed and popped, so growing it moves nothing that is still on
            // the stack.
            _open.push_back(place(Json(type)));
        }
        ++_depth;
        return true;
    }

    bool close()
    {
        // Counted down first: at 1 an element has just been completed and is handed out. Closing
        // the list itself leaves 0, where `_open` is already empty.
        --_depth;
        if (_list && _depth > 0) {
            _open.pop_back();
            if (_depth == 1)
                row(_element);
        }
        return true;
    }

    // Puts `v` into the container being read (under the last key, in an object) and gives where it went.
    Json *place(Json v)
    {
        Json &container = *_open.back();
        if (container.is_array()) {
            container.push_back(std::move(v));
            return &container.back();
        }
        *_member = std::move(v);
        return _member;
    }

    void row(const Json &element)
    {
        ++_rows;
        // After a first failure the remaining rows are counted but no longer handed out.
        if (_failure)
            return;
        try {
            _onRow(element);
        } catch (...) {
            // Kept until the parse is over and rethrown by readRows(), so a syntax error further
            // on is reported in its place.
            _failure = std::current_exception();
        }
    }

    const std::function<void(const Json &row)> &_onRow;
    bool _list = false;
    // Containers open right now: in [{"a":[1]}] the 1 is read at depth 3.
    int _depth = 0;
    qint64 _rows = 0;
    Json _element;
    // The open containers of the current element, outermost first. The list itself is not among
    // them.
    std::vector<Json *> _open;
    // A nested object may overwrite this without harm, because the outer object's next value is
    // preceded by its own key.
    Json *_member = nullptr;
    std::exception_ptr _failure;
};

} // namespace

ZPostgrestQueryBuilder::ZPostgrestQueryBuilder(std::shared_ptr<ZBackendContext> context, const QString &table)
    : _context(std::move(context)), _table(table)
{
    // The name goes into the URL path as it stands, so it has to be checked here.
    ZPostgrestEncoding::requireIdentifier(table, QStringLiteral("table"));
}

ZPostgrestQueryBuilder &ZPostgrestQueryBuilder::select(const QString &columns)
{
    setParam("select", ZPostgrestEncoding::columnList(columns, QStringLiteral("columns")).toUtf8());
    // On a write this also makes the server send the affected rows back, see the Prefer header.
    _selected = true;
    return *this;
}

ZPostgrestQueryBuilder &ZPostgrestQueryBuilder::eq(const QString &column, const ZFilterValue &value)
{
    return addFilter(column, ZPostgrestEncoding::filter("eq", value));
}

ZPostgrestQueryBuilder &ZPostgrestQueryBuilder::gte(const QString &column, const ZFilterValue &value)
{
    return addFilter(column, ZPostgrestEncoding::filter("gte", value));
}

ZPostgrestQueryBuilder &ZPostgrestQueryBuilder::lte(const QString &column, const ZFilterValue &value)
{
    return addFilter(column, ZPostgrestEncoding::filter("lte", value));
}

ZPostgrestQueryBuilder &ZPostgrestQueryBuilder::in_(const QString &column, const QList<ZFilterValue> &values)
{
    // An empty list still sends its condition, an encoded in.(), instead of dropping the filter.
    return addFilter(column, ZPostgrestEncoding::inFilter(values));
}

ZPostgrestQueryBuilder &ZPostgrestQueryBuilder::order(const QString &column, ZSortDirection direction,
                                                      ZNullsPlacement nulls)
{
    ZPostgrestEncoding::requireIdentifier(column, QStringLiteral("column"));
    // Each call adds a lower-ranking sort key, and the parameter is rewritten from the whole list:
    // a.asc.nullslast,b.desc.nullslast.
    _orders << column.toUtf8() + (direction == ZSortDirection::ascending ? ".asc" : ".desc")
                   + (nulls == ZNullsPlacement::nullsLast ? ".nullslast" : ".nullsfirst");
    setParam("order", _orders.join(','));
    return *this;
}

ZPostgrestQueryBuilder &ZPostgrestQueryBuilder::limit(qint64 count)
{
    if (count < 0)
        throw ZArgumentError(QStringLiteral("count"), QStringLiteral("Must not be negative."), QString::number(count));
    // Shares its parameter with range(): the later call decides the limit, while an offset already
    // set stays.
    setParam("limit", QByteArray::number(count));
    return *this;
}

ZPostgrestQueryBuilder &ZPostgrestQueryBuilder::range(qint64 from, qint64 to)
{
    if (from < 0)
        throw ZArgumentError(QStringLiteral("from"), QStringLiteral("Must not be negative."), QString::number(from));
    if (to < from)
        throw ZArgumentError(QStringLiteral("to"), QStringLiteral("Must not be less than from."), QString::number(to));
    setParam("offset", QByteArray::number(from));
    // Both ends are included: range(1000, 1999) gives offset 1000 and limit 1000.
    setParam("limit", QByteArray::number(to - from + 1));
    return *this;
}

ZPostgrestQueryBuilder &ZPostgrestQueryBuilder::abortOn(std::shared_ptr<ZAbortTrigger> trigger)
{
    _abortTrigger = std::move(trigger);
    return *this;
}

ZPostgrestQueryBuilder &ZPostgrestQueryBuilder::countExact()
{
    _countExact = true;
    return *this;
}

ZPostgrestQueryBuilder &ZPostgrestQueryBuilder::insert(const nlohmann::ordered_json &rows)
{
    // Throws before the body is replaced, so a refused second write leaves the first intact.
    startWrite(Operation::insert);
    _body = rows;
    return *this;
}

ZPostgrestQueryBuilder &ZPostgrestQueryBuilder::update(const nlohmann::ordered_json &values)
{
    // The rows to change are chosen by the filters alone; without one the request carries no
    // condition.
    startWrite(Operation::update);
    _body = values;
    return *this;
}

ZPostgrestQueryBuilder &ZPostgrestQueryBuilder::upsert(const nlohmann::ordered_json &rows, const QString &onConflict,
                                                       bool ignoreDuplicates)
{
    startWrite(Operation::upsert);
    _body = rows;
    _ignoreDuplicates = ignoreDuplicates;
    // Without columns the parameter is left out, and the server goes by the primary key.
    if (!onConflict.isEmpty())
        setParam("on_conflict", ZPostgrestEncoding::columnList(onConflict, QStringLiteral("onConflict")).toUtf8());
    return *this;
}

ZPostgrestQueryBuilder &ZPostgrestQueryBuilder::delete_()
{
    startWrite(Operation::remove);
    return *this;
}

QCoro::Task<ZPostgrestResponse> ZPostgrestQueryBuilder::execute() const
{
    // The request is built at the call, so later changes to the builder do not reach it.
    return executeRequest(_context, buildRequest(Cardinality::list), _countExact);
}

QCoro::Task<nlohmann::json> ZPostgrestQueryBuilder::single() const
{
    // A write needs select() first: with return=minimal the body comes back empty, and
    // singleRequest() throws.
    return singleRequest(_context, buildRequest(Cardinality::single));
}

QCoro::Task<std::optional<nlohmann::json>> ZPostgrestQueryBuilder::maybeSingle() const
{
    // A write with the wrong row count has to be undone by the server, whereas a read can be
    // counted here afterwards.
    if (isWrite())
        return maybeSingleWrite(_context, buildRequest(Cardinality::single));
    return maybeSingleRead(_context, buildRequest(Cardinality::list));
}

ZHttpRequest ZPostgrestQueryBuilder::buildRequest(Cardinality cardinality) const
{
    ZHttpRequest request;
    switch (_operation) {
    case Operation::read:
        request.method = "GET";
        break;
    case Operation::insert:
    case Operation::upsert:
        request.method = "POST";
        break;
    case Operation::update:
        request.method = "PATCH";
        break;
    case Operation::remove:
        request.method = "DELETE";
        break;
    }

    QByteArray query;
    // Names were checked and values encoded when they were added, so the pieces are joined as they
    // are.
    for (const auto &[key, value] : _params) {
        if (!query.isEmpty())
            query += '&';
        query += key + '=' + value;
    }
    QUrl url(_context->baseUrl + QStringLiteral("/rest/v1/") + _table, QUrl::StrictMode);
    if (!query.isEmpty())
        url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    request.url = url;

    request.setHeader("apikey", _context->anonKey);
    request.setHeader("Authorization", _context->bearer());
    // The object media type makes the server insist on exactly one row.
    request.setHeader("Accept", cardinality == Cardinality::single ? objectMediaType : "application/json");
    // The server takes the schema from a different header for reads than for writes.
    if (_operation == Operation::read)
        request.setHeader("Accept-Profile", _context->schema);
    else
        request.setHeader("Content-Profile", _context->schema);

    // The wishes share one header: a merging upsert with select() and countExact() sends
    // resolution=merge-duplicates,return=representation,count=exact.
    QList<QByteArray> prefer;
    if (_operation == Operation::upsert)
        prefer << (_ignoreDuplicates ? "resolution=ignore-duplicates" : "resolution=merge-duplicates");
    if (isWrite())
        prefer << (_selected ? "return=representation" : "return=minimal");
    if (_countExact)
        prefer << "count=exact";
    if (!prefer.isEmpty())
        request.setHeader("Prefer", prefer.join(','));

    if (_body) {
        request.setHeader("Content-Type", "application/json");
        request.body = QByteArray::fromStdString(_body->dump());
    }
    request.abortTrigger = _abortTrigger;
    return request;
}

QCoro::Task<ZHttpResponse> ZPostgrestQueryBuilder::send(std::shared_ptr<ZBackendContext> context, ZHttpRequest request)
{
    const QString what = QString::fromLatin1(request.method) + QLatin1Char(' ') + request.url.path();
    context->log(ZBackendLogLevel::debug, QStringLiteral("Backend request %1").arg(what));
    // The token is passed on only if the request still carries the context's current
    // authorization; a request built before the token changed gets an empty one.
    const bool sentSessionToken =
        !context->accessToken.isEmpty() && request.header("Authorization") == context->bearer();
    const QByteArray sessionToken = sentSessionToken ? context->accessToken : QByteArray();
    const std::shared_ptr<ZHttpClient> transport = context->transport;
    QCoro::Task<ZHttpResponse> sending = ZSessionRenewal::send(
        context, what, sessionToken, [transport, request = std::move(request)](QByteArray accessToken) {
            // Works on a copy, so the same request can be sent again with another token. An empty
            // token leaves the header as it was built.
            ZHttpRequest sent = request;
            if (!accessToken.isEmpty())
                sent.setHeader("Authorization", "Bearer " + accessToken);
            return transport->fetch(std::move(sent));
        });
    const ZHttpResponse response = co_await std::move(sending);
    const int status = response.statusCode();
    // Anything outside 200 to 299 becomes an exception, so the readers of an answer see only
    // successful ones.
    if (status < 200 || status > 299) {
        context->log(ZBackendLogLevel::debug,
                     QStringLiteral("Backend request %1 failed (HTTP %2)").arg(what).arg(status));
        std::rethrow_exception(ZBackendErrorParser::postgrestError(response));
    }
    co_return response;
}

ZPostgrestResponse ZPostgrestQueryBuilder::readResponse(const ZHttpResponse &response, bool countExact)
{
    ZPostgrestResponse result;
    result.status = response.statusCode();
    result.data = decodeBody(response);
    if (countExact)
        result.count = totalCount(response);
    return result;
}

std::optional<qint64> ZPostgrestQueryBuilder::totalCount(const ZHttpResponse &response)
{
    return totalFromContentRange(response.head.header("content-range"));
}

std::optional<qint64> ZPostgrestQueryBuilder::readRows(const ZHttpResponse &response,
                                                       const std::function<void(const nlohmann::json &row)> &onRow)
{
    // Unlike in decodeBody(), a blank body is no null here but simply no list.
    if (response.body.trimmed().isEmpty())
        return std::nullopt;
    RowReader reader(onRow);
    // Rows before a syntax error have already been handed to `onRow` when this throws.
    if (!nlohmann::json::sax_parse(response.body.cbegin(), response.body.cend(), &reader))
        throw notJson(response);
    if (!reader.isList())
        return std::nullopt;
    if (reader.failure())
        std::rethrow_exception(reader.failure());
    return reader.rows();
}

ZPostgrestQueryBuilder &ZPostgrestQueryBuilder::addFilter(const QString &column, QByteArray value)
{
    ZPostgrestEncoding::requireIdentifier(column, QStringLiteral("column"));
    // Appended, never replaced: gte and lte on one column together form a range.
    _params.append({column.toUtf8(), std::move(value)});
    return *this;
}

void ZPostgrestQueryBuilder::setParam(const QByteArray &key, const QByteArray &value)
{
    // A repeated setting takes the place of the earlier one: limit(10) and then limit(5) sends
    // only limit=5.
    for (auto &param : _params) {
        if (param.first == key) {
            param.second = value;
            return;
        }
    }
    _params.append({key, value});
}

void ZPostgrestQueryBuilder::startWrite(Operation operation)
{
    // `read` doubles as "no write chosen yet".
    if (_operation != Operation::read)
        throw ZStateError(QStringLiteral("A table request can hold only one write."));
    _operation = operation;
}
