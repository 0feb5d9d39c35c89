#pragma once

#include <exception>
#include <utility>

namespace test_support {

// A failure object as a caught error, the form in which the error model and the crash client take it.
template <typename E>
std::exception_ptr failure(E error)
{
    return std::make_exception_ptr(std::move(error));
}

} // namespace test_support
