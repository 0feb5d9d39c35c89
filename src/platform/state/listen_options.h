#pragma once

// fireImmediately: call the listener once right away with no previous state and the current one.
struct ZListenOptions {
    bool fireImmediately = false;
};
