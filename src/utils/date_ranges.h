#pragma once

#include <QDateTime>

// The start of the 24-hour period that ends at `now`: exactly 86,400 seconds earlier, whatever the calendar or
// daylight-saving time does in between.
QDateTime last24HoursStart(const QDateTime &now);
