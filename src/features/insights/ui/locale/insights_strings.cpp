#include "features/insights/ui/locale/insights_strings.h"

// Catalogue texts stand one per line, in the order of the locales.
// clang-format off

// Texts per key in the order cs_CZ, da_DK, nl_NL, en_GB, en_US, fr_FR, de_DE, el_GR, it_IT, pl_PL, pt_PT, pt_BR,
// ru_RU, es_ES, sv_SE.
std::optional<ZLocalizedTexts> zCatalogueTexts(ZInsightsStrings key)
{
    using enum ZInsightsStrings;
    switch (key) {
    case aiInsightsTitle:
        return ZLocalizedTexts{
            "AI analýzy",
            "AI-indsigt",
            "AI-inzichten",
            "AI insights",
            "AI insights",
            "Analyses IA",
            "KI-Einblicke",
            "Αναλύσεις AI",
            "Analisi IA",
            "Analizy AI",
            "Análises de IA",
            "Insights de IA",
            "ИИ-аналитика",
            "Análisis con IA",
            "AI-insikter"};
    }
    return std::nullopt;
}
// clang-format on
