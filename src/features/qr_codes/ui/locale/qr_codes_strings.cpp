/*
 * Answers a text key with its fifteen translations, or with nothing when the key has no case here.
 * The entries of a ZLocalizedTexts are told apart by position alone, so the order of the locales
 * is the contract between this table and whoever picks a text from it. Words in braces are
 * placeholders and have to survive translation letter for letter. The function keeps no state and
 * builds its result anew on each call.
 */
#include "features/qr_codes/ui/locale/qr_codes_strings.h"

// Catalogue texts stand one per line, in the order of the locales.
// clang-format off

// Texts per key in the order cs_CZ, da_DK, nl_NL, en_GB, en_US, fr_FR, de_DE, el_GR, it_IT, pl_PL, pt_PT, pt_BR,
// ru_RU, es_ES, sv_SE.
std::optional<ZLocalizedTexts> zCatalogueTexts(ZQrCodesStrings key)
{
    using enum ZQrCodesStrings;
    // A new key needs its enumerator in the header and a case here. An enumerator without a case,
    // such as fileSavedToast, runs past the switch and ends in std::nullopt.
    switch (key) {
    case qrCodesTitle:
        // The export flow also uses this text as the document name when it prints several tables,
        // so it has to make sense on its own.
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
        // Ten different words fill the fifteen places: English and French share "Table",
        // Portuguese and Spanish "Mesa", Danish and Swedish "Bord". The same ten stand in
        // autoLabelWords in table_model.cpp. A prefix changed here must be added there, or tables
        // labelled with it are not counted when the next number is sought; the old word has to
        // stay there for labels already stored.
        return ZLocalizedTexts{"Stůl", "Bord", "Tafel", "Table", "Table", "Table", "Tisch", "Τραπέζι", "Tavolo",
                               "Stolik", "Mesa", "Mesa", "Стол", "Mesa", "Bord"};
    case qrDesignerTemplateClassicSafe:
        // The two English texts are alike, yet both are needed: with one left out, en_US would get
        // the French text and the locales after it would move along too.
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
        // {Restaurant} keeps its English spelling and its capital in the Greek and Russian texts
        // as well; translated, it would no longer be the word that the replacement looks for.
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
        // The semicolon that ends the Greek text is the Greek question mark, not a slip. The form
        // of address differs by language and matches the other headlines: German "dein" and Dutch
        // "je" are familiar, French "votre" and Russian "ваш" polite.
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
        // Whole sentences are translated, not a greeting with the name hung on at the end: in
        // German the name stands in the middle. It goes in uninflected, so the words around it
        // have to fit whatever name comes.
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
        // Like the classic template, this one has a name but no headline key; a headline would
        // need an enumerator as well as a case.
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
    case qrExportReplaceFilesTitle:
        return ZLocalizedTexts{
            "Nahradit soubory?",
            "Erstat filer?",
            "Bestanden vervangen?",
            "Replace files?",
            "Replace files?",
            "Remplacer les fichiers ?",
            "Dateien ersetzen?",
            "Αντικατάσταση αρχείων;",
            "Sostituire i file?",
            "Zastąpić pliki?",
            "Substituir ficheiros?",
            "Substituir arquivos?",
            "Заменить файлы?",
            "¿Reemplazar archivos?",
            "Ersätta filer?"};
    case qrExportReplaceFilesMessage:
        // {files} takes the names of the files that exist already. The sentence is plural in all
        // fifteen texts and there is no singular form, so a single file is told in the same words.
        return ZLocalizedTexts{
            "Tyto soubory už existují: {files}. Chcete je nahradit?",
            "Disse filer findes allerede: {files}. Vil du erstatte dem?",
            "Deze bestanden bestaan al: {files}. Wil je ze vervangen?",
            "These files already exist: {files}. Replace them?",
            "These files already exist: {files}. Replace them?",
            "Ces fichiers existent déjà : {files}. Voulez-vous les remplacer ?",
            "Diese Dateien gibt es schon: {files}. Ersetzen?",
            "Αυτά τα αρχεία υπάρχουν ήδη: {files}. Να αντικατασταθούν;",
            "Questi file esistono già: {files}. Sostituirli?",
            "Te pliki już istnieją: {files}. Zastąpić je?",
            "Estes ficheiros já existem: {files}. Substituí-los?",
            "Estes arquivos já existem: {files}. Substituí-los?",
            "Эти файлы уже существуют: {files}. Заменить их?",
            "Estos archivos ya existen: {files}. ¿Reemplazarlos?",
            "Dessa filer finns redan: {files}. Vill du ersätta dem?"};
    case qrDesignerFullscreen:
        return ZLocalizedTexts{
            "Celá obrazovka",
            "Fuld skærm",
            "Volledig scherm",
            "Fullscreen",
            "Fullscreen",
            "Plein écran",
            "Vollbild",
            "Πλήρης οθόνη",
            "Schermo intero",
            "Pełny ekran",
            "Ecrã inteiro",
            "Tela cheia",
            "Во весь экран",
            "Pantalla completa",
            "Helskärm"};
    case qrDesignerExitFullscreen:
        // Not put together from the text above: Czech bends "Celá obrazovka" into "celou
        // obrazovku", and Russian uses another phrase altogether. The two Portuguese locales keep
        // their own words for the screen, "ecrã" and "tela", in both texts.
        return ZLocalizedTexts{
            "Ukončit celou obrazovku",
            "Afslut fuld skærm",
            "Volledig scherm sluiten",
            "Exit fullscreen",
            "Exit fullscreen",
            "Quitter le plein écran",
            "Vollbild beenden",
            "Έξοδος από πλήρη οθόνη",
            "Esci da schermo intero",
            "Zamknij pełny ekran",
            "Sair do ecrã inteiro",
            "Sair da tela cheia",
            "Выйти из полноэкранного режима",
            "Salir de pantalla completa",
            "Avsluta helskärm"};
    case qrDesignerZoomOut:
        // Some languages keep the word zoom, others say smaller and larger, as German does with
        // "Verkleinern" and "Vergrößern". The zoom-in text below has to follow the same choice, so
        // edit the two together.
        return ZLocalizedTexts{
            "Oddálit",
            "Zoom ud",
            "Uitzoomen",
            "Zoom out",
            "Zoom out",
            "Dézoomer",
            "Verkleinern",
            "Σμίκρυνση",
            "Riduci",
            "Pomniejsz",
            "Diminuir zoom",
            "Diminuir zoom",
            "Уменьшить",
            "Alejar",
            "Zooma ut"};
    case qrDesignerZoomIn:
        return ZLocalizedTexts{
            "Přiblížit",
            "Zoom ind",
            "Inzoomen",
            "Zoom in",
            "Zoom in",
            "Zoomer",
            "Vergrößern",
            "Μεγέθυνση",
            "Ingrandisci",
            "Powiększ",
            "Aumentar zoom",
            "Aumentar zoom",
            "Увеличить",
            "Acercar",
            "Zooma in"};
    case qrDesignerZoomReset:
        return ZLocalizedTexts{
            "Obnovit přiblížení",
            "Nulstil zoom",
            "Zoom herstellen",
            "Reset zoom",
            "Reset zoom",
            "Réinitialiser le zoom",
            "Zoom zurücksetzen",
            "Επαναφορά μεγέθυνσης",
            "Ripristina zoom",
            "Resetuj powiększenie",
            "Repor zoom",
            "Redefinir zoom",
            "Сбросить масштаб",
            "Restablecer zoom",
            "Återställ zoom"};
    }
    // An empty optional, not an empty text, so a caller can tell a key without an entry from a
    // text that is blank.
    return std::nullopt;
}
// clang-format on
