#pragma once

#include <QString>

// `value` with exactly `decimals` digits after a point, in every locale (no grouping, no locale separator). A value
// halfway between two results takes the higher one ("4.25" -> "4.3", 12.5 with no decimals -> "13"), also when the
// binary fraction lies a hair below the half (87 / 20 is stored as 4.34999...). Values that are not finite give 0.
QString formatDecimal(double value, int decimals);
