#pragma once

#include "features/restaurant/domain/restaurant_model.h"

#include <QCoroTask>

#include <optional>

class QWidget;
class ZProviderContainer;

// Adds a further restaurant: waits for the restaurant list, asks for the name in AddRestaurantNameDialog, creates
// the restaurant and makes it the selected one. Completes with the new restaurant, or none when the user cancelled,
// `context` went away meanwhile or a step failed; failures are reported and shown as error notices (while
// `context` is still shown). Never fails itself.
QCoro::Task<std::optional<RestaurantModel>> runAddRestaurantFlow(QWidget *context, ZProviderContainer &container);
