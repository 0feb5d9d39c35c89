/*
 * Takes tables from the table page to image files, a PDF or the printer. A run opens the designer,
 * remembers the options it returns, starts saving their design in the background, builds and
 * delivers the cards through the export service, and then tells how the file and the design fared.
 * The three file exports share runFileExport; printing goes the same way by hand, with one more
 * check before the print dialog. Runs share one State through FlowHold, and because a wait can
 * outlast the flow, its page or the view, they ask for these again afterwards.
 */
#include "features/qr_codes/ui/pages/qr_export_flow.h"

#include "features/qr_codes/domain/qr_code_design_notifier.h"
#include "features/qr_codes/domain/qr_code_export_item.h"
#include "features/qr_codes/domain/qr_code_export_service.h"
#include "features/qr_codes/domain/qr_code_template.h"
#include "features/qr_codes/domain/qr_designer_state.h"
#include "features/qr_codes/domain/qr_export_failure.h"
#include "features/qr_codes/domain/qr_export_naming.h"
#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "features/qr_codes/ui/pages/qr_export_preview_page.h"
#include "features/qr_codes/ui/widgets/qt_qr_export_dialogs.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/app/heap.h"
#include "platform/async/completion.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/with_timeout.h"
#include "platform/files/file_write_failure.h"
#include "platform/state/provider_container.h"
#include "platform/state/watch.h"
#include "providers/data_providers.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/message_toast.h"
#include "utils/app_error.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

using enum ZQrCodesStrings;

// Holds a factory instead of the dialogs themselves, because they need the page they belong to,
// and that is known when a flow is constructed. The constructor calls the factory once and gives
// the result to its export service.
const ZProvider<QrExportDialogsFactory> qrExportDialogsFactoryProvider{
    QStringLiteral("qrExportDialogsFactoryProvider"), [](ZRef &) -> QrExportDialogsFactory {
        return [](QWidget *page) -> std::shared_ptr<ZQrExportDialogs> {
            return std::make_shared<ZQtQrExportDialogs>(page);
        };
    }};

// Lives behind a shared pointer so that a running export can still reach it after its flow is
// destroyed. The container is not owned. The four fields from `options` on describe one thing and
// are changed together.
struct QrExportFlow::State {
    ZProviderContainer *container = nullptr;
    QPointer<QWidget> page;
    OpenDesigner openDesigner;
    SaveDesign saveDesign;
    std::shared_ptr<ZQrCodeExportService> service;
    // The options last returned by the designer for the restaurant below; `serial` moves on whenever they are
    // replaced, so a save can tell whether its design is still the remembered one.
    ZQrCodeExportOptions options;
    // None before the first export and while no restaurant is active. Options are handed to the
    // designer again just when this equals the restaurant captured at the next opening.
    std::optional<QString> optionsRestaurantId;
    // True from the moment the designer returns a design until that design is stored. While it is
    // true, the next opening gets the design as the pending one, which goes before the saved
    // active design.
    bool unsaved = false;
    quint64 serial = 0;
};

namespace {

using Outcome = QrDesignSaveOutcome;
using StatePtr = std::shared_ptr<QrExportFlow::State>;

// What a running export holds of its flow: `state` stays valid memory, `alive` is false once the flow is gone.
struct FlowHold {
    // A pointer taken before a wait still points to valid memory afterwards, but no longer proves
    // that the flow is there; call live() again after the wait.
    StatePtr state;
    ZOwnerGuard alive;

