#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

// Runs `work` on a thread of the application's thread pool and resumes the awaiting coroutine with its result
// (or its failure) on the awaiting thread, whose event loop keeps turning meanwhile. `work` runs apart from
// everything else: it must own (or only read) all that it touches and must not touch widgets or objects of the
// awaiting thread. The result is moved, never copied.
//
// An awaiting coroutine that is abandoned meanwhile still resumes once the work is done, so the event loop must
// turn after the pool's work ends for what it holds to be released (QThreadPool::globalInstance()->waitForDone()).
template <typename Work>
QCoro::Task<std::invoke_result_t<Work &>> onWorkerThread(Work work)
{
    using Result = std::invoke_result_t<Work &>;
    static_assert(!std::is_void_v<Result> && !std::is_reference_v<Result>, "work gives a value");
    auto promise = std::make_shared<QPromise<std::shared_ptr<Result>>>();
    QFuture<std::shared_ptr<Result>> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
        try {
            promise->addResult(std::make_shared<Result>(work()));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    const std::shared_ptr<Result> result = co_await future;
    co_return std::move(*result);
}
