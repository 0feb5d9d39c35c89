#pragma once

#include "platform/async/worker_thread.h"
#include "platform/backend/postgrest_query_builder.h"
#include "platform/backend/row_list.h"
#include "platform/backend/skipped_rows.h"
#include "platform/errors/z_exception.h"
#include "platform/http/abort_trigger.h"

#include <nlohmann/json.hpp>

#include <QObject>
#include <QScopeGuard>
#include <QString>

#include <QCoroTask>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

// Every row of a filtered and ordered table read, page by page: a server answers at most so many rows at a time
// (the hosted backend 1,000), so one request is never taken for the whole list.
//
// The first page also asks how many rows there are; the pages that count says are left are then asked up to four
// at a time (the next as soon as an answer is in), each read on a worker thread as it arrives, and folded strictly
// in their order, so that no more than the page being folded and the eight behind it are ever held: four answers
// being read while four requests are out keeps the server busy (a window as deep as the requests only stopped
// asking while the answers before them were read). A page is as long as its answer says, not as long as it was
// asked for: an answer that stops short of its page before the rows the count names (a server that cuts its
// answers by size) is followed by a request for the rest of that page. A short answer at the end, or an empty one,
// ends the read. A failed page fails the whole read (the pages still in flight are aborted).
class ZPagedRead {
public:
    static constexpr qint64 kPageSize = 1000;
    static constexpr int kPagesInFlight = 4;

    // What a page whose body is read where it is folded is read into beforehand.
    struct Unread {};

    // A page's answer and what its body was read into off the calling thread.
    template <typename Decoded>
    struct DecodedPage {
        ZHttpResponse response;
        Decoded decoded;
    };

    // Every row of `query` (which must not be limited or ranged itself). Each page's answer is read by `decode` on a
    // worker thread (safe there: it owns its copy of the answer; a `decode` that gives Unread is not run) and then
    // given with what it read to `fold` on the calling thread, strictly in page order; `fold` gives the page's
    // number of rows, or nothing when the body is no list (ZFormatException then). A Decoded that holds `complete`
    // set drops the page's body once read. `cancel` (optional) aborts the pages in flight.
    template <typename Decode, typename Fold>
    static QCoro::Task<void> fetch(ZPostgrestQueryBuilder query, Decode decode, Fold fold,
                                   std::shared_ptr<ZAbortTrigger> cancel = {});

    // Every row of `query` as one JSON list.
    static QCoro::Task<nlohmann::json> rows(ZPostgrestQueryBuilder query);

    // Every row of `query` read with `read` (a row to a T); a row whose reading throws is left out, counted and
    // reported once under `operation` (ZSkippedRows).
    template <typename T, typename Read>
    static QCoro::Task<ZRowList<T>> readList(ZPostgrestQueryBuilder query, QString operation, Read read)
    {
        // Requests and their tasks are locals: GCC 12 destroys some temporaries of a co_await expression twice.
        QCoro::Task<nlohmann::json> reading = rows(std::move(query));
        const nlohmann::json list = co_await std::move(reading);
        co_return ZSkippedRows::readList<T>(list, operation, read);
    }

    static ZFormatException notAList();

private:
    template <typename Decode>
    static QCoro::Task<DecodedPage<std::invoke_result_t<Decode &, const ZHttpResponse &>>>
    decodedAnswer(ZHttpResponse response, Decode decode);

    template <typename Decoded>
    class PageWindow;
};

// The pages of a read after the first, in order. At most `kPagesInFlight` requests are out at a time, and the
// next one is asked as soon as an answer is in, while the answers before it are read and folded; at most
// `kPagesHeld` pages (answered, being read or asked) wait behind the one being folded, so that a late page holds up
// only so much. A page holds the window weakly: one that ends after the read is over touches nothing of it.
template <typename Decoded>
class ZPagedRead::PageWindow : public std::enable_shared_from_this<PageWindow<Decoded>> {
public:
    using Ask = std::function<QCoro::Task<ZHttpResponse>(qint64 offset)>;
    using Read = std::function<QCoro::Task<DecodedPage<Decoded>>(ZHttpResponse)>;
    static constexpr qsizetype kPagesHeld = 2 * kPagesInFlight;

