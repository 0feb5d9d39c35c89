#include "platform/async/alive_token.h"
