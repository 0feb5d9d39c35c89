#pragma once

// What the dashboard's category card counts: only what guests ticked themselves (direct), or those ticks together
// with the AI analysis of written feedback (expanded).
enum class DashboardCategoryViewMode {
    direct,
    expanded,
};
