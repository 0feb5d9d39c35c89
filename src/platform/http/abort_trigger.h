#pragma once

#include <QObject>

// Fires once; a request that carries it is aborted then (or at once, if it fired before the request started).
class ZAbortTrigger : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool isTriggered() const { return _triggered; }
    void trigger();

Q_SIGNALS:
    void triggered();

private:
    bool _triggered = false;
};
