#pragma once

#include <QCoroTask>
#include <QString>

// Runs `task` detached: nobody awaits it, and a failure that escapes it goes to reportUnhandledError (with
// `context` as its stack text) instead of being lost or reaching the event loop. QCoro tasks start eagerly, so
// the work is already running; this only takes ownership of the outcome.
void fireAndForget(QCoro::Task<void> task, QString context = {});

template <typename T>
void fireAndForget(QCoro::Task<T> task, QString context = {})
{
    fireAndForget(task.then([](T) {}), std::move(context));
}
