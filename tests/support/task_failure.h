#pragma once

#include "support/run_task.h"

#include <QCoreApplication>
#include <QEvent>

#include <chrono>
#include <exception>

namespace test_support {

// Runs the task and returns its failure, or nothing when it succeeded.
template <typename T>
std::exception_ptr failureOf(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(20))
{
    try {
        runTask(std::move(task), timeout);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// True when the failure is of type E.
template <typename E>
bool isFailureOf(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const E &) {
        return true;
    } catch (...) {
        return false;
    }
}

// Deletes what deleteLater() left behind (replies, network managers), so leak checks see a clean state.
inline void flushDeferredDeletes()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace test_support
