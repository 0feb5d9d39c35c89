#include "features/qr_codes/domain/qr_card_render_queue.h"

#include "platform/errors/z_exception.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

// A card that tells which one it is: its width in millimetres is its index.
ZQrRenderedCard numberedCard(qsizetype index)
{
    return {QImage(2, 2, QImage::Format_RGB32), QSizeF(double(index), 1), false};
}

} // namespace

TEST(QrCardRenderQueue, HandsOutTheCardsInOrderDrawingNoMoreThanTheLookAheadBeyondTheLastTaken)
{
    // In turn on this thread (0) or ahead on a worker: the same cards in the same order, and never more than the
    // look-ahead drawn beyond the card taken, however fast the worker is.
    QThread *const caller = QThread::currentThread();
    for (const int ahead : {0, 1, 2}) {
        constexpr int count = 12;
        std::atomic<int> started = 0;
        std::atomic<int> onCaller = 0;
        ZQrCardRenderQueue queue(count, ahead, [&](qsizetype index) {
            ++started;
            if (QThread::currentThread() == caller)
                ++onCaller;
            return numberedCard(index);
        });
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(test_support::runTask(queue.take()).sizeMm.width(), i) << ahead;
            EXPECT_LE(started.load(), i + 1 + ahead) << ahead;
        }
        EXPECT_EQ(started.load(), count) << ahead;
        EXPECT_EQ(onCaller.load(), ahead == 0 ? count : 0) << ahead;
    }
}

TEST(QrCardRenderQueue, AFailedCardFailsItsOwnTakeAndNoEarlierOne)
{
    for (const int ahead : {0, 1, 2}) {
        ZQrCardRenderQueue queue(6, ahead, [](qsizetype index) {
            if (index == 3)
                throw ZStateError(QStringLiteral("Card %1 cannot be drawn.").arg(index));
            return numberedCard(index);
        });
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(test_support::runTask(queue.take()).sizeMm.width(), i) << ahead;
        try {
            test_support::runTask(queue.take());
            ADD_FAILURE() << "card 3 was drawn";
        } catch (const ZStateError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("Card 3 cannot be drawn.")) << ahead;
        }
        EXPECT_EQ(test_support::runTask(queue.take()).sizeMm.width(), 4) << ahead;
    }
}

TEST(QrCardRenderQueue, DestroyingTheQueueWaitsForTheCardBeingDrawn)
{
    // The worker is held inside card 1 until the queue is about to go, then takes its time writing to memory that
    // is freed right after the queue is gone: the write must be over by then.
    std::atomic<bool> inside = false;
    std::atomic<bool> leaving = false;
    constexpr int size = 1 << 22;
    auto scratch = std::make_unique<std::vector<int>>(size, 0);
    auto queue = std::make_unique<ZQrCardRenderQueue>(6, 2, [&](qsizetype index) {
        if (index == 1) {
            inside = true;
            while (!leaving)
                QThread::yieldCurrentThread();
            std::fill(scratch->begin(), scratch->end(), 1);
        }
        return numberedCard(index);
    });
    EXPECT_EQ(test_support::runTask(queue->take()).sizeMm.width(), 0);
    ASSERT_TRUE(test_support::waitUntil([&] { return inside.load(); }));
    leaving = true;
    queue.reset();
    // From the end, which the worker writes last.
    EXPECT_EQ(std::count(scratch->rbegin(), scratch->rend(), 1), size);
    scratch.reset();
}
