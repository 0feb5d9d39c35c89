#include "platform/state/listen_options.h"
