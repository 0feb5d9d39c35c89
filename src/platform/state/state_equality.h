#pragma once

#include <concepts>

// "Did the state change?" for notifications: operator== where the type has one; otherwise every new state
// counts as a change.
template <typename T>
bool zStatesEqual(const T &a, const T &b)
{
    if constexpr (std::equality_comparable<T>)
        return a == b;
    else
        return false;
}