    // The state while the flow is there, else null.
    StatePtr live() const { return alive ? state : nullptr; }
};

// What opening the designer gives when the owner confirms.
struct Submission {
    ZQrCodeExportOptions options;
    // The name captured before the designer opened, so the cards carry the name the designer was
    // given even if the restaurant was changed meanwhile.
    QString restaurantName;
    // None when the options carry no design.
    std::optional<ZCompletion<Outcome>> designSave;
};

// A snapshot taken once per export, before the designer opens. Comparing `id` with the active
// restaurant later shows whether the owner has switched; the fields stay empty when no restaurant
// is loaded.
struct CapturedRestaurant {
    std::optional<QString> id;
    QString name;
    std::optional<QString> logoUrl;
};

// The kind of export, as the designer and the notices need it.
struct ExportKind {
    QRExportPreviewFormat format;
    // Title and action label are functions, so their text is looked up when they are called and
    // not fixed when the export starts.
    std::function<QString()> title;
    std::function<QString()> actionLabel;
    QString actionIcon;
    bool allowCopies;
    bool isPrint;
};

// None while the restaurant is loading or has failed, and also when it has loaded but there is
// none. isData is asked besides the value because a provider that is being read again can still
// hand out its earlier value. A reload therefore makes comparisons with a captured id fail, which
// stops saves rather than letting them go to a doubtful restaurant.
std::optional<QString> activeRestaurantId(ZProviderContainer &container)
{
    const auto active = container.read(restaurantNotifierProvider);
    if (const auto *restaurant = active.valueOrNull(); active.isData() && restaurant && *restaurant)
        return (*restaurant)->id();
    return std::nullopt;
}

CapturedRestaurant captureRestaurant(ZProviderContainer &container)
{
    CapturedRestaurant captured;
    const auto active = container.read(restaurantNotifierProvider);
    if (const auto *restaurant = active.valueOrNull(); active.isData() && restaurant && *restaurant) {
        captured.id = (*restaurant)->id();
        captured.name = (*restaurant)->name();
        captured.logoUrl = (*restaurant)->logoUrl();
    }
    return captured;
}

// Keeps the order of the tables, one item for each; writeImages later pairs items and images by
// index.
QList<ZQrCodeExportItem> exportItems(const QList<TableModel> &tables, const QString &restaurantName)
{
    QList<ZQrCodeExportItem> items;
    for (const TableModel &table : tables)
        items << ZQrCodeExportItem{table.label(), table.qrUrl(), restaurantName};
    return items;
}

// A null state or a page that has been destroyed drops the notice quietly, so callers may pass
// what live() gave them.
void showNotice(const StatePtr &state, ZMessageToast::Kind kind, const QString &text)
{
    if (state && state->page && state->container)
        state->container->read(messageToastProvider)->show(kind, state->page, text);
}

// Tells whether a finished save may still touch the remembered options. If the save began at
// serial 3 and a second export has moved it to 4, the answer is false and the newer design is left
// alone. The restaurant is compared twice: with the active one, and with the one the options
// belong to.
bool isCurrentExportDesign(const FlowHold &flow, quint64 serial, const QString &capturedId)
{
    const StatePtr state = flow.live();
    return state && state->page && state->serial == serial && activeRestaurantId(*state->container) == capturedId
           && state->optionsRestaurantId == capturedId;
}

// Saves the exported design; never fails.
QCoro::Task<void> saveExportDesign(FlowHold flow, ZQrCodeDesign design, quint64 serial,
                                   std::optional<QString> capturedId, std::optional<QString> logoUrl,
                                   ZCompletion<Outcome> outcome)
{
    // `outcome` is completed both on this early way out and at the end, because finishExportAction
    // and observeLateDesignSaveFailure wait for it. A new way out has to complete it as well.
    const StatePtr state = flow.live();
    if (!state || !capturedId || activeRestaurantId(*state->container) != capturedId) {
        outcome.complete(Outcome::notSaved);
        co_return;
    }
    // A copy in this coroutine's frame, so the function and what it captured last as long as the
    // save that is awaited below.
    const QrExportFlow::SaveDesign save = state->saveDesign;
    const ZQrCodeDesign toStore = ZQrDesignerState::withoutInjectedRestaurantLogo(design, logoUrl);
    std::optional<ZQrCodeDesign> stored;
    try {
        QCoro::Task<std::optional<ZQrCodeDesign>> saving = save(toStore);
        stored = co_await std::move(saving);
    } catch (...) {
        // The design state holder has told the failure already.
        stored.reset();
    }
    // Checked after the wait, since the owner may have exported again or changed restaurant
    // meanwhile. The stored form replaces the remembered design, and as that replaces the options,
    // the serial moves on. On failure the options stay as they are: the serial stands still and
    // `unsaved` brings the design back at the next opening.
    if (isCurrentExportDesign(flow, serial, *capturedId)) {
        const StatePtr current = flow.live();
        if (stored) {
            current->options = current->options.copyWith(stored);
            current->unsaved = false;
            ++current->serial;
        } else {
            current->unsaved = true;
        }
    }
    // Comes last, so whoever waits finds the state up to date. It tells how the save itself went,
    // even when the result was too old to be remembered.
    outcome.complete(stored ? Outcome::saved : Outcome::notSaved);
}

// Opens the designer; none when it was cancelled or the view went away meanwhile.
QCoro::Task<std::optional<Submission>> showExportPreviewPage(FlowHold flow, QrExportFlow::IsMounted view,
                                                             QList<TableModel> tables, ExportKind kind)
{
    const StatePtr state = flow.live();
    if (!state)
        co_return std::nullopt;
    const CapturedRestaurant captured = captureRestaurant(*state->container);
    // Options belong to one restaurant. After a switch they start afresh, and the raised serial
    // keeps a save still running for the earlier restaurant from writing into the new options. Two
    // captures without a restaurant count as equal, so the options are kept then.
    if (captured.id != state->optionsRestaurantId) {
        state->optionsRestaurantId = captured.id;
        state->options = ZQrCodeExportOptions();
        state->unsaved = false;
        ++state->serial;
    }
    if (!view())
        co_return std::nullopt;
    QrExportDesignerRequest request;
    request.options = state->options;
    request.rememberedDesign = state->options.design();
    // The same design may go in twice: as the remembered one, which gives way to a saved active
    // design, and as the pending one, which does not.
    if (state->unsaved)
        request.pendingDesign = state->options.design();
    request.restaurantId = captured.id;
    request.tables = tables;
    request.restaurantName = captured.name;
    request.restaurantLogoUrl = captured.logoUrl;
    request.title = kind.title;
    request.actionLabel = kind.actionLabel;
    request.actionIcon = kind.actionIcon;
    request.allowCopies = kind.allowCopies;
    request.format = kind.format;
    const QrExportFlow::OpenDesigner open = state->openDesigner;
    QCoro::Task<std::optional<ZQrCodeExportOptions>> opening = open(std::move(request));
    const std::optional<ZQrCodeExportOptions> returned = co_await std::move(opening);
    const StatePtr after = flow.live();
    // Four ways to end without an export: the owner cancelled, the flow is gone, its page was
    // destroyed, or the view is no longer mounted.
    if (!returned || !after || !after->page || !view())
        co_return std::nullopt;

    Submission submission{*returned, captured.name, std::nullopt};
    const std::optional<ZQrCodeDesign> design = returned->design();
    // Without a captured restaurant this fails too: the export still goes on with the returned
    // options, but they are not remembered and a design counts as not saved.
    if (captured.id && activeRestaurantId(*after->container) == captured.id) {
        after->options = *returned;
        after->optionsRestaurantId = captured.id;
        // Set before the save begins, so a designer opened while it is still running gets the new
        // design and not the older saved one.
        after->unsaved = design.has_value();
        const quint64 serial = ++after->serial;
        if (design) {
            // The completion is copied into the submission and into the save; the copies share one
            // result, which is how the export learns how the save ended.
            ZCompletion<Outcome> outcome;
            submission.designSave = outcome;
            // Not awaited: the cards are built while the design is being saved, and
            // finishExportAction brings the two together.
            fireAndForget(saveExportDesign(flow, *design, serial, captured.id, captured.logoUrl, outcome),
                          QStringLiteral("QrExportFlow.saveDesign"));
        }
    } else if (design) {
        // Another restaurant is active now: nothing is remembered and the design is not saved.
        ZCompletion<Outcome> outcome;
        outcome.complete(Outcome::notSaved);
        submission.designSave = outcome;
    }
    co_return submission;
}

// Picks at most one notice. A design that was not saved comes first, in different words depending
// on whether a file was written, the cards were printed or neither happened. Otherwise a written
// file is told as a success. A print that went well and an export that ended without a file are
// passed over in silence.
void showOutcome(const FlowHold &flow, const QrExportFlow::IsMounted &view, bool fileResult, Outcome outcome,
                 bool isPrint)
{
    const StatePtr state = flow.live();
    if (!state || !state->page || !view())
        return;
    if (outcome == Outcome::notSaved) {
        if (fileResult)
            showNotice(state, ZMessageToast::Kind::error,
                       ::tr(isPrint ? designSavePrintFailedToast : designSaveFailedToast));
        else
            showNotice(state, ZMessageToast::Kind::error, ::tr(qrDesignerDesignSaveFailedToast));
        return;
    }
    if (fileResult && !isPrint)
        showNotice(state, ZMessageToast::Kind::success, ::tr(fileSavedToast));
}

// Tells a save that ends as not saved after the notice of its export was shown.
QCoro::Task<void> observeLateDesignSaveFailure(FlowHold flow, QrExportFlow::IsMounted view, bool fileResult,
                                               ZCompletion<Outcome> designSave, bool isPrint)
{
    // A late success stays silent, because the notice shown earlier already took the save for
    // granted.
    const Outcome outcome = co_await designSave.wait();
    if (outcome == Outcome::notSaved)
        showOutcome(flow, view, fileResult, outcome, isPrint);
}

QCoro::Task<void> finishExportAction(FlowHold flow, QrExportFlow::IsMounted view, bool fileResult,
                                     std::optional<ZCompletion<Outcome>> designSave, bool isPrint)
{
    // Without a design there is nothing to wait for. Passing `saved` leaves the notice to depend
    // on the file result alone.
    if (!designSave) {
        showOutcome(flow, view, fileResult, Outcome::saved, isPrint);
        co_return;
    }
    // `pending` means that the wait ran out or failed. The save runs in a task of its own, so
    // ending this wait does not end the save.
    Outcome outcome = Outcome::pending;
    try {
        QCoro::Task<Outcome> waiting =
            withTimeout(designSave->wait(), QrExportFlow::designSaveWait, QStringLiteral("QR design save"));
        outcome = co_await std::move(waiting);
    } catch (...) {
        outcome = Outcome::pending;
    }
    if (!view())
        co_return;
    if (outcome == Outcome::pending) {
        // The owner is not kept waiting for a slow save: the file result is told as though the
        // design were saved, and the observer started next speaks up if that proves wrong.
        showOutcome(flow, view, fileResult, Outcome::saved, isPrint);
        fireAndForget(observeLateDesignSaveFailure(flow, view, fileResult, *designSave, isPrint),
                      QStringLiteral("QrExportFlow.observeDesignSave"));
        co_return;
    }
    showOutcome(flow, view, fileResult, outcome, isPrint);
}

// What the owner is told of a failed export: the cause when retrying cannot help or the logo is to blame.
QString exportFailureText(const std::exception_ptr &failure)
{
    // Goes from the particular to the general: a cause known to the export itself, then a place
    // that could not be written, then the general message with exportFailedToast as its fallback
    // text.
    if (const std::optional<ZQrExportFailure::Cause> cause = ZQrExportFailure::causeOf(failure))
        return ::tr(*cause == ZQrExportFailure::Cause::qrTooSmall ? qrExportQrTooSmallToast : qrExportLogoFailedToast);
    if (const std::optional<ZFileWriteFailure> unwritten = ZFileWriteFailure::of(failure)) {
        // A file is told by its name alone, a folder by its full path: "C:/Cards/bar.png" becomes
        // "bar.png", while the folder "C:/Cards" is shown on Windows with backslashes.
        const bool file = unwritten->place() == ZFileWriteFailure::Place::file;
        const QString name =
            file ? QFileInfo(unwritten->path()).fileName() : QDir::toNativeSeparators(unwritten->path());
        return ::trArgs(file ? exportFileNotWrittenToast : exportFolderNotWritableToast,
                        {{QStringLiteral("name"), name}});
    }
    return ZAppError::message(failure, ::tr(exportFailedToast));
}

// The design save is watched with `fileResult` false, since no export succeeded: should the save
// fail as well, the notice is the one about the design alone. Nothing is shown once the view is
// gone.
void reportFailure(const FlowHold &flow, const QrExportFlow::IsMounted &view, const std::exception_ptr &failure,
                   const std::optional<ZCompletion<Outcome>> &designSave, bool isPrint)
{
    const StatePtr state = flow.live();
    if (!state || !view())
        return;
    showNotice(state, ZMessageToast::Kind::error, exportFailureText(failure));
    // After the error notice, so a design save that did not succeed is told as well.
    if (designSave)
        fireAndForget(observeLateDesignSaveFailure(flow, view, false, *designSave, isPrint),
                      QStringLiteral("QrExportFlow.observeDesignSave"));
}

using FileStep = std::function<QCoro::Task<bool>(std::shared_ptr<ZQrCodeExportService> service)>;

// Common part of the file exports after the designer: announce, run the step, give memory back,
// then tell the outcome. `step` builds and writes; its bool says whether there is a file to
// report, and a failure comes as an exception.
QCoro::Task<void> runSaveAction(FlowHold flow, QrExportFlow::IsMounted view, Submission submission, FileStep step)
{
    const StatePtr state = flow.live();
    if (!state)
        co_return;
    showNotice(state, ZMessageToast::Kind::info, ::tr(preparingExport));
    // A pointer of its own keeps the service alive through the step, even if the flow is destroyed
    // meanwhile.
    const std::shared_ptr<ZQrCodeExportService> service = state->service;
    bool result = false;
    // Kept for later instead of being told in the handler, so that the heap release and the view
    // check come first on both ways.
    std::exception_ptr failure;
    try {
        QCoro::Task<bool> writing = step(service);
        result = co_await std::move(writing);
    } catch (...) {
        failure = std::current_exception();
    }
    // The cards and files of the export are freed: their heap goes back.
    ZHeap::releaseAfterLargeWork();
    if (!view())
        co_return;
    if (failure) {
        reportFailure(flow, view, failure, submission.designSave, false);
        co_return;
    }
    QCoro::Task<void> finishing = finishExportAction(flow, view, result, submission.designSave, false);
    co_await std::move(finishing);
}

QCoro::Task<bool> writeOneImage(std::shared_ptr<ZQrCodeExportService> service, ZQrCodeExportItem item,
                                ZQrCodeExportOptions options)
{
    // The image is finished before savePng is called, so a card that cannot be drawn fails before
    // anything is saved. The other two writers keep this order.
    QCoro::Task<QByteArray> building = service->buildPng(item, options);
    const QByteArray bytes = co_await std::move(building);
    const QString name = ZQrCodeExportService::pngFileName(item.label);
    QCoro::Task<bool> saving = service->savePng(bytes, name);
    const bool saved = co_await std::move(saving);
    co_return saved;
}

QCoro::Task<bool> writeImages(std::shared_ptr<ZQrCodeExportService> service, QList<ZQrCodeExportItem> items,
                              ZQrCodeExportOptions options)
{
    QCoro::Task<QList<QByteArray>> building = service->buildPngs(items, options);
    QList<QByteArray> images = co_await std::move(building);
    QList<ZQrCodeNamedBytes> files;
    // Carried through the whole loop: labels that become the same text once sanitised ask for the
    // same file name, and uniqueFileName needs the names given so far to tell them apart.
    QSet<QString> used;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString name = ZQrExportNaming::uniqueFileName(
            ZQrCodeExportService::sanitizeFileName(items.at(i).label) + QStringLiteral("_qr.png"), used);
        // Relies on buildPngs returning one image per item in the order of the items. The bytes
        // are moved out, so `images` is spent after the loop.
        files.append(ZQrCodeNamedBytes{name, std::move(images[i])});
    }
    QCoro::Task<bool> saving = service->savePngs(files);
    const bool saved = co_await std::move(saving);
    co_return saved;
}

