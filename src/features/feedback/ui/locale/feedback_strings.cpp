#include "features/feedback/ui/locale/feedback_strings.h"

// Catalogue texts stand one per line, in the order of the locales.
// clang-format off

// Texts per key in the order cs_CZ, da_DK, nl_NL, en_GB, en_US, fr_FR, de_DE, el_GR, it_IT, pl_PL, pt_PT, pt_BR,
// ru_RU, es_ES, sv_SE.
std::optional<ZLocalizedTexts> zCatalogueTexts(ZFeedbackStrings key)
{
    using enum ZFeedbackStrings;
    switch (key) {
    case feedbackTitle:
        return ZLocalizedTexts{
            "Zpětná vazba",
            "Feedback",
            "Feedback",
            "Feedback",
            "Feedback",
            "Avis",
            "Feedback",
            "Σχόλια",
            "Feedback",
            "Opinie",
            "Opiniões",
            "Avaliações",
            "Отзывы",
            "Opiniones",
            "Omdömen"};
    }
    return std::nullopt;
}
// clang-format on
