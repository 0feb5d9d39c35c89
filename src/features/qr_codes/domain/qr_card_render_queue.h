#pragma once

#include "features/qr_codes/domain/qr_card_renderer.h"

#include <QCoroTask>
#include <QMetaObject>
#include <QThreadPool>

#include <functional>
#include <memory>

// The cards of one sheet export, handed out one after another in their order. With look-ahead, one worker thread
// draws the next cards (in order, at most `ahead` beyond the one last taken) while the caller writes the current
// one; without, each card is drawn on the caller's thread when it is taken. A drawing function used ahead runs on
// the worker and must be safe there: images, painters on images, fonts and text layout, nothing that belongs to
// the GUI thread, and its own copies of everything it reads.
//
// The queue itself is used on the application's (GUI) thread. A card's failure is rethrown by the take() of that
// card. Destroying the queue drops the cards not started and waits for the one being drawn; so does the
// application's quit, for a queue whose owner gets no further turn.
class ZQrCardRenderQueue {
public:
    using RenderCard = std::function<ZQrRenderedCard(qsizetype index)>;

    ZQrCardRenderQueue(qsizetype count, int ahead, RenderCard render);
    ~ZQrCardRenderQueue();
    ZQrCardRenderQueue(const ZQrCardRenderQueue &) = delete;
    ZQrCardRenderQueue &operator=(const ZQrCardRenderQueue &) = delete;

    // The next card (at most `count` are taken). The event loop keeps running while it waits for the worker.
    QCoro::Task<ZQrRenderedCard> take();

private:
    struct Shared;

    void startUpTo(qsizetype last);
    void stop();

    std::shared_ptr<Shared> _shared;
    qsizetype _count = 0;
    int _ahead = 0;
    qsizetype _taken = 0;
    qsizetype _started = 0;
    QMetaObject::Connection _quitConnection;
    QThreadPool _pool;
};
