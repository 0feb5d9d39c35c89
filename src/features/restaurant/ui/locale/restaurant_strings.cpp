/*
 * Maps each restaurant text key to its fifteen translations, or to those of a general key where
 * the wording is shared. A text belongs to a locale by its position alone, so the order given
 * below has to be kept in every list. Locales that share a wording still repeat it, as en_GB and
 * en_US do throughout this file. The lookup holds no state: a key goes into the switch and a
 * complete set of texts comes out, from which the caller's side picks a language.
 */
#include "features/restaurant/ui/locale/restaurant_strings.h"

#include "ui/locale/strings/general_strings.h"

// Catalogue texts stand one per line, in the order of the locales.
// clang-format off

// Texts per key in the order cs_CZ, da_DK, nl_NL, en_GB, en_US, fr_FR, de_DE, el_GR, it_IT, pl_PL, pt_PT, pt_BR,
// ru_RU, es_ES, sv_SE.
std::optional<ZLocalizedTexts> zCatalogueTexts(ZRestaurantStrings key)
{
    using enum ZRestaurantStrings;
    // There is no default branch, so a compiler that checks enum switches can point out a new key
    // that has no case yet.
    switch (key) {
    case switcherLabel:
        // Positions count from cs_CZ: the eighth text, "Εστιατόριο", is el_GR and the thirteenth,
        // "Ресторан", is ru_RU. "Restaurant" stands six times in a row, for da_DK up to de_DE, and
        // none of these may be dropped as a duplicate.
        return ZLocalizedTexts{"Restaurace", "Restaurant", "Restaurant", "Restaurant", "Restaurant", "Restaurant",
                               "Restaurant", "Εστιατόριο", "Ristorante", "Restauracja", "Restaurante",
                               "Restaurante", "Ресторан", "Restaurante", "Restaurang"};
    case addRestaurant:
        // Names the action without the "new" that the dialog title below adds. Both Portuguese
        // entries read the same here, but they stay separate because the two locales part ways in
        // other keys.
        return ZLocalizedTexts{"Přidat restauraci", "Tilføj restaurant", "Restaurant toevoegen", "Add restaurant",
                               "Add restaurant", "Ajouter un restaurant", "Restaurant hinzufügen",
                               "Προσθήκη εστιατορίου", "Aggiungi ristorante", "Dodaj restaurację",
                               "Adicionar restaurante", "Adicionar restaurante", "Добавить ресторан",
                               "Añadir restaurante", "Lägg till restaurang"};
    // runAddRestaurantFlow() passes this as the title of the name dialog, together with
    // addRestaurantConfirm for its button.
    case addRestaurantTitle:
        return ZLocalizedTexts{"Přidat novou restauraci", "Tilføj en ny restaurant", "Nieuw restaurant toevoegen",
                               "Add a new restaurant", "Add a new restaurant", "Ajouter un nouveau restaurant",
                               "Neues Restaurant hinzufügen", "Προσθήκη νέου εστιατορίου",
                               "Aggiungi un nuovo ristorante", "Dodaj nową restaurację",
                               "Adicionar um novo restaurante", "Adicionar um novo restaurante",
                               "Добавить новый ресторан", "Añadir un nuevo restaurante",
                               "Lägg till en ny restaurang"};
    case addRestaurantConfirm:
        // The enum type of the argument picks the overload for general strings, so this is no
        // recursion. A change of the wording there also changes this button; a wording meant for
        // this dialog alone needs its own list here.
        return zCatalogueTexts(ZGeneralStrings::create);
    case addRestaurantNameLabel:
        // Equal words again belong to different locales: "Name" is en_GB, en_US and de_DE, while
        // "Nome" is it_IT, pt_PT and pt_BR.
        return ZLocalizedTexts{"Název", "Navn", "Naam", "Name", "Name", "Nom", "Name", "Όνομα", "Nome", "Nazwa",
                               "Nome", "Nome", "Название", "Nombre", "Namn"};
    case addRestaurantNameEmpty:
        // Whole sentences, each closed with a full stop, unlike the labels above. German and
        // French address the user formally ("Sie", "Veuillez") and Spanish informally
        // ("Introduce"). The Portuguese verbs differ: "Introduza" in pt_PT, "Digite" in pt_BR.
        return ZLocalizedTexts{"Zadejte prosím název.", "Angiv et navn.", "Vul een naam in.", "Please enter a name.",
                               "Please enter a name.", "Veuillez saisir un nom.", "Bitte geben Sie einen Namen ein.",
                               "Εισαγάγετε ένα όνομα.", "Inserisci un nome.", "Wpisz nazwę.", "Introduza um nome.",
                               "Digite um nome.", "Введите название.", "Introduce un nombre.", "Ange ett namn."};
    case addRestaurantFailed:
        // runAddRestaurantFlow() hands this text over in two places: as the fallback of the list
        // preload and as the one for a failed creation or selection. A rewording has to suit both.
        return ZLocalizedTexts{"Restauraci se nepodařilo vytvořit.", "Restauranten kunne ikke oprettes.",
                               "Het restaurant kon niet worden aangemaakt.", "Could not create restaurant.",
                               "Could not create restaurant.", "Impossible de créer le restaurant.",
                               "Das Restaurant konnte nicht erstellt werden.",
                               "Δεν ήταν δυνατή η δημιουργία του εστιατορίου.", "Impossibile creare il ristorante.",
                               "Nie udało się utworzyć restauracji.", "Não foi possível criar o restaurante.",
                               "Não foi possível criar o restaurante.", "Не удалось создать ресторан.",
                               "No se ha podido crear el restaurante.", "Det gick inte att skapa restaurangen."};
    case deleteRestaurant:
        // From here on the Portuguese locales use different verbs for deleting: "Eliminar" in
        // pt_PT and "Excluir" in pt_BR. The confirmation title and the failure text follow the
        // same split, so change the three together.
        return ZLocalizedTexts{"Smazat restauraci", "Slet restaurant", "Restaurant verwijderen", "Delete restaurant",
                               "Delete restaurant", "Supprimer le restaurant", "Restaurant löschen",
                               "Διαγραφή εστιατορίου", "Elimina ristorante", "Usuń restaurację",
                               "Eliminar restaurante", "Excluir restaurante", "Удалить ресторан",
                               "Eliminar restaurante", "Ta bort restaurang"};
    case deleteRestaurantConfirmTitle:
        return ZLocalizedTexts{"Smazat tuto restauraci?", "Slet denne restaurant?", "Dit restaurant verwijderen?",
                               "Delete this restaurant?", "Delete this restaurant?",
                               "Supprimer ce restaurant\u202f?", "Dieses Restaurant löschen?",
                               "Διαγραφή αυτού του εστιατορίου;", "Eliminare questo ristorante?",
                               "Usunąć tę restaurację?", "Eliminar este restaurante?", "Excluir este restaurante?",
                               "Удалить этот ресторан?", "¿Eliminar este restaurante?",
                               "Ta bort den här restaurangen?"};
    case deleteRestaurantConfirmBody:
        return ZLocalizedTexts{
            "Všechny stoly, QR kódy, zpětná vazba a AI analýzy této restaurace budou smazány. Tuto akci nelze vrátit.",
            "Alle borde, QR-koder, feedback og AI-analyser for denne restaurant bliver slettet. Det kan ikke "
            "fortrydes.",
            "Alle tafels, QR-codes, feedback en AI-analyses van dit restaurant worden verwijderd. Dit kan niet "
            "ongedaan worden gemaakt.",
            "All tables, QR codes, feedback and AI analyses for this restaurant will be removed. This cannot be "
            "undone.",
            "All tables, QR codes, feedback and AI analyses for this restaurant will be removed. This cannot be "
            "undone.",
            "Toutes les tables, tous les codes QR, les avis et les analyses IA de ce restaurant seront supprimés. "
            "Cette action est irréversible.",
            "Alle Tische, QR-Codes, das Feedback und die KI-Analysen dieses Restaurants werden gelöscht. Das kann nicht rückgängig gemacht werden.",
            "Όλα τα τραπέζια, οι κωδικοί QR, τα σχόλια και οι αναλύσεις AI αυτού του εστιατορίου θα διαγραφούν. Η "
            "ενέργεια δεν αναιρείται.",
            "Tutti i tavoli, i codici\u00a0QR, i feedback e le analisi IA di questo ristorante verranno rimossi. L'operazione non può essere annullata.",
            "Wszystkie stoliki, kody\u00a0QR, opinie i analizy AI tej restauracji zostaną usunięte. Tej operacji nie można cofnąć.",
            "Todas as mesas, códigos\u00a0QR, opiniões e análises de IA deste restaurante serão removidos. Esta ação não pode ser anulada.",
            "Todas as mesas, códigos\u00a0QR, avaliações e insights de IA deste restaurante serão removidos. Esta ação não pode ser desfeita.",
            "Все столы, QR-коды, отзывы и ИИ-аналитика этого ресторана будут удалены. Это действие нельзя "
            "отменить.",
            "Se eliminarán todas las mesas, códigos\u00a0QR, opiniones y análisis con IA de este restaurante. Esta acción no se puede deshacer.",
            "Alla bord, QR-koder, omdömen och AI-analyser för den här restaurangen tas bort. Det går inte att "
            "ångra."};
    case deleteConfirmButton:
        // Shares the general delete wording in the same way as addRestaurantConfirm. The
        // underscore in the key is needed because delete is a C++ keyword.
        return zCatalogueTexts(ZGeneralStrings::delete_);
    case deleteFailed:
        // Built like addRestaurantFailed, with only the verb exchanged in most locales, so the two
        // messages should be kept alike when either is reworded.
        return ZLocalizedTexts{"Restauraci se nepodařilo smazat.", "Restauranten kunne ikke slettes.",
                               "Het restaurant kon niet worden verwijderd.", "Could not delete restaurant.",
                               "Could not delete restaurant.", "Impossible de supprimer le restaurant.",
                               "Das Restaurant konnte nicht gelöscht werden.",
                               "Δεν ήταν δυνατή η διαγραφή του εστιατορίου.", "Impossibile eliminare il ristorante.",
                               "Nie udało się usunąć restauracji.", "Não foi possível eliminar o restaurante.",
                               "Não foi possível excluir o restaurante.", "Не удалось удалить ресторан.",
                               "No se ha podido eliminar el restaurante.", "Det gick inte att ta bort restaurangen."};
    case restaurantsSectionTitle:
        // The plural of switcherLabel. Czech has the same form for both, so "Restaurace" in each
        // list is correct, whereas Polish changes from "Restauracja" to "Restauracje".
        return ZLocalizedTexts{"Restaurace", "Restauranter", "Restaurants", "Restaurants", "Restaurants",
                               "Restaurants", "Restaurants", "Εστιατόρια", "Ristoranti", "Restauracje",
                               "Restaurantes", "Restaurantes", "Рестораны", "Restaurantes", "Restauranger"};
    case restaurantsSectionSubtitle:
        // The short form for artificial intelligence follows the language, as in the deletion
        // text: "KI" in German, "IA" in French, Italian, Portuguese and Spanish, "ИИ" in Russian
        // and "AI" in the others. The Greek text consists of two joined literals, and the no-break
        // spaces before "QR" serve the same purpose as above.
        return ZLocalizedTexts{
            "Každá restaurace má vlastní QR kódy, zpětnou vazbu a AI analýzy.",
            "Hver restaurant har sine egne QR-koder, sin egen feedback og sin egen AI-indsigt.",
            "Elk restaurant heeft eigen QR-codes, een eigen feedbackoverzicht en eigen AI-inzichten.",
            "Every restaurant has its own QR codes, feedback feed and AI insights.",
            "Every restaurant has its own QR codes, feedback feed and AI insights.",
            "Chaque restaurant a ses propres codes QR, son propre fil d'avis et ses propres analyses IA.",
            "Jedes Restaurant hat eigene QR-Codes, einen eigenen Feedback-Feed und eigene KI-Einblicke.",
            "Κάθε εστιατόριο έχει τους δικούς του κωδικούς QR, τη δική του ροή σχολίων και τις δικές του "
            "αναλύσεις AI.",
            "Ogni ristorante ha i propri codici\u00a0QR, il proprio elenco di feedback e le proprie analisi IA.",
            "Każda restauracja ma własne kody\u00a0QR, własny kanał opinii i własne analizy AI.",
            "Cada restaurante tem os seus próprios códigos\u00a0QR, feed de opiniões e análises de IA.",
            "Cada restaurante tem seus próprios códigos\u00a0QR, feed de avaliações e insights de IA.",
            "У каждого ресторана свои QR-коды, лента отзывов и ИИ-аналитика.",
            "Cada restaurante tiene sus propios códigos\u00a0QR, su propio listado de opiniones y sus análisis con IA.",
            "Varje restaurang har egna QR-koder, ett eget omdömesflöde och egna AI-insikter."};
    case restaurantGone:
        // The second sentence tells the user about a reload. It matches
        // SelectedRestaurantIdNotifier::select(), which invalidates the list and the selection
        // when a save is refused for a missing row and no newer choice has been made. If that
        // reload is ever dropped, this sentence has to go in all fifteen texts.
        return ZLocalizedTexts{
            "Tato restaurace už neexistuje. Restaurace byly znovu načteny.",
            "Denne restaurant findes ikke længere. Restauranterne er indlæst igen.",
            "Dit restaurant bestaat niet meer. De restaurants zijn opnieuw geladen.",
            "This restaurant no longer exists. The restaurants were loaded again.",
            "This restaurant no longer exists. The restaurants were loaded again.",
            "Ce restaurant n'existe plus. Les restaurants ont été rechargés.",
            "Dieses Restaurant existiert nicht mehr. Die Restaurants wurden neu geladen.",
            "Αυτό το εστιατόριο δεν υπάρχει πια. Τα εστιατόρια φορτώθηκαν ξανά.",
            "Questo ristorante non esiste più. I ristoranti sono stati ricaricati.",
            "Ta restauracja już nie istnieje. Restauracje zostały wczytane ponownie.",
            "Este restaurante já não existe. Os restaurantes foram carregados novamente.",
            "Este restaurante não existe mais. Os restaurantes foram carregados novamente.",
            "Этого ресторана больше нет. Рестораны загружены заново.",
            "Este restaurante ya no existe. Los restaurantes se han vuelto a cargar.",
            "Den här restaurangen finns inte längre. Restaurangerna har lästs in igen."};
    }
    // Every enumerator returns above, so this is reached only by a value cast from a number
    // outside the enum, and the caller then gets no texts instead of undefined behaviour.
    return std::nullopt;
}
// clang-format on
