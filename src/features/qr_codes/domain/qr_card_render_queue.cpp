#include "features/qr_codes/domain/qr_card_render_queue.h"

#include "platform/async/completion.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <optional>
#include <utility>
#include <variant>

// What the queue and its jobs share; a job, and its delivery, keep it alive however long they take.
struct ZQrCardRenderQueue::Shared {
    // A drawn card or the failure of its drawing.
    using Outcome = std::variant<ZQrRenderedCard, std::exception_ptr>;

    RenderCard render;
    std::atomic<bool> stopped{false};
    QMutex mutex;
    // Cards drawn and not yet taken, by index (under `mutex`).
    std::map<qsizetype, Outcome> done;
    // The take() waiting for a card (touched on the application's thread only).
    std::optional<ZCompletion<void>> arrival;

    std::optional<Outcome> takeDone(qsizetype index)
    {
        const QMutexLocker lock(&mutex);
        const auto found = done.find(index);
        if (found == done.end())
            return std::nullopt;
        Outcome outcome = std::move(found->second);
        done.erase(found);
        return outcome;
    }

    static ZQrRenderedCard cardOf(Outcome outcome)
    {
        if (const std::exception_ptr *failure = std::get_if<std::exception_ptr>(&outcome))
            std::rethrow_exception(*failure);
        return std::get<ZQrRenderedCard>(std::move(outcome));
    }

    void wake()
    {
        if (!arrival)
            return;
        ZCompletion<void> waiting = *arrival;
        arrival.reset();
        waiting.complete();
    }

    // Wakes the waiting take() on the application's thread, on a turn of its own.
    static void postWake(const std::shared_ptr<Shared> &shared)
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [shared] { shared->wake(); }, Qt::QueuedConnection);
    }
};

ZQrCardRenderQueue::ZQrCardRenderQueue(qsizetype count, int ahead, RenderCard render)
    : _shared(std::make_shared<Shared>()), _count(count), _ahead(std::max(ahead, 0))
{
    _shared->render = std::move(render);
    // One worker: the cards are drawn one after another, in order.
    _pool.setMaxThreadCount(1);
    QCoreApplication *application = QCoreApplication::instance();
    // Waiting for the worker takes the event loop.
    if (!application)
        _ahead = 0;
    else
        _quitConnection = QObject::connect(application, &QCoreApplication::aboutToQuit, [this] { stop(); });
}

ZQrCardRenderQueue::~ZQrCardRenderQueue()
{
    QObject::disconnect(_quitConnection);
    _shared->arrival.reset();
    stop();
}

void ZQrCardRenderQueue::stop()
{
    _shared->stopped = true;
    _pool.clear();
    _pool.waitForDone();
    // A take() waiting for a card that will not come now draws it itself.
    if (_shared->arrival)
        Shared::postWake(_shared);
}

void ZQrCardRenderQueue::startUpTo(qsizetype last)
{
    for (; _started <= last && _started < _count && !_shared->stopped; ++_started) {
        _pool.start([shared = _shared, index = _started] {
            if (shared->stopped)
                return;
            Shared::Outcome outcome;
            try {
                outcome = shared->render(index);
            } catch (...) {
                outcome = std::current_exception();
            }
            {
                const QMutexLocker lock(&shared->mutex);
                shared->done.emplace(index, std::move(outcome));
            }
            Shared::postWake(shared);
        });
    }
}

QCoro::Task<ZQrRenderedCard> ZQrCardRenderQueue::take()
{
    const qsizetype index = _taken++;
    if (_ahead == 0) {
        ZQrRenderedCard card = _shared->render(index);
        co_return card;
    }
    startUpTo(index + _ahead);
    for (;;) {
        if (std::optional<Shared::Outcome> outcome = _shared->takeDone(index)) {
            ZQrRenderedCard card = Shared::cardOf(std::move(*outcome));
            co_return card;
        }
        // Stopped by the application's quit before this card was drawn: no worker runs any more.
        if (_shared->stopped) {
            ZQrRenderedCard card = _shared->render(index);
            co_return card;
        }
        // Woken by the next delivery, which may be that of an earlier wake: look again.
        const ZCompletion<void> arrival;
        _shared->arrival = arrival;
        co_await arrival.wait();
    }
}
