#pragma once

#include <QString>

#include <optional>

// The location of the AI insights screen: "/insights/" followed by the summary id as a URI component (every
// character but ASCII letters, digits and - _ . ! ~ * ' ( ) percent-encoded from its UTF-8 bytes) when an id is
// given and not empty, else "/insights". The id is not trimmed.
QString insightsLocation(const std::optional<QString> &selectedSummaryId = std::nullopt);
