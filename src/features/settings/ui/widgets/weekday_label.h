#pragma once

#include <QString>

// The localized name of a stored schedule weekday, read as normalizeWeeklySummaryWeekday reads it (so anything
// that is not one of "monday" to "sunday" shows as Monday).
QString settingsWeekdayLabel(const QString &storedWeekday);
