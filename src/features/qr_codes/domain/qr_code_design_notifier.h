#pragma once

#include "features/qr_codes/domain/qr_code_design.h"
#include "features/qr_codes/domain/qr_code_design_record.h"
#include "features/qr_codes/domain/qr_code_design_state.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"

#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

class QuenlarLogger;
class ZQRCodeRepository;

// The active restaurant's saved card designs and the design to start from; rebuilt whenever the active
// restaurant changes. A failed load is an error state (not retried by itself); callers treat the designs as absent.
//
// Saves and deletions run strictly one after another in the order of the calls, a failed one not stopping the
// next. Each is bound to the restaurant that was active when it was called: when another restaurant became active
// meanwhile it does nothing (or, when its backend call was already sent, leaves the state alone and marks that
// restaurant for a fresh load). A load that overlapped a save or deletion of its restaurant is dropped; the
// mutation's own reload, or one reload after the last queued mutation, supplies the list. Failures are reported
// under their context and passed on.
class ZQrCodeDesignNotifier : public ZAsyncNotifier<ZQrCodeDesignState> {
public:
    QCoro::Task<ZQrCodeDesignState> build() override;

    // Stores the design for the active restaurant as its default design (a new row when it has no id). The stored
    // record, also when the state was not updated from it; none when nothing was stored.
    QCoro::Task<std::optional<ZQrCodeDesignRecord>> saveDesign(ZQrCodeDesign design);
    // Removes a saved design of the active restaurant; nothing while no list of it is loaded.
    QCoro::Task<void> deleteDesign(QString designId);

    struct Ledger;
    struct MutationContext {
        QString restaurantId;
        int generation = 0;
    };

private:
    static QCoro::Task<std::optional<ZQrCodeDesignRecord>> _save(std::shared_ptr<Ledger> ledger,
                                                                 std::shared_ptr<ZQRCodeRepository> repository,
                                                                 std::shared_ptr<QuenlarLogger> logger,
                                                                 MutationContext context, ZQrCodeDesign design);
    static QCoro::Task<void> _delete(std::shared_ptr<Ledger> ledger, std::shared_ptr<ZQRCodeRepository> repository,
                                     std::shared_ptr<QuenlarLogger> logger, MutationContext context, QString designId);

    std::shared_ptr<Ledger> _ledger;
};

extern const ZAsyncNotifierProvider<ZQrCodeDesignNotifier> qrCodeDesignNotifierProvider;