    // `lastPlanned`: the last offset that is asked without waiting for the pages before it; once `stop` fired (the
    // read was cancelled or is over) nothing more is asked.
    PageWindow(Ask ask, Read read, qint64 next, qint64 lastPlanned, std::shared_ptr<ZAbortTrigger> stop)
        : _ask(std::move(ask)), _read(std::move(read)), _next(next), _lastPlanned(lastPlanned), _stop(std::move(stop))
    {}

    // Asks the planned pages there is room for.
    void fill()
    {
        // A page answered while it is being asked (by a transport that answers at once) does not ask from inside.
        if (_filling || _stop->isTriggered())
            return;
        _filling = true;
        while (_requestsOut < kPagesInFlight && qsizetype(_pages.size()) < kPagesHeld && _next <= _lastPlanned)
            askNext();
        _filling = false;
    }

    // The next page; past the planned ones (rows added since the count) it is asked now, one at a time.
    QCoro::Task<DecodedPage<Decoded>> take()
    {
        // Every answer and every take fills the window, so it is empty only past the planned pages.
        if (_pages.empty())
            askNext();
        QCoro::Task<DecodedPage<Decoded>> page = std::move(_pages.front());
        _pages.pop_front();
        // The room the page leaves: the answers behind it may all be in already, and none would ask again.
        fill();
        return page;
    }

private:
    void askNext()
    {
        ++_requestsOut;
        _pages.push_back(page(this->weak_from_this(), _ask(_next)));
        _next += kPageSize;
    }

    static QCoro::Task<DecodedPage<Decoded>> page(std::weak_ptr<PageWindow> window, QCoro::Task<ZHttpResponse> request)
    {
        std::optional<ZHttpResponse> response;
        std::exception_ptr failure;
        try {
            response = co_await std::move(request);
        } catch (...) {
            failure = std::current_exception();
        }
        Read read;
        if (const std::shared_ptr<PageWindow> self = window.lock()) {
            --self->_requestsOut;
            read = self->_read;
            // A failed page ends the read at its turn: nothing more is asked for it.
            if (!failure)
                self->fill();
        }
        if (failure)
            std::rethrow_exception(failure);
        if (!read)
            co_return DecodedPage<Decoded>{};
        QCoro::Task<DecodedPage<Decoded>> reading = read(std::move(*response));
        co_return co_await std::move(reading);
    }

    Ask _ask;
    Read _read;
    qint64 _next;
    qint64 _lastPlanned;
    std::shared_ptr<ZAbortTrigger> _stop;
    int _requestsOut = 0;
    bool _filling = false;
    std::deque<QCoro::Task<DecodedPage<Decoded>>> _pages;
};

// A page's answer, its body then read by `decode` on a worker thread: pages come in and are read side by side,
// while the calling thread folds the ones before them. A page that needs no reading (Unread) stays here; one
// that `decode` read in full (`complete`) is kept without its body.
template <typename Decode>
QCoro::Task<ZPagedRead::DecodedPage<std::invoke_result_t<Decode &, const ZHttpResponse &>>>
ZPagedRead::decodedAnswer(ZHttpResponse response, Decode decode)
{
    using Decoded = std::invoke_result_t<Decode &, const ZHttpResponse &>;
    if constexpr (std::is_same_v<Decoded, Unread>) {
        co_return DecodedPage<Decoded>{std::move(response), {}};
    } else {
        auto work = [decode, response] { return decode(response); };
        QCoro::Task<Decoded> reading = onWorkerThread(std::move(work));
        Decoded decoded = co_await std::move(reading);
        // What was read in full needs its body no longer; the page may wait for its turn a while.
        if (decoded.complete)
            response.body = QByteArray();
        co_return DecodedPage<Decoded>{std::move(response), std::move(decoded)};
    }
}

