#pragma once

#include "features/qr_codes/domain/qr_code_design.h"
#include "features/qr_codes/domain/qr_code_design_record.h"
#include "platform/backend/row_list.h"

#include <QList>
#include <QString>

#include <optional>

// The saved designs of one restaurant in the backend's order (defaults first, then oldest first), the design that
// exports and the designer start from, and the restaurant they belong to (none in the built-in default state).
// Immutable; no value equality, so every new state counts as a change.
class ZQrCodeDesignState {
public:
    ZQrCodeDesignState(QList<ZQrCodeDesignRecord> records, ZQrCodeDesign activeDesign,
                       std::optional<QString> restaurantId);

    // No records, the built-in default design, no restaurant.
    static ZQrCodeDesignState builtInDefault();
    // The state of `records`: the active design is that of the record with the id of `previousActiveDesign` (when
    // given, with an id that is not `deletedDesignId`), else that of the first default record, else the built-in
    // default design. The rows of the read that could not be read are counted in skippedRecords.
    static ZQrCodeDesignState fromRecords(const QString &restaurantId, ZRowList<ZQrCodeDesignRecord> records,
                                          const std::optional<ZQrCodeDesign> &previousActiveDesign = std::nullopt,
                                          const std::optional<QString> &deletedDesignId = std::nullopt);

    const QList<ZQrCodeDesignRecord> &records() const { return _records; }
    const ZQrCodeDesign &activeDesign() const { return _activeDesign; }
    const std::optional<QString> &restaurantId() const { return _restaurantId; }
    // Saved designs that could not be read, left out of records().
    int skippedRecords() const { return _skippedRecords; }

private:
    QList<ZQrCodeDesignRecord> _records;
    ZQrCodeDesign _activeDesign;
    std::optional<QString> _restaurantId;
    int _skippedRecords = 0;
};
