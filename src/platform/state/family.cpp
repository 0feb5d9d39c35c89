#include "platform/state/family.h"