QCoro::Task<bool> writePdf(std::shared_ptr<ZQrCodeExportService> service, QList<ZQrCodeExportItem> items,
                           ZQrCodeExportOptions options)
{
    QCoro::Task<QByteArray> building = service->buildPdf(items, options);
    const QByteArray bytes = co_await std::move(building);
    // One table gives the file its label; several share a fixed name, as no single label would
    // fit.
    const QString name = items.size() == 1 ? ZQrCodeExportService::pdfFileName(items.first().label)
                                           : QStringLiteral("quenlar_qr_codes.pdf");
    QCoro::Task<bool> saving = service->savePdf(bytes, name);
    const bool saved = co_await std::move(saving);
    co_return saved;
}

ExportKind imageKind(bool several)
{
    // The two flags at the end are allowCopies and isPrint, in that order: copies are offered for
    // the PDF and print exports, not for images.
    return {QRExportPreviewFormat::image,
            [several] { return ::tr(several ? exportPreviewSaveImagesTitle : exportPreviewSaveImageTitle); },
            [] { return ::tr(ZGeneralStrings::save); },
            QStringLiteral("save"),
            false,
            false};
}

// The step is made after the owner confirms, because it needs the options and the restaurant name
// of the submission. A cancelled designer ends the export without a notice.
QCoro::Task<void> runFileExport(FlowHold flow, QrExportFlow::IsMounted view, QList<TableModel> tables, ExportKind kind,
                                std::function<FileStep(const Submission &)> makeStep)
{
    QCoro::Task<std::optional<Submission>> opening = showExportPreviewPage(flow, view, tables, kind);
    const std::optional<Submission> submission = co_await std::move(opening);
    if (!submission)
        co_return;
    const FileStep step = makeStep(*submission);
    QCoro::Task<void> running = runSaveAction(flow, view, *submission, step);
    co_await std::move(running);
}

