/*
 * Owner and tokens share one heap bool, which outlives the owner.
 */
#include "platform/async/alive_flag.h"

ZAliveFlag::ZAliveFlag() : _alive(std::make_shared<bool>(true)) {}

ZAliveFlag::~ZAliveFlag() { *_alive = false; }

ZAliveToken ZAliveFlag::token() const { return ZAliveToken(_alive); }
