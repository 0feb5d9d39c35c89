// Defined in unhandled_error.cpp next to the handler slot it swaps.
#include "platform/async/scoped_unhandled_error_handler.h"
