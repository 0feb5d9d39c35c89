/*
 * Checks ZOwnerGuard as a test of whether an owner may still be touched, for a QObject, for a
 * shared owner with an alive token, and for a guard without an owner, which reads as false.
 */
#include "platform/async/alive_flag.h"
#include "platform/async/completion.h"
#include "platform/async/owner_guard.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QObject>

#include <memory>

namespace {

// A page-like owner whose member coroutine writes to it after an await.
class Owner : public QObject {
public:
    QCoro::Task<void> finishAfter(ZCompletion<void> gate, int *resumed)
    {
        // Made before the first suspension, while the object surely exists. The guard lives in the
        // coroutine's frame, so it can still be asked after the object is deleted; the counter
        // belongs to the caller for the same reason.
        const ZOwnerGuard alive(this);
        co_await gate.wait();
        ++*resumed;
        if (!alive)
            co_return;
        ++finished;
    }

    int finished = 0;
};

} // namespace

TEST(OwnerGuard, CoroutineResumedAfterItsObjectDiedLeavesItAlone)
{
    for (const bool deleteFirst : {false, true}) {
        SCOPED_TRACE(deleteFirst ? "owner deleted while suspended" : "owner still there");
        auto owner = std::make_unique<Owner>();
        Owner *raw = owner.get();
        ZCompletion<void> gate;
        int resumed = 0;
        QCoro::Task<void> task = raw->finishAfter(gate, &resumed);
        if (deleteFirst)
            owner.reset();
        gate.complete();
        EXPECT_EQ(resumed, 1);
        if (!deleteFirst) {
            EXPECT_EQ(owner->finished, 1);
        }
    }
}

TEST(OwnerGuard, SharedOwnerIsHeldAndAliveWhileItsTokenIs)
{
    auto flag = std::make_unique<ZAliveFlag>();
    auto owner = std::make_shared<int>(7);
    const std::weak_ptr<int> watched = owner;
    const ZOwnerGuard guard(owner, flag->token());
    // The guard now holds the last reference. Killing the flag turns the guard false but does not
    // release the owner.
    owner.reset();
    EXPECT_FALSE(watched.expired());
    EXPECT_TRUE(guard);
    flag->kill();
    EXPECT_FALSE(guard);
    EXPECT_FALSE(watched.expired());

    EXPECT_FALSE(ZOwnerGuard());
    QObject *gone = new QObject;
    const ZOwnerGuard objectGuard(gone);
    EXPECT_TRUE(objectGuard);
    delete gone;
    EXPECT_FALSE(objectGuard);
}
