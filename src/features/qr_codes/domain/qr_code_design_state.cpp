/*
 * Builds the state that holds a restaurant's designs and picks the one to start from. The pick
 * needs one pass over the records, which remembers the first match for each of two candidates and
 * then takes the better one. The chosen design comes from the rows just read, so a kept design
 * shows its stored values and not those of the previous active design.
 */
#include "features/qr_codes/domain/qr_code_design_state.h"

#include "features/qr_codes/domain/qr_code_template.h"

ZQrCodeDesignState::ZQrCodeDesignState(QList<ZQrCodeDesignRecord> records, ZQrCodeDesign activeDesign,
                                       std::optional<QString> restaurantId)
    : _records(std::move(records)), _activeDesign(std::move(activeDesign)), _restaurantId(std::move(restaurantId))
{}

ZQrCodeDesignState ZQrCodeDesignState::builtInDefault()
{
    return ZQrCodeDesignState({}, ZQrCodeTemplate::builtInDefaultDesign(), std::nullopt);
}

ZQrCodeDesignState ZQrCodeDesignState::fromRecords(const QString &restaurantId, ZRowList<ZQrCodeDesignRecord> read,
                                                   const std::optional<ZQrCodeDesign> &previousActiveDesign,
                                                   const std::optional<QString> &deletedDesignId)
{
    QList<ZQrCodeDesignRecord> records = std::move(read.rows);
    const ZQrCodeDesignRecord *kept = nullptr;
    const ZQrCodeDesignRecord *byDefault = nullptr;
    const std::optional<QString> keptId = previousActiveDesign ? previousActiveDesign->id() : std::nullopt;
    for (const ZQrCodeDesignRecord &record : records) {
        if (!byDefault && record.isDefault())
            byDefault = &record;
        // Without a deleted id the inequality is true for any kept id. If "b" was active and is
        // the deleted id, it is passed over even when the list still holds it, and the default
        // record is next in line.
        if (!kept && keptId && *keptId != deletedDesignId && record.id() == *keptId)
            kept = &record;
    }
    // Copies the design out while the pointers into `records` are still good; the list is moved
    // away in the next statement.
    ZQrCodeDesign active = kept        ? kept->design()
                           : byDefault ? byDefault->design()
                                       : ZQrCodeTemplate::builtInDefaultDesign();
    ZQrCodeDesignState state(std::move(records), std::move(active), restaurantId);
    state._skippedRecords = read.skipped;
    return state;
}
