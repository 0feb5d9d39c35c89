#pragma once

#include "ui/locale/localized_texts.h"
#include "ui/locale/translatable_mixin.h"

#include <optional>

// Texts of the table and QR card pages.
enum class ZQrCodesStrings {
    qrCodesTitle,
    // The prefix of automatically numbered table labels ("Table 1", "Table 2", ...).
    tableAutoLabelPrefix,
    // The table page.
    qrCodesAppBarTitle,
    couldNotLoadQrCodes,
    noTablesYet,
    noTablesEmptyMessage,
    yourTablesHeader,
    yourTablesSubtitle,
    exportAllTooltip,
    printAllQRCodes,
    saveAllQRCodesAsPdf,
    downloadAllQRCodes,
    addMultipleAction,
    addTableDialogTitle,
    qrActionsTooltip,
    deleteTableTooltip,
    qrCodePreview,
    createdOnShortDate,
    renameTable,
    showFeedbackPage,
    printQR,
    saveQRAsPdf,
    downloadQR,
    defaultTableNamePrefix,
    tableLabel,
    tableLabelHintExample,
    enterTableNameFirst,
    tableAddedToast,
    addTableFailedToast,
    renameTableDialogTitle,
    tableRenamedToast,
    renameTableFailedToast,
    deleteTableDialogTitle,
    deleteTableConfirmMessage,
    tableDeletedToast,
    deleteTableFailedToast,
    createMultipleTablesTitle,
    howManyTablesQuestion,
    hintExampleTen,
    bulkCreatesTableRange,
    enterNumberBetween1And100,
    createdTablesCountToast,
    bulkCreateTablesFailedToast,
    couldNotOpenQrLinkToast,
    // The export flow of the table page.
    exportPreviewSaveImageTitle,
    exportPreviewSaveImagesTitle,
    exportPreviewSavePdfTitle,
    exportPreviewSaveAllPdfTitle,
    exportPreviewPrintTitle,
    exportPreviewPrintAllTitle,
    printExportAction,
    preparingExport,
    fileSavedToast,
    exportFailedToast,
    designSaveFailedToast,
    designSavePrintFailedToast,
    // The built-in card templates: their names and the localized headlines the designer puts in their place.
    qrDesignerTemplateClassicSafe,
    qrDesignerTemplateSmoothBrand,
    qrDesignerTemplateSmoothBrandHeadline,
    qrDesignerTemplateDotsBistro,
    qrDesignerTemplateDotsBistroHeadline,
    qrDesignerTemplateElegantTableTent,
    qrDesignerTemplateElegantTableTentHeadline,
    qrDesignerTemplateMinimalSticker,
    // Replacing files of a folder or save export.
    qrExportReplaceFilesTitle,
    qrExportReplaceFilesMessage,
    // The export preview.
    qrDesignerFullscreen,
    qrDesignerExitFullscreen,
    qrDesignerZoomOut,
    qrDesignerZoomIn,
    qrDesignerZoomReset,
};

std::optional<ZLocalizedTexts> zCatalogueTexts(ZQrCodesStrings key);
