#include "platform/state/provider_options.h"
