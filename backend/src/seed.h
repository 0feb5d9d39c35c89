#pragma once

#include "context.h"

namespace backend {

// Fills an empty database with the demo owner, two restaurants, their tables, a few hundred feedbacks of the
// last 90 days, weekly summaries, app links and versions, and writes the Windows update feed into storage.
// Deterministic from a fixed seed; only the time stamps follow the current time.
void seedDemo(BackendContext &context);
// For a database seeded before: gives the demo owner the demo password of this start, the one printed.
void renewDemoOwnerPassword(BackendContext &context);

} // namespace backend
