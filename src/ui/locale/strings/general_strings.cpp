/*
 * Maps a string key to its texts in all supported locales, built at compile time from literals.
 * The caller passes the map of the result to ZLocalization, which selects the language and fills
 * the names in braces. Position alone ties a text to its locale: a missing text stops the build,
 * but two swapped ones do not. A comma lost between two literals joins them and leaves one
 * argument too few, which also fails to compile.
 */
#include "ui/locale/strings/general_strings.h"

// Catalogue texts stand one per line, in the order of the locales.
// clang-format off

// Texts per key in the order cs_CZ, da_DK, nl_NL, en_GB, en_US, fr_FR, de_DE, el_GR, it_IT, pl_PL, pt_PT, pt_BR,
// ru_RU, es_ES, sv_SE.
std::optional<ZLocalizedTexts> zCatalogueTexts(ZGeneralStrings key)
{
    using enum ZGeneralStrings;
    // There is no default case, so a compiler with switch warnings enabled can report a key that
    // has no texts. Values outside the enumeration reach the nullopt at the end.
    switch (key) {
    // The name is the same everywhere, yet it is repeated because the constructor needs one
    // argument per locale.
    case appName:
        return ZLocalizedTexts{"Quenlar", "Quenlar", "Quenlar", "Quenlar", "Quenlar", "Quenlar", "Quenlar", "Quenlar",
                               "Quenlar", "Quenlar", "Quenlar", "Quenlar", "Quenlar", "Quenlar", "Quenlar"};
    // The two Portuguese texts differ here, "Guardar" and "Salvar", so one cannot simply be copied
    // to the other.
    case save:
        return ZLocalizedTexts{"Uložit", "Gem", "Opslaan", "Save", "Save", "Enregistrer", "Speichern", "Αποθήκευση",
                               "Salva", "Zapisz", "Guardar", "Salvar", "Сохранить", "Guardar", "Spara"};
    case cancel:
        return ZLocalizedTexts{"Zrušit", "Annuller", "Annuleren", "Cancel", "Cancel", "Annuler", "Abbrechen",
                               "Ακύρωση", "Annulla", "Anuluj", "Cancelar", "Cancelar", "Отмена", "Cancelar", "Avbryt"};
    // The key ends in an underscore because delete is a reserved word in C++.
    case delete_:
        return ZLocalizedTexts{"Smazat", "Slet", "Verwijderen", "Delete", "Delete", "Supprimer", "Löschen",
                               "Διαγραφή", "Elimina", "Usuń", "Eliminar", "Excluir", "Удалить", "Eliminar",
                               "Ta bort"};
    case retry:
        return ZLocalizedTexts{"Zkusit znovu", "Prøv igen", "Opnieuw proberen", "Retry", "Retry", "Réessayer",
                               "Erneut versuchen", "Επανάληψη", "Riprova", "Spróbuj ponownie", "Tentar novamente",
                               "Tentar novamente", "Повторить", "Reintentar", "Försök igen"};
    // The domain example.com is reserved for documentation, so the samples do not lead to real
    // mailboxes. They contain no braces or "|", so tr returns them ready to show.
    case emailPlaceholder:
        return ZLocalizedTexts{"jana.novakova@example.com", "mette.jensen@example.com", "sanne.dejong@example.com",
                               "oliver.smith@example.com", "alex.miller@example.com", "marie.dupont@example.com",
                               "max.mustermann@example.com", "maria.papadopoulou@example.com",
                               "giulia.rossi@example.com", "anna.kowalska@example.com", "joao.silva@example.com",
                               "ana.souza@example.com", "ivan.petrov@example.com", "lucia.garcia@example.com",
                               "erik.andersson@example.com"};
    // The form of address varies by language: formal in German, French, Czech and Russian,
    // informal in Dutch, Danish, Italian and Spanish. New texts should keep to the same form
    // within a language.
    case yourRestaurantPlaceholder:
        return ZLocalizedTexts{"Vaše restaurace", "Din restaurant", "Je restaurant", "Your restaurant",
                               "Your restaurant", "Votre restaurant", "Ihr Restaurant", "Το εστιατόριό σας",
                               "Il tuo ristorante", "Twoja restauracja", "O seu restaurante", "Seu restaurante",
                               "Ваш ресторан", "Tu restaurante", "Din restaurang"};
    // Both Portuguese locales share this wording, but each still needs its own argument; leaving
    // one out would not compile.
    case ownerDashboardSidebar:
        return ZLocalizedTexts{"Přehled pro majitele", "Ejerdashboard", "Dashboard voor eigenaren", "Owner dashboard",
                               "Owner dashboard", "Tableau de bord du propriétaire", "Inhaber-Dashboard",
                               "Πίνακας ελέγχου ιδιοκτήτη", "Dashboard del titolare", "Panel właściciela",
                               "Painel do proprietário", "Painel do proprietário", "Панель владельца",
                               "Panel del propietario", "Ägaröversikt"};
    // No language here uses the same word for this key and for create, so the two are not
    // interchangeable.
    case add:
        return ZLocalizedTexts{"Přidat", "Tilføj", "Toevoegen", "Add", "Add", "Ajouter", "Hinzufügen", "Προσθήκη",
                               "Aggiungi", "Dodaj", "Adicionar", "Adicionar", "Добавить", "Añadir", "Lägg till"};
    case create:
        return ZLocalizedTexts{"Vytvořit", "Opret", "Aanmaken", "Create", "Create", "Créer", "Erstellen",
                               "Δημιουργία", "Crea", "Utwórz", "Criar", "Criar", "Создать", "Crear", "Skapa"};
    // These are complete sentences with their own full stop, so a caller that appends one would
    // double it.
    case tryAgainInMoment:
        return ZLocalizedTexts{"Zkuste to prosím za chvíli znovu.", "Prøv igen om et øjeblik.",
                               "Probeer het zo meteen opnieuw.", "Please try again in a moment.",
                               "Please try again in a moment.", "Veuillez réessayer dans un instant.",
                               "Bitte versuchen Sie es gleich noch einmal.", "Δοκιμάστε ξανά σε λίγο.",
                               "Riprova tra qualche istante.", "Spróbuj ponownie za chwilę.",
                               "Tente novamente dentro de momentos.", "Tente novamente em instantes.",
                               "Повторите попытку чуть позже.", "Vuelve a intentarlo en un momento.",
                               "Försök igen om en stund."};
    case refresh:
        return ZLocalizedTexts{"Obnovit", "Opdater", "Vernieuwen", "Refresh", "Refresh", "Actualiser",
                               "Aktualisieren", "Ανανέωση", "Aggiorna", "Odśwież", "Atualizar", "Atualizar",
                               "Обновить", "Actualizar", "Uppdatera"};
    case back:
        return ZLocalizedTexts{"Zpět", "Tilbage", "Terug", "Back", "Back", "Retour", "Zurück", "Πίσω", "Indietro",
                               "Wstecz", "Voltar", "Voltar", "Назад", "Atrás", "Tillbaka"};
    // The Russian text uses Cyrillic letters that look like the Latin ones, and Spanish has a
    // different word, so code must not compare a label with "OK".
    case ok:
        return ZLocalizedTexts{"OK", "OK", "OK", "OK", "OK", "OK", "OK", "OK", "OK", "OK", "OK", "OK", "ОК", "Aceptar",
                               "OK"};
    // The word for password has to agree with hidePassword in each language: European Portuguese
    // uses "palavra-passe" in both, Brazilian Portuguese "senha".
    case showPassword:
        return ZLocalizedTexts{"Zobrazit heslo", "Vis adgangskode", "Wachtwoord tonen", "Show password",
                               "Show password", "Afficher le mot de passe", "Passwort anzeigen",
                               "Εμφάνιση κωδικού πρόσβασης", "Mostra password", "Pokaż hasło", "Mostrar palavra-passe",
                               "Mostrar senha", "Показать пароль", "Mostrar contraseña", "Visa lösenord"};
    case hidePassword:
        return ZLocalizedTexts{"Skrýt heslo", "Skjul adgangskode", "Wachtwoord verbergen", "Hide password",
                               "Hide password", "Masquer le mot de passe", "Passwort verbergen",
                               "Απόκρυψη κωδικού πρόσβασης", "Nascondi password", "Ukryj hasło",
                               "Ocultar palavra-passe", "Ocultar senha", "Скрыть пароль", "Ocultar contraseña",
                               "Dölj lösenord"};
    // The caller supplies n through trArgs: with 5 the German text becomes "vor 5 Min.". The
    // abbreviated unit suits any number, so there are no "|" forms. If the argument is absent, the
    // text reads "vor null Min.".
    case relativeMinutesAgo:
        return ZLocalizedTexts{"před {n} min", "for {n} min. siden", "{n} min geleden", "{n}m ago", "{n}m ago",
                               "il y a {n} min", "vor {n} Min.", "πριν από {n} λεπ.", "{n} min fa",
                               "{n} min temu", "há {n} min", "há {n} min", "{n} мин назад", "hace {n} min",
                               "för {n} min sedan"};
    // Uses the same argument name n as the minutes and days, so one argument map fits all three.
    // The caller converts the elapsed time to hours first; nothing here calculates.
    case relativeHoursAgo:
        return ZLocalizedTexts{"před {n} h", "for {n} t. siden", "{n} uur geleden", "{n}h ago", "{n}h ago",
                               "il y a {n} h", "vor {n} Std.", "πριν από {n} ώρ.", "{n} h fa", "{n} godz. temu",
                               "há {n} h", "há {n} h", "{n} ч назад", "hace {n} h", "för {n} tim sedan"};
    // The unit letter is part of the translation, for example j in French and g in Italian, and
    // must not be added by the caller.
    case relativeDaysAgo:
        return ZLocalizedTexts{"před {n} d", "for {n} d. siden", "{n} d geleden", "{n}d ago", "{n}d ago",
                               "il y a {n} j", "vor {n} Tg.", "πριν από {n} ημ.", "{n} g fa", "{n} dn. temu",
                               "há {n} d", "há {n} d", "{n} дн. назад", "hace {n} d", "för {n} d sedan"};
    // The names match the keys that dateArgs returns. dateArgs decides whether day and month have
    // two digits, and this text sets order and separators: 05, 03 and 2026 give "05.03.2026" in
    // German and "2026-03-05" in Swedish. American English also puts the day first here.
    case shortDate:
        return ZLocalizedTexts{"{day}. {month}. {year}", "{day}.{month}.{year}", "{day}-{month}-{year}",
                               "{day}/{month}/{year}",   "{day}/{month}/{year}", "{day}/{month}/{year}",
                               "{day}.{month}.{year}",   "{day}/{month}/{year}", "{day}/{month}/{year}",
                               "{day}.{month}.{year}",   "{day}/{month}/{year}", "{day}/{month}/{year}",
                               "{day}.{month}.{year}",   "{day}/{month}/{year}", "{year}-{month}-{day}"};
    // dateArgs supplies only day, month and year, so the caller must add hour and minute or they
    // appear as "null". Numbers are not padded when filled in: a minute passed as the number 5
    // gives "9:5", so it should be passed as the text "05". Danish separates hour and minute with
    // a dot.
    case dateAtTime:
        return ZLocalizedTexts{"{day}. {month}. {year} v {hour}:{minute}",
                               "{day}.{month}.{year} kl. {hour}.{minute}",
                               "{day}-{month}-{year} om {hour}:{minute}",
                               "{day}/{month}/{year} at {hour}:{minute}",
                               "{day}/{month}/{year} at {hour}:{minute}",
                               "{day}/{month}/{year} à {hour}:{minute}",
                               "{day}.{month}.{year} um {hour}:{minute}",
                               "{day}/{month}/{year} στις {hour}:{minute}",
                               "{day}/{month}/{year} alle {hour}:{minute}",
                               "{day}.{month}.{year} o {hour}:{minute}",
                               "{day}/{month}/{year} às {hour}:{minute}",
                               "{day}/{month}/{year} às {hour}:{minute}",
                               "{day}.{month}.{year} в {hour}:{minute}",
                               "{day}/{month}/{year} a las {hour}:{minute}",
                               "{year}-{month}-{day} kl. {hour}:{minute}"};
    // The number stands after a colon, outside the grammar of the sentence, so one form serves
    // every count and tpArgs is not needed. The argument is called count here, not n. The French
    // text has a narrow no-break space before the colon, written as an escape because it is hard
    // to see in source; it keeps the colon from moving to the next line alone.
    case entriesNotShown:
        return ZLocalizedTexts{"Položky, které nelze zobrazit: {count}",
                               "Poster, der ikke kunne vises: {count}",
                               "Items die niet konden worden getoond: {count}",
                               "Entries that could not be shown: {count}",
                               "Entries that could not be shown: {count}",
                               "Éléments qui n'ont pas pu être affichés\u202f: {count}",
                               "Einträge, die nicht angezeigt werden konnten: {count}",
                               "Καταχωρίσεις που δεν ήταν δυνατό να εμφανιστούν: {count}",
                               "Voci che non è stato possibile mostrare: {count}",
                               "Pozycje, których nie udało się wyświetlić: {count}",
                               "Entradas que não foi possível mostrar: {count}",
                               "Itens que não puderam ser exibidos: {count}",
                               "Записи, которые не удалось показать: {count}",
                               "Entradas que no se pudieron mostrar: {count}",
                               "Poster som inte kunde visas: {count}"};
    }
    // Callers have to test the optional before using it, since a value without a case has no
    // texts.
    return std::nullopt;
}
// clang-format on
