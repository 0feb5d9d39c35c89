#include "platform/state/override.h"