// The loaded saved designs of the captured restaurant, or none (loading, failed, another restaurant's).
std::optional<ZQrCodeDesignState> capturedDesignState(ZProviderContainer &container,
                                                      const std::optional<QString> &capturedId)
{
    // The strict reading, used to decide whether designs may be changed: a list that is being read
    // again does not count. shownDesignState below is the lenient one and serves display alone.
    if (!capturedId)
        return std::nullopt;
    const auto designs = container.read(qrCodeDesignNotifierProvider);
    if (!designs.isData() || designs.value().restaurantId() != capturedId)
        return std::nullopt;
    return designs.value();
}

// The saved designs the designer lists: the loaded ones, and while they are read again, the ones read before.
std::optional<ZQrCodeDesignState> shownDesignState(ZProviderContainer &container,
                                                   const std::optional<QString> &capturedId)
{
    if (!capturedId)
        return std::nullopt;
    const auto designs = container.read(qrCodeDesignNotifierProvider);
    const ZQrCodeDesignState *shown = designs.valueOrNull();
    // An earlier list is good enough to show during a reload, but not after a failed one, nor when
    // it belongs to another restaurant.
    if (!shown || designs.hasError() || shown->restaurantId() != capturedId)
        return std::nullopt;
    return *shown;
}

// Asked when the designer is given its save and delete actions and again when one of them runs,
// because the restaurant or the list may have changed in between.
bool canMutateCapturedRestaurant(ZProviderContainer &container, const std::optional<QString> &capturedId)
{
    return capturedId && activeRestaurantId(container) == capturedId
           && capturedDesignState(container, capturedId).has_value();
}

