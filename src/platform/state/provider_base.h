#pragma once

#include <QString>

#include <memory>

class ZProviderContainer;
class ZProviderElementBase;

// Common part of every provider: a process-wide constant that names a piece of state. The state itself lives
// in a ZProviderContainer, one element per provider, created on first use. Providers are compared by identity,
// so they can be neither copied nor moved. A per-user provider's state belongs to the signed-in owner: the
// container starts it afresh when the owner signs out or another one signs in (resetPerUserState).
class ZProviderBase {
public:
    ZProviderBase(QString name, bool autoDispose, bool perUser = false);
    virtual ~ZProviderBase();
    ZProviderBase(const ZProviderBase &) = delete;
    ZProviderBase &operator=(const ZProviderBase &) = delete;

    const QString &name() const { return _name; }
    bool isAutoDispose() const { return _autoDispose; }
    bool isPerUser() const { return _perUser; }

    virtual std::unique_ptr<ZProviderElementBase> createElement(ZProviderContainer &container) const = 0;

private:
    QString _name;
    bool _autoDispose;
    bool _perUser;
};
