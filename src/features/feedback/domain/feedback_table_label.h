#pragma once

#include "features/qr_codes/domain/table_model.h"

#include <QList>
#include <QString>

#include <optional>

// The label of the first of `tables` whose id is `tableId`; none without an id or when no table has it (a
// deleted table).
std::optional<QString> resolveFeedbackTableLabel(const std::optional<QString> &tableId,
                                                 const QList<TableModel> &tables);