QCoro::Task<std::optional<ZQrCodeDesignRecord>> saveNamedDesign(ZProviderContainer *container,
                                                                std::optional<QString> capturedId, ZQrCodeDesign design)
{
    if (!canMutateCapturedRestaurant(*container, capturedId))
        co_return std::nullopt;
    ZQrCodeDesign::Changes changes;
    // The copy goes without an id, so it reaches saveDesign as a new design and not under the id
    // of the one it was made from.
    changes.clearId = true;
    const auto notifier = container->readNotifier(qrCodeDesignNotifierProvider);
    QCoro::Task<std::optional<ZQrCodeDesignRecord>> saving = notifier->saveDesign(design.copyWith(changes));
    std::optional<ZQrCodeDesignRecord> record = co_await std::move(saving);
    co_return record;
}

QCoro::Task<void> deleteNamedDesign(ZProviderContainer *container, std::optional<QString> capturedId,
                                    ZQrCodeDesignRecord record)
{
    // A record of another restaurant is left alone without a notice, as is any request made while
    // the designs are not loaded.
    if (!capturedId || record.restaurantId() != *capturedId || !canMutateCapturedRestaurant(*container, capturedId))
        co_return;
    const auto notifier = container->readNotifier(qrCodeDesignNotifierProvider);
    QCoro::Task<void> deleting = notifier->deleteDesign(record.id());
    co_await std::move(deleting);
}

