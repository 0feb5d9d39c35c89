#pragma once

#include "platform/state/retry.h"

// Options of synchronous providers. autoDispose: the state is dropped one turn after the last watcher or
// listener went. perUser: what belongs to the signed-in owner (a period, filters, a view mode, what was read for
// them), built afresh for the next owner (ZProviderContainer::resetPerUserState).
struct ZProviderOptions {
    bool autoDispose = false;
    bool perUser = false;
};

// Options of asynchronous providers; a failed build is retried by `retry` (the standard rule by default).
struct ZAsyncProviderOptions {
    bool autoDispose = false;
    ZRetry retry = ZRetry::standard();
};
