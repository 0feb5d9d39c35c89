#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

class ZProviderContainer;

// Makes `restaurantId` the selected restaurant (SelectedRestaurantIdNotifier::select). When the restaurant turns out
// to be gone (deleted by another console of the owner), the restaurants and the selection are read again and, while
// `context` is shown, the notice says so; other failures pass on.
QCoro::Task<void> chooseRestaurant(QPointer<QWidget> context, ZProviderContainer &container, QString restaurantId);
