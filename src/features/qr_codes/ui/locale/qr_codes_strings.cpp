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
    case qrDesignerTemplateClassicSafe:
        return ZLocalizedTexts{
            "Klasický bezpečný",
            "Klassisk sikker",
            "Klassiek veilig",
            "Classic Safe",
            "Classic Safe",
            "Classique sûr",
            "Klassisch sicher",
            "Κλασικό ασφαλές",
            "Classico sicuro",
            "Klasyczny bezpieczny",
            "Clássico seguro",
            "Clássico seguro",
            "Классический надёжный",
            "Clásico seguro",
            "Klassisk säker"};
    case qrDesignerTemplateSmoothBrand:
        return ZLocalizedTexts{
            "Hladká značka",
            "Blødt brand",
            "Vloeiend merk",
            "Smooth Brand",
            "Smooth Brand",
            "Marque fluide",
            "Weiche Marke",
            "Ομαλή μάρκα",
            "Brand morbido",
            "Gładka marka",
            "Marca suave",
            "Marca suave",
            "Плавный бренд",
            "Marca suave",
            "Mjukt varumärke"};
    case qrDesignerTemplateSmoothBrandHeadline:
        return ZLocalizedTexts{
            "Zpětná vazba pro {Restaurant}",
            "Feedback til {Restaurant}",
            "Feedback voor {Restaurant}",
            "Feedback for {Restaurant}",
            "Feedback for {Restaurant}",
            "Votre avis sur {Restaurant}",
            "Feedback für {Restaurant}",
            "Σχόλια για το {Restaurant}",
            "Feedback per {Restaurant}",
            "Opinia o {Restaurant}",
            "Feedback para {Restaurant}",
            "Feedback para {Restaurant}",
            "Отзыв о {Restaurant}",
            "Opiniones sobre {Restaurant}",
            "Feedback till {Restaurant}"};
    case qrDesignerTemplateDotsBistro:
        return ZLocalizedTexts{
            "Tečkované bistro",
            "Prikket bistro",
            "Stippenbistro",
            "Dots Bistro",
            "Dots Bistro",
            "Bistrot à pois",
            "Punkte-Bistro",
            "Μπιστρό με τελείες",
            "Bistrot a pois",
            "Bistro w kropki",
            "Bistrô às bolinhas",
            "Bistrô de bolinhas",
            "Бистро в горошек",
            "Bistró de puntos",
            "Prickig bistro"};
    case qrDesignerTemplateDotsBistroHeadline:
        return ZLocalizedTexts{
            "Jak se vám u nás líbilo?",
            "Hvordan var dit besøg?",
            "Hoe was je bezoek?",
            "How was your visit?",
            "How was your visit?",
            "Comment s'est passée votre visite ?",
            "Wie war dein Besuch?",
            "Πώς ήταν η επίσκεψή σας;",
            "Com'è stata la tua visita?",
            "Jak minęła wizyta?",
            "Como foi a sua visita?",
            "Como foi sua visita?",
            "Как прошёл ваш визит?",
            "¿Qué tal tu visita?",
            "Hur var ditt besök?"};
    case qrDesignerTemplateElegantTableTent:
        return ZLocalizedTexts{
            "Elegantní stolní stojánek",
            "Elegant bordskilt",
            "Elegante tafelstandaard",
            "Elegant Table Tent",
            "Elegant Table Tent",
            "Chevalet de table élégant",
            "Eleganter Tischaufsteller",
            "Κομψό επιτραπέζιο σταντ",
            "Segnatavolo elegante",
            "Elegancki stojak na stół",
            "Expositor de mesa elegante",
            "Display de mesa elegante",
            "Элегантная настольная табличка",
            "Tarjeta de mesa elegante",
            "Elegant bordsställ"};
    case qrDesignerTemplateElegantTableTentHeadline:
        return ZLocalizedTexts{
            "Děkujeme za návštěvu {Restaurant}!",
            "Tak for besøget hos {Restaurant}!",
            "Bedankt voor je bezoek aan {Restaurant}!",
            "Thanks for visiting {Restaurant}!",
            "Thanks for visiting {Restaurant}!",
            "Merci de votre visite chez {Restaurant} !",
            "Danke, dass du bei {Restaurant} warst!",
            "Ευχαριστούμε για την επίσκεψη στο {Restaurant}!",
            "Grazie per aver visitato {Restaurant}!",
            "Dziękujemy za wizytę w {Restaurant}!",
            "Obrigado pela visita ao {Restaurant}!",
            "Obrigado por visitar o {Restaurant}!",
            "Спасибо, что посетили {Restaurant}!",
            "¡Gracias por visitar {Restaurant}!",
            "Tack för besöket på {Restaurant}!"};
    case qrDesignerTemplateMinimalSticker:
        return ZLocalizedTexts{
            "Minimalistická samolepka",
            "Minimalistisk klistermærke",
            "Minimalistische sticker",
            "Minimal Sticker",
            "Minimal Sticker",
            "Autocollant minimaliste",
            "Minimal-Sticker",
            "Μινιμαλιστικό αυτοκόλλητο",
            "Adesivo minimal",
            "Minimalistyczna naklejka",
            "Autocolante minimalista",
            "Adesivo minimalista",
            "Минималистичная наклейка",
            "Pegatina minimalista",
            "Minimalistisk dekal"};
    }
    return std::nullopt;
}
// clang-format on
