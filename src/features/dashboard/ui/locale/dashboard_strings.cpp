#include "features/dashboard/ui/locale/dashboard_strings.h"

// Catalogue texts stand one per line, in the order of the locales.
// clang-format off

// Texts per key in the order cs_CZ, da_DK, nl_NL, en_GB, en_US, fr_FR, de_DE, el_GR, it_IT, pl_PL, pt_PT, pt_BR,
// ru_RU, es_ES, sv_SE.
std::optional<ZLocalizedTexts> zCatalogueTexts(ZDashboardStrings key)
{
    using enum ZDashboardStrings;
    switch (key) {
    case dashboardTitle:
        return ZLocalizedTexts{
            "Přehled",
            "Oversigt",
            "Dashboard",
            "Dashboard",
            "Dashboard",
            "Tableau de bord",
            "Dashboard",
            "Πίνακας ελέγχου",
            "Dashboard",
            "Pulpit",
            "Painel",
            "Painel",
            "Обзор",
            "Panel",
            "Översikt"};
    }
    return std::nullopt;
}
// clang-format on