// The designer's arguments as the restaurant and its saved designs stand now.
QRExportPreviewPage::Arguments designerArguments(ZProviderContainer &container, const QrExportDesignerRequest &request)
{
    // Runs at the opening and again at each refresh, so it works from the unchanged request and
    // the current providers and alters neither.
    const std::optional<ZQrCodeDesignState> designs = shownDesignState(container, request.restaurantId);
    std::optional<ZQrCodeDesign> activeDesign;
    if (designs)
        activeDesign = designs->activeDesign();
    QRExportPreviewPage::Arguments arguments;
    // resolveInitialDesign has a built-in template as its last resort, so the designer starts with
    // a design even on the very first export.
    arguments.initialOptions = request.options.copyWith(
        QrExportFlow::resolveInitialDesign(activeDesign, request.rememberedDesign, request.pendingDesign));
    arguments.tables = request.tables;
    arguments.restaurantName = request.restaurantName;
    arguments.restaurantLogoUrl = request.restaurantLogoUrl;
    if (designs) {
        arguments.savedDesigns = designs->records();
        arguments.skippedSavedDesigns = designs->skippedRecords();
    }
    // Otherwise both actions stay unset, for example while the list is being read again; the
    // refresh that follows the loaded list sets them.
    if (canMutateCapturedRestaurant(container, request.restaurantId)) {
        // The actions hold the container by address, so it has to outlive the designer that calls
        // them.
        ZProviderContainer *owner = &container;
        const std::optional<QString> capturedId = request.restaurantId;
        arguments.onSaveDesign = [owner, capturedId](ZQrCodeDesign design) {
            return saveNamedDesign(owner, capturedId, std::move(design));
        };
        arguments.onDeleteDesign = [owner, capturedId](ZQrCodeDesignRecord record) {
            return deleteNamedDesign(owner, capturedId, std::move(record));
        };
    }
    arguments.title = request.title;
    arguments.actionLabel = request.actionLabel;
    arguments.actionIcon = request.actionIcon;
    arguments.allowCopies = request.allowCopies;
    arguments.format = request.format;
    return arguments;
}

} // namespace

QrExportFlow::QrExportFlow(ZProviderContainer &container, QWidget *page, OpenDesigner openDesigner,
                           SaveDesign saveDesign)
    : _state(std::make_shared<State>())
{
    // Kept by address, so the container must outlive the flow. The page is held by a QPointer,
    // which turns null when the widget is destroyed.
    _state->container = &container;
    _state->page = page;
    _state->openDesigner = std::move(openDesigner);
    _state->saveDesign = std::move(saveDesign);
    _state->service = std::make_shared<ZQrCodeExportService>(container.read(qrExportDialogsFactoryProvider)(page));
}

