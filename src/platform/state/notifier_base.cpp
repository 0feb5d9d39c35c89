/*
 * Checks access to a notifier's build: ref() needs only an earlier attachRef(), while
 * requireAlive() also needs that build not to have ended.
 */
#include "platform/state/notifier_base.h"

#include "platform/errors/z_exception.h"

ZNotifierBase::~ZNotifierBase() = default;

ZRef &ZNotifierBase::ref()
{
    // The ref is set after construction, so calling ref() in a notifier's constructor throws.
    if (!_ref)
        throw ZStateError(QStringLiteral("The notifier is not attached to a container."));
    return *_ref;
}

void ZNotifierBase::requireAlive() const
{
    if (!isAlive())
        throw ZStateError(QStringLiteral("The notifier was used after it was rebuilt or disposed."));
}
