#include "features/qr_codes/ui/locale/qr_codes_strings.h"

// Catalogue texts stand one per line, in the order of the locales.
// clang-format off

// Texts per key in the order cs_CZ, da_DK, nl_NL, en_GB, en_US, fr_FR, de_DE, el_GR, it_IT, pl_PL, pt_PT, pt_BR,
// ru_RU, es_ES, sv_SE.
std::optional<ZLocalizedTexts> zCatalogueTexts(ZQrCodesStrings key)
{
    using enum ZQrCodesStrings;
    switch (key) {
    case qrCodesTitle:
        return ZLocalizedTexts{
            "QR kódy",
            "QR-koder",
            "QR-codes",
            "QR codes",
            "QR codes",
            "Codes QR",
            "QR-Codes",
            "Κωδικοί QR",
            "Codici QR",
            "Kody QR",
            "Códigos QR",
            "Códigos QR",
            "QR-коды",
            "Códigos QR",
            "QR-koder"};
    case tableAutoLabelPrefix:
        return ZLocalizedTexts{"Stůl", "Bord", "Tafel", "Table", "Table", "Table", "Tisch", "Τραπέζι", "Tavolo",
                               "Stolik", "Mesa", "Mesa", "Стол", "Mesa", "Bord"};
    }
    return std::nullopt;
}
// clang-format on
