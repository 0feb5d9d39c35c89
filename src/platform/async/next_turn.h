#pragma once

#include <QCoroTask>
#include <QObject>

#include <functional>

// "After the current turn of the event loop": Qt has no microtask queue, so both helpers post a zero-delay
// timer. Callbacks run in posting order.

// Calls `callback` on the next turn unless `context` is destroyed first. A failure escaping the callback goes
// to reportUnhandledError.
void runOnNextTurn(QObject *context, std::function<void()> callback);

// Resumes the awaiting coroutine on the next turn.
QCoro::Task<void> nextTurn();
