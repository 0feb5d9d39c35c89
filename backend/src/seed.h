#pragma once

#include "context.h"

namespace backend {

// Fills an empty database with the demo owner, two restaurants, their tables, a few hundred feedbacks of the
// last 90 days, weekly summaries, app links and versions, and writes the Windows update feed into storage.
// Deterministic from a fixed seed; only the time stamps follow the current time.
void seedDemo(BackendContext &context);
// Fills an empty database with the demo owner and one restaurant, "Bench Kitchen", with four tables and `count`
// feedbacks spread over the last six days (all of them inside the dashboard's default week), in one transaction.
void seedBench(BackendContext &context, int count);
// For a database seeded before: gives the demo owner the demo password of this start, the one printed.
void renewDemoOwnerPassword(BackendContext &context);

} // namespace backend
