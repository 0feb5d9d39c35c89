#pragma once

// The entries of a table card's menu, in menu order.
enum class QrTableAction {
    rename,
    showFeedbackPage,
    print,
    savePdf,
    saveImage,
};

// The entries of the table page's export-all menu, in menu order.
enum class QrBulkAction {
    printAll,
    saveAllPdf,
    saveAllImages,
};
