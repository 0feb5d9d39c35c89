/*
 * Anchors the user interface's virtual destructor in one source file.
 */
#include "platform/updater/update_user_interface.h"

ZUpdateUserInterface::~ZUpdateUserInterface() = default;