// Does not stop running exports: they hold the state through their own pointers, see through
// `alive` that the flow is gone, and free the state when the last of them ends.
QrExportFlow::~QrExportFlow() = default;

ZQrCodeExportOptions QrExportFlow::exportOptions() const { return _state->options; }

std::optional<QString> QrExportFlow::exportOptionsRestaurantId() const { return _state->optionsRestaurantId; }

bool QrExportFlow::hasUnsavedExportDesign() const { return _state->unsaved; }

QCoro::Task<void> QrExportFlow::saveTableImage(IsMounted view, TableModel table)
{
    // Taken before the first wait, because `this` may be gone after it. From here on the export
    // works with the hold and its own copies.
    const FlowHold flow{_state, _keepAlive()};
    const QList<TableModel> tables{table};
    const ExportKind kind = imageKind(false);
    const std::function<FileStep(const Submission &)> makeStep = [table](const Submission &submission) -> FileStep {
        const ZQrCodeExportItem item{table.label(), table.qrUrl(), submission.restaurantName};
        const ZQrCodeExportOptions options = submission.options;
        // The lambda is no coroutine: it hands copies to writeOneImage, whose frame owns them, so
        // the running task does not depend on the lambda's captures. The other exports build their
        // steps in the same way.
        return [item, options](std::shared_ptr<ZQrCodeExportService> service) {
            return writeOneImage(std::move(service), item, options);
        };
    };
    QCoro::Task<void> exporting = runFileExport(flow, view, tables, kind, makeStep);
    co_await std::move(exporting);
}

QCoro::Task<void> QrExportFlow::saveTableImages(IsMounted view, QList<TableModel> tables)
{
    // Without tables there is nothing to design, so the designer is not opened.
    if (tables.isEmpty())
        co_return;
    const FlowHold flow{_state, _keepAlive()};
    const ExportKind kind = imageKind(true);
    const std::function<FileStep(const Submission &)> makeStep = [tables](const Submission &submission) -> FileStep {
        const QList<ZQrCodeExportItem> items = exportItems(tables, submission.restaurantName);
        const ZQrCodeExportOptions options = submission.options;
        return [items, options](std::shared_ptr<ZQrCodeExportService> service) {
            return writeImages(std::move(service), items, options);
        };
    };
    QCoro::Task<void> exporting = runFileExport(flow, view, tables, kind, makeStep);
    co_await std::move(exporting);
}

QCoro::Task<void> QrExportFlow::saveTablesPdf(IsMounted view, QList<TableModel> tables)
{
    if (tables.isEmpty())
        co_return;
    const FlowHold flow{_state, _keepAlive()};
    // One table and several differ in the title here and, by the same count, in the file name that
    // writePdf picks.
    const bool one = tables.size() == 1;
    const ExportKind kind{QRExportPreviewFormat::pdf,
                          [one] { return ::tr(one ? exportPreviewSavePdfTitle : exportPreviewSaveAllPdfTitle); },
                          [] { return ::tr(ZGeneralStrings::save); },
                          QStringLiteral("save"),
                          true,
                          false};
    const std::function<FileStep(const Submission &)> makeStep = [tables](const Submission &submission) -> FileStep {
        const QList<ZQrCodeExportItem> items = exportItems(tables, submission.restaurantName);
        const ZQrCodeExportOptions options = submission.options;
        return [items, options](std::shared_ptr<ZQrCodeExportService> service) {
            return writePdf(std::move(service), items, options);
        };
    };
    QCoro::Task<void> exporting = runFileExport(flow, view, tables, kind, makeStep);
    co_await std::move(exporting);
}

