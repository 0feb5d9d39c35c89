/*
 * Counts pages by rounding up in 64 bits: at 4 cards a page, 9 cards give 3 pages and 0 cards give
 * 1.
 */
#include "features/qr_codes/domain/qr_code_export_page_layout.h"

#include <algorithm>
#include <limits>

int ZQrCodeExportPageLayout::pageCount(qint64 cardCount) const
{
    const qint64 perPage = std::max(cardsPerPage(), 1);
    const qint64 cards = std::max<qint64>(cardCount, 0);
    const qint64 pages = cards / perPage + (cards % perPage != 0 ? 1 : 0);
    return int(std::clamp<qint64>(pages, 1, std::numeric_limits<int>::max()));
}
