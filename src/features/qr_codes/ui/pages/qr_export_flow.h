#pragma once

#include "features/qr_codes/domain/qr_code_design.h"
#include "features/qr_codes/domain/qr_code_export_options.h"
#include "features/qr_codes/domain/qr_export_dialogs.h"
#include "features/qr_codes/domain/table_model.h"
#include "features/qr_codes/ui/widgets/qr_export_preview.h"
#include "platform/async/alive_flag.h"
#include "platform/async/owner_guard.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ZProviderContainer;
class ZRouterEngine;

// How a design save that the table page waits for ended; `pending` stands for one still running when the wait ran
// out.
enum class QrDesignSaveOutcome {
    saved,
    notSaved,
    pending,
};

// What the card designer is opened with for one export: the options remembered for the restaurant, the design
// still unsaved from the export before (none when it was saved), the remembered design, the restaurant that was
// active when the export started (none when no restaurant was loaded) with its name and logo, the tables, and the
// designer's title, confirm button, copies control and format.
struct QrExportDesignerRequest {
    ZQrCodeExportOptions options;
    std::optional<ZQrCodeDesign> pendingDesign;
    std::optional<ZQrCodeDesign> rememberedDesign;
    std::optional<QString> restaurantId;
    QList<TableModel> tables;
    QString restaurantName;
    std::optional<QString> restaurantLogoUrl;
    std::function<QString()> title;
    std::function<QString()> actionLabel;
    QString actionIcon;
    bool allowCopies = false;
    QRExportPreviewFormat format = QRExportPreviewFormat::image;
};

// Makes the system dialogs of an export for the page that runs it; tests give fakes.
using QrExportDialogsFactory = std::function<std::shared_ptr<ZQrExportDialogs>(QWidget *page)>;
extern const ZProvider<QrExportDialogsFactory> qrExportDialogsFactoryProvider;

// The exports of the table page: one card as PNG, all cards as PNG files into a folder, a PDF of one or all cards,
// and printing. Each opens the card designer first; when the owner confirms, the returned options are remembered
// for the next export of the same restaurant and their design is saved as the restaurant's default design while
// the cards are rendered and written. After the file step the flow waits at most 2 seconds for that save and then
// shows one notice for the file result and the save's outcome; a save that fails later is still told. Cancelling
// the designer does nothing. Every notice needs the view that started the export (and the flow) to be still
// there. The flow lives as long as its page; work still running when it goes ends without notices.
class QrExportFlow {
public:
    // The options the designer closed with, or none when it was cancelled.
    using OpenDesigner = std::function<QCoro::Task<std::optional<ZQrCodeExportOptions>>(QrExportDesignerRequest)>;
    // Stores a design as the restaurant's default design: the stored design, none when nothing was stored; may fail.
    using SaveDesign = std::function<QCoro::Task<std::optional<ZQrCodeDesign>>(ZQrCodeDesign design)>;
    // Whether the view that started an export is still shown.
    using IsMounted = std::function<bool()>;

    static constexpr std::chrono::milliseconds designSaveWait{2000};

    QrExportFlow(ZProviderContainer &container, QWidget *page, OpenDesigner openDesigner, SaveDesign saveDesign);
    ~QrExportFlow();
    QrExportFlow(const QrExportFlow &) = delete;
    QrExportFlow &operator=(const QrExportFlow &) = delete;

    QCoro::Task<void> saveTableImage(IsMounted view, TableModel table);
    QCoro::Task<void> saveTableImages(IsMounted view, QList<TableModel> tables);
    QCoro::Task<void> saveTablesPdf(IsMounted view, QList<TableModel> tables);
    QCoro::Task<void> printTables(IsMounted view, QList<TableModel> tables);

    // The remembered options, their restaurant and whether their design is still unsaved.
    ZQrCodeExportOptions exportOptions() const;
    std::optional<QString> exportOptionsRestaurantId() const;
    bool hasUnsavedExportDesign() const;

    // The first present of: the pending design, the design state's active design, the remembered design, the
    // design of the built-in template "classic-safe".
    static ZQrCodeDesign resolveInitialDesign(const std::optional<ZQrCodeDesign> &activeDesign,
                                              const std::optional<ZQrCodeDesign> &rememberedDesign,
                                              const std::optional<ZQrCodeDesign> &pendingDesign);
    // Opens the card designer above the router's current page for the request's restaurant: it follows that
    // restaurant's saved designs while it is open, and may save and delete named designs only while that
    // restaurant is still the active one with its designs loaded.
    static QCoro::Task<std::optional<ZQrCodeExportOptions>>
    openDesigner(ZProviderContainer &container, ZRouterEngine &router, QrExportDesignerRequest request);
    // Saves the design as the active restaurant's default design (ZQrCodeDesignNotifier::saveDesign).
    static QCoro::Task<std::optional<ZQrCodeDesign>> saveDefaultDesign(ZProviderContainer &container,
                                                                       ZQrCodeDesign design);

    struct State;

private:
    // The guard of an export (see owner_guard.h): holds the state, alive while this flow is.
    ZOwnerGuard _keepAlive() const { return ZOwnerGuard(_state, _alive.token()); }

    std::shared_ptr<State> _state;
    ZAliveFlag _alive;
};