QCoro::Task<void> QrExportFlow::printTables(IsMounted view, QList<TableModel> tables)
{
    if (tables.isEmpty())
        co_return;
    const FlowHold flow{_state, _keepAlive()};
    const bool one = tables.size() == 1;
    const ExportKind kind{QRExportPreviewFormat::pdf,
                          [one] { return ::tr(one ? exportPreviewPrintTitle : exportPreviewPrintAllTitle); },
                          [] { return ::tr(printExportAction); },
                          QStringLiteral("print"),
                          true,
                          true};
    // Printing does not go through runFileExport: building the sheets and printing them are two
    // steps with a view check between them, which a single FileStep could not offer.
    QCoro::Task<std::optional<Submission>> opening = showExportPreviewPage(flow, view, tables, kind);
    const std::optional<Submission> submission = co_await std::move(opening);
    if (!submission || !view())
        co_return;
    const StatePtr state = flow.live();
    if (!state)
        co_return;
    showNotice(state, ZMessageToast::Kind::info, ::tr(preparingExport));
    const std::shared_ptr<ZQrCodeExportService> service = state->service;
    // The document name for the print job: the label of a single table, else the translated page
    // title.
    const QString documentName = tables.size() == 1 ? tables.first().label() : ::tr(qrCodesTitle);
    bool printed = false;
    std::exception_ptr failure;
    try {
        // Every card is drawn before the print dialog opens: a card that cannot be made sends nothing to a printer.
        QCoro::Task<ZQrCodeExportService::PrintSheets> building =
            service->buildPrintSheets(exportItems(tables, submission->restaurantName), submission->options);
        ZQrCodeExportService::PrintSheets sheets = co_await std::move(building);
        // If the owner left the page while the cards were being drawn, the export ends here and no
        // print dialog opens.
        if (!view())
            co_return;
        QCoro::Task<bool> printing = service->printSheets(std::move(sheets), documentName);
        printed = co_await std::move(printing);
    } catch (...) {
        failure = std::current_exception();
    }
    // The sheets were local to the try block or moved into printSheets, so nothing here holds on
    // to them any more.
    ZHeap::releaseAfterLargeWork();
    if (!view())
        co_return;
    if (failure) {
        reportFailure(flow, view, failure, submission->designSave, true);
        co_return;
    }
    QCoro::Task<void> finishing = finishExportAction(flow, view, printed, submission->designSave, true);
    co_await std::move(finishing);
}

ZQrCodeDesign QrExportFlow::resolveInitialDesign(const std::optional<ZQrCodeDesign> &activeDesign,
                                                 const std::optional<ZQrCodeDesign> &rememberedDesign,
                                                 const std::optional<ZQrCodeDesign> &pendingDesign)
{
    // A pending design is the owner's latest work and not stored yet, so it wins: after a failed
    // save the designer shows it again instead of the older saved one. A saved active design goes
    // before the remembered one, which may be out of date if designs were changed elsewhere.
    if (pendingDesign)
        return *pendingDesign;
    if (activeDesign)
        return *activeDesign;
    if (rememberedDesign)
        return *rememberedDesign;
    return ZQrCodeTemplate::classicSafe().toDesign();
}

QCoro::Task<std::optional<ZQrCodeExportOptions>>
QrExportFlow::openDesigner(ZProviderContainer &container, ZRouterEngine &router, QrExportDesignerRequest request)
{
    ZProviderContainer *owner = &container;
    const QRExportPreviewPage::Arguments arguments = designerArguments(container, request);
    // While it is open the designer follows the active restaurant and the saved designs.
    const auto onShown = [owner, request](QRExportPreviewPage *page) {
        // Either can go before a change arrives: the page when the designer closes, the container
        // when its owner shuts down. refresh does nothing once one of them is gone.
        const ZOwnerGuard designer(page);
        const ZOwnerGuard mounted = owner->guard();
        const auto refresh = [owner, request, page, designer, mounted](const auto &) {
            if (designer && mounted)
                page->setArguments(designerArguments(*owner, request));
        };
        // The page has just been given arguments built from the same providers, so a first call at
        // once would repeat them.
        const ZListenOptions later{.fireImmediately = false};
        zWatch(page, *owner, restaurantNotifierProvider, refresh, later);
        // Both watches are set up before the invalidate below, so the reload it starts reaches the
        // page.
        zWatch(page, *owner, qrCodeDesignNotifierProvider, refresh, later);
        // Another console of the owner may have saved or deleted designs since they were read: each opening reads
        // them again, and the designer lists the ones it has until the new list arrives.
        if (request.restaurantId && activeRestaurantId(*owner) == request.restaurantId)
            owner->invalidate(qrCodeDesignNotifierProvider);
    };
    QCoro::Task<std::optional<ZQrCodeExportOptions>> opening = QRExportPreviewPage::open(router, arguments, onShown);
    std::optional<ZQrCodeExportOptions> result = co_await std::move(opening);
    co_return result;
}

// Gives back the design from the stored record, not the one passed in, so the caller remembers
// what was really saved. No record gives none, which saveExportDesign counts as not saved; an
// exception passes through to the caller.
QCoro::Task<std::optional<ZQrCodeDesign>> QrExportFlow::saveDefaultDesign(ZProviderContainer &container,
                                                                          ZQrCodeDesign design)
{
    const auto notifier = container.readNotifier(qrCodeDesignNotifierProvider);
    QCoro::Task<std::optional<ZQrCodeDesignRecord>> saving = notifier->saveDesign(std::move(design));
    const std::optional<ZQrCodeDesignRecord> record = co_await std::move(saving);
    std::optional<ZQrCodeDesign> stored;
    if (record)
        stored = record->design();
    co_return stored;
}
