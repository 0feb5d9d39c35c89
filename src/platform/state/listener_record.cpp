#include "platform/state/listener_record.h"
