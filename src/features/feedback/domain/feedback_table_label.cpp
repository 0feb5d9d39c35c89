/*
 * Scans the tables in order and stops at the first id that matches, so later duplicates are
 * ignored.
 */
#include "features/feedback/domain/feedback_table_label.h"

std::optional<QString> resolveFeedbackTableLabel(const std::optional<QString> &tableId, const QList<TableModel> &tables)
{
    if (!tableId)
        return std::nullopt;
    for (const TableModel &table : tables) {
        if (table.id() == *tableId)
            return table.label();
    }
    return std::nullopt;
}
