/*
 * The running flag passes from job to job and is cleared only when none waits.
 */
#include "platform/async/serial_queue.h"

ZSerialQueue::ZSerialQueue() : _state(std::make_shared<State>()) {}

QCoro::Task<void> ZSerialQueue::acquire(std::shared_ptr<State> state)
{
    if (!state->running) {
        state->running = true;
        co_return;
    }
    ZCompletion<void> turn;
    state->waiting.push_back(turn);
    // release() hands the running flag straight to us.
    co_await turn.wait();
}

void ZSerialQueue::release(const std::shared_ptr<State> &state)
{
    if (state->waiting.empty()) {
        state->running = false;
        return;
    }
    // Taken off the queue before complete(), which resumes the waiter at once and may run its job
    // through to the next release().
    ZCompletion<void> next = std::move(state->waiting.front());
    state->waiting.pop_front();
    next.complete();
}
