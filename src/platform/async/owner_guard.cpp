/*
 * Each constructor fixes, through _watchesObject, whether the object or the token decides.
 */
#include "platform/async/owner_guard.h"

ZOwnerGuard::ZOwnerGuard(const QObject *owner) : _object(owner), _watchesObject(true) {}

ZOwnerGuard::ZOwnerGuard(std::shared_ptr<const void> owner, ZAliveToken alive)
    : _owner(std::move(owner)), _alive(std::move(alive))
{}
