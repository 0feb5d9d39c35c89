/*
 * Holds the out-of-line destructor shared by all transport implementations.
 */
#include "platform/updater/update_transport.h"

ZUpdateTransport::~ZUpdateTransport() = default;
