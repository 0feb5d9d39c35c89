#pragma once

#include "platform/state/retry.h"

// Options of synchronous providers. autoDispose: the state is dropped one turn after the last watcher or
// listener went.
struct ZProviderOptions {
    bool autoDispose = false;
};

// Options of asynchronous providers; a failed build is retried by `retry` (the standard rule by default).
struct ZAsyncProviderOptions {
    bool autoDispose = false;
    ZRetry retry = ZRetry::standard();
};
