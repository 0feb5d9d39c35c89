#pragma once

#include <QSizeF>

// How the cards of a PDF export sit on an A4 page: the size of one card in millimetres and the grid of columns and
// rows (each at least 1).
struct ZQrCodeExportPageLayout {
    QSizeF cardSizeMm;
    int columns = 1;
    int rows = 1;

    int cardsPerPage() const { return columns * rows; }
    // Pages for `cardCount` cards: at least 1.
    int pageCount(qint64 cardCount) const;

    friend bool operator==(const ZQrCodeExportPageLayout &, const ZQrCodeExportPageLayout &) = default;
};