template <typename Decode, typename Fold>
QCoro::Task<void> ZPagedRead::fetch(ZPostgrestQueryBuilder query, Decode decode, Fold fold,
                                    std::shared_ptr<ZAbortTrigger> cancel)
{
    using Decoded = std::invoke_result_t<Decode &, const ZHttpResponse &>;
    const std::shared_ptr<ZBackendContext> context = query.context();
    // Every page of this read carries its own trigger: it fires with `cancel`, and when the read ends for any
    // reason, so that no page is left running once the read is over.
    const auto pages = std::make_shared<ZAbortTrigger>();
    if (cancel) {
        if (cancel->isTriggered())
            pages->trigger();
        QObject::connect(cancel.get(), &ZAbortTrigger::triggered, pages.get(), &ZAbortTrigger::trigger);
    }
    const auto endOfRead = qScopeGuard([&pages] { pages->trigger(); });
    query.abortOn(pages);
    const auto request = [context](ZPostgrestQueryBuilder pageQuery, qint64 offset, qint64 rows) {
        pageQuery.range(offset, offset + rows - 1);
        return ZPostgrestQueryBuilder::send(context, pageQuery.buildRequest(ZPostgrestQueryBuilder::Cardinality::list));
    };
    const auto read = [decode](ZHttpResponse response) { return decodedAnswer(std::move(response), decode); };
    // A page is folded when it is its turn and dropped then: at most the pages of the window are held besides.
    const auto foldPage = [&fold](DecodedPage<Decoded> &page) {
        const std::optional<qint64> rows = fold(page.response, page.decoded);
        if (!rows)
            throw notAList();
        return *rows;
    };

    // The first page also says how many rows there are: the pages after it are asked as soon as its answer is
    // in, while it is read.
    ZPostgrestQueryBuilder firstQuery = query;
    firstQuery.countExact();
    // Requests and their tasks are locals: GCC 12 destroys some temporaries of a co_await expression twice.
    QCoro::Task<ZHttpResponse> firstRequest = request(firstQuery, 0, kPageSize);
    ZHttpResponse firstResponse = co_await std::move(firstRequest);
    const std::optional<qint64> total = ZPostgrestQueryBuilder::totalCount(firstResponse);
    // The offsets that count still holds rows at, a multiple of the page size included (its page comes back empty
    // and ends the read). Without a count the pages are asked one after the other.
    const qint64 lastPlanned = total ? *total / kPageSize * kPageSize : 0;
    const auto window = std::make_shared<PageWindow<Decoded>>(
        [request, query](qint64 offset) { return request(query, offset, kPageSize); }, read, kPageSize, lastPlanned,
        pages);
    window->fill();
    QCoro::Task<DecodedPage<Decoded>> firstReading = read(std::move(firstResponse));
    DecodedPage<Decoded> page = co_await std::move(firstReading);
    for (qint64 offset = 0;; offset += kPageSize) {
        qint64 rows = foldPage(page);
        page = {};
        qint64 end = offset + rows;
        // The answer stopped short of its page while the count names rows beyond it: the rest of the page is
        // asked for, as often as answers come back short and not empty.
        while (end < offset + kPageSize && rows > 0 && total && end < *total) {
            QCoro::Task<ZHttpResponse> restRequest = request(query, end, offset + kPageSize - end);
            ZHttpResponse restResponse = co_await std::move(restRequest);
            QCoro::Task<DecodedPage<Decoded>> restReading = read(std::move(restResponse));
            DecodedPage<Decoded> rest = co_await std::move(restReading);
            rows = foldPage(rest);
            end += rows;
        }
        // A short page ends the read, whatever the count said; the pages asked beside it are dropped.
        if (end < offset + kPageSize)
            co_return;
        QCoro::Task<DecodedPage<Decoded>> waiting = window->take();
        page = co_await std::move(waiting);
    }
}
