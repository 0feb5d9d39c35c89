/*
 * Makes the context the QObject parent, which later deletes this watch.
 */
#include "platform/state/watch.h"

ZWatch::ZWatch(QObject *context, ZSubscription subscription) : QObject(context), _subscription(std::move(subscription))
{}

ZWatch::~ZWatch() = default;
