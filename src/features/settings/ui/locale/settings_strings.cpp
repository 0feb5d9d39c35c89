/*
 * Supplies the wording of the settings area: a key goes in and its texts for fifteen locales come
 * out together, which leaves the choice of one locale to the caller. The lookup is a single switch
 * without state, so calls may come at any time and in any order. A key that has no texts yields an
 * empty optional. Placeholders in braces, such as {email}, are returned unfilled and have to be
 * replaced before a text is shown.
 */
#include "features/settings/ui/locale/settings_strings.h"

// Catalogue texts stand one per line, in the order of the locales.
// clang-format off

// Texts per key in the order cs_CZ, da_DK, nl_NL, en_GB, en_US, fr_FR, de_DE, el_GR, it_IT, pl_PL, pt_PT, pt_BR,
// ru_RU, es_ES, sv_SE.
std::optional<ZLocalizedTexts> zCatalogueTexts(ZSettingsStrings key)
{
    using enum ZSettingsStrings;
    // Each case returns at once, so the order of the cases has no effect on the result. Within a
    // case the texts are positional: a dropped comma would join two neighbouring literals into one
    // and move every later locale up one place.
    switch (key) {
    // The two English entries are both written out although they are equal, because each locale
    // needs its own place in the list. The two Portuguese ones do differ here: "Definições" for
    // pt_PT, "Configurações" for pt_BR.
    case settingsTitle:
        return ZLocalizedTexts{
            "Nastavení",
            "Indstillinger",
            "Instellingen",
            "Settings",
            "Settings",
            "Paramètres",
            "Einstellungen",
            "Ρυθμίσεις",
            "Impostazioni",
            "Ustawienia",
            "Definições",
            "Configurações",
            "Настройки",
            "Ajustes",
            "Inställningar"};
    case newVersionAvailable:
        return ZLocalizedTexts{
            "K dispozici je nová verze: {version}+{build}",
            "Ny version tilgængelig: {version}+{build}",
            "Nieuwe versie beschikbaar: {version}+{build}",
            "New version available: {version}+{build}",
            "New version available: {version}+{build}",
            "Nouvelle version disponible\u00a0: {version}+{build}",
            "Neue Version verfügbar: {version}+{build}",
            "Διαθέσιμη νέα έκδοση: {version}+{build}",
            "Nuova versione disponibile: {version}+{build}",
            "Dostępna jest nowa wersja: {version}+{build}",
            "Nova versão disponível: {version}+{build}",
            "Nova versão disponível: {version}+{build}",
            "Доступна новая версия: {version}+{build}",
            "Nueva versión disponible: {version}+{build}",
            "Ny version tillgänglig: {version}+{build}"};
    // The grammatical form follows each language: an infinitive in French and German, an
    // imperative in Danish and Italian, a noun in Greek. They need not be made alike.
    case update:
        return ZLocalizedTexts{
            "Aktualizovat",
            "Opdater",
            "Bijwerken",
            "Update",
            "Update",
            "Mettre à jour",
            "Aktualisieren",
            "Ενημέρωση",
            "Aggiorna",
            "Aktualizuj",
            "Atualizar",
            "Atualizar",
            "Обновить",
            "Actualizar",
            "Uppdatera"};
    // Portuguese spells the word in two ways, "email" in pt_PT and "e-mail" in pt_BR. The e-mail
    // texts below keep to this, so one Portuguese entry cannot simply be copied over the other.
    case changeEmailAddress:
        return ZLocalizedTexts{
            "Změnit e-mailovou adresu",
            "Skift e-mailadresse",
            "E-mailadres wijzigen",
            "Change email address",
            "Change email address",
            "Modifier l'adresse e-mail",
            "E-Mail-Adresse ändern",
            "Αλλαγή διεύθυνσης email",
            "Modifica indirizzo email",
            "Zmień adres e-mail",
            "Alterar endereço de email",
            "Alterar endereço de e-mail",
            "Изменить адрес электронной почты",
            "Cambiar dirección de correo electrónico",
            "Ändra e-postadress"};
    // Lengths differ widely: 17 characters in English, 37 in Spanish, which spells out "correo
    // electrónico". Room measured by the English text is too small for the Spanish one.
    case newEmailAddress:
        return ZLocalizedTexts{
            "Nová e-mailová adresa",
            "Ny e-mailadresse",
            "Nieuw e-mailadres",
            "New email address",
            "New email address",
            "Nouvelle adresse e-mail",
            "Neue E-Mail-Adresse",
            "Νέα διεύθυνση email",
            "Nuovo indirizzo email",
            "Nowy adres e-mail",
            "Novo endereço de email",
            "Novo endereço de e-mail",
            "Новый адрес электронной почты",
            "Nueva dirección de correo electrónico",
            "Ny e-postadress"};
    // The place of {email} depends on the language: German puts the verb after it ("an {email}
    // gesendet"), English ends the sentence with it. That is why the whole sentence is translated,
    // rather than pieces that code would join around the address.
    case emailChangeVerificationSent:
        return ZLocalizedTexts{
            "Ověřovací e-mail byl odeslán na {email}. Zkontrolujte prosím tuto schránku.",
            "Bekræftelsesmail sendt til {email}. Tjek venligst den indbakke.",
            "Verificatie-e-mail verzonden naar {email}. Controleer die inbox.",
            "Verification email sent to {email}. Please check that inbox.",
            "Verification email sent to {email}. Please check that inbox.",
            "E-mail de vérification envoyé à {email}. Veuillez consulter cette boîte de réception.",
            "Bestätigungs-E-Mail an {email} gesendet. Bitte prüfen Sie dieses Postfach.",
            "Το email επαλήθευσης στάλθηκε στο {email}. Ελέγξτε αυτά τα εισερχόμενα.",
            "Email di verifica inviata a {email}. Controlla quella casella di posta.",
            "Wiadomość weryfikacyjna została wysłana na adres {email}. Sprawdź tę skrzynkę.",
            "Email de verificação enviado para {email}. Verifique essa caixa de entrada.",
            "E-mail de verificação enviado para {email}. Confira essa caixa de entrada.",
            "Письмо для подтверждения отправлено на {email}. Проверьте этот почтовый ящик.",
            "Correo de verificación enviado a {email}. Revisa esa bandeja de entrada.",
            "Verifieringsmejl skickat till {email}. Kontrollera den inkorgen."};
    // Belongs between the two confirmations: the current address is confirmed, the new one still
    // has to be entered. The new address is not known yet, so there is no {email} here. The raised
    // dot in the Greek text does the work of a semicolon, since Greek uses ";" as its question
    // mark.
    case emailChangeEnterNewEmailMessage:
        return ZLocalizedTexts{
            "Vaše současná e-mailová adresa je potvrzena. Zadejte novou adresu; pošleme na ni poslední potvrzovací odkaz.",
            "Din nuværende e-mailadresse er bekræftet. Indtast din nye adresse; vi sender det sidste bekræftelseslink dertil.",
            "Je huidige e-mailadres is bevestigd. Voer je nieuwe adres in; we sturen de laatste bevestigingslink daarheen.",
            "Your current email address is confirmed. Enter your new address; we will send the final confirmation link there.",
            "Your current email address is confirmed. Enter your new address; we will send the final confirmation link there.",
            "Votre adresse e-mail actuelle est confirmée. Saisissez votre nouvelle adresse\u00a0; nous y enverrons le dernier lien de confirmation.",
            "Ihre aktuelle E-Mail-Adresse ist bestätigt. Geben Sie Ihre neue Adresse ein; wir senden den letzten Bestätigungslink dorthin.",
            "Η τρέχουσα διεύθυνση email σας επιβεβαιώθηκε. Εισαγάγετε τη νέα σας διεύθυνση· θα στείλουμε εκεί τον τελικό σύνδεσμο επιβεβαίωσης.",
            "Il tuo indirizzo email attuale è confermato. Inserisci il nuovo indirizzo; vi invieremo il link di conferma finale.",
            "Twój obecny adres e-mail został potwierdzony. Wpisz nowy adres; wyślemy na niego ostatni link potwierdzający.",
            "O seu endereço de email atual está confirmado. Introduza o novo endereço; enviaremos para lá o link de confirmação final.",
            "Seu endereço de e-mail atual foi confirmado. Digite o novo endereço; enviaremos o link de confirmação final para ele.",
            "Ваш текущий адрес электронной почты подтверждён. Введите новый адрес — мы отправим на него последнюю ссылку для подтверждения.",
            "Tu dirección de correo actual está confirmada. Introduce la nueva dirección; te enviaremos allí el enlace de confirmación final.",
            "Din nuvarande e-postadress är bekräftad. Ange din nya adress; vi skickar den sista bekräftelselänken dit."};
    // The form of address is a choice per language: French, German, Czech and Russian speak to the
    // user formally, while Danish, Dutch, Italian, Spanish and Swedish are informal. An edited
    // text should keep the form of its neighbours in the same locale.
    case emailChangeSuccess:
        return ZLocalizedTexts{
            "Vaše e-mailová adresa byla změněna.",
            "Din e-mailadresse er blevet ændret.",
            "Je e-mailadres is gewijzigd.",
            "Your email address has been changed.",
            "Your email address has been changed.",
            "Votre adresse e-mail a été modifiée.",
            "Ihre E-Mail-Adresse wurde geändert.",
            "Η διεύθυνση email σας άλλαξε.",
            "Il tuo indirizzo email è stato modificato.",
            "Twój adres e-mail został zmieniony.",
            "O seu endereço de email foi alterado.",
            "Seu endereço de e-mail foi alterado.",
            "Ваш адрес электронной почты изменён.",
            "Tu dirección de correo electrónico se ha cambiado.",
            "Din e-postadress har ändrats."};
    // Invalid and expired links share this text, so the user is not told which of the two it was.
    // Telling them apart would take a second key.
    case emailChangeInvalidToken:
        return ZLocalizedTexts{
            "Neplatný nebo prošlý odkaz pro změnu e-mailu.",
            "Ugyldigt eller udløbet link til ændring af e-mail.",
            "Ongeldige of verlopen link voor het wijzigen van je e-mailadres.",
            "Invalid or expired email change link.",
            "Invalid or expired email change link.",
            "Lien de modification d'e-mail invalide ou expiré.",
            "Ungültiger oder abgelaufener Link zur E-Mail-Änderung.",
            "Μη έγκυρος ή ληγμένος σύνδεσμος αλλαγής email.",
            "Link per la modifica dell'email non valido o scaduto.",
            "Nieprawidłowy lub wygasły link do zmiany adresu e-mail.",
            "Link de alteração de email inválido ou expirado.",
            "Link de alteração de e-mail inválido ou expirado.",
            "Недействительная или просроченная ссылка для смены адреса электронной почты.",
            "Enlace de cambio de correo electrónico no válido o caducado.",
            "Ogiltig eller utgången länk för byte av e-postadress."};
    // Speaks of starting the change, so it fits a request that did not get under way; a link that
    // is turned down has emailChangeInvalidToken. The "right now" found in each language leaves
    // room for another try.
    case emailChangeFailed:
        return ZLocalizedTexts{
            "Změnu e-mailu se teď nepodařilo zahájit.",
            "Vi kunne ikke starte ændringen af e-mail lige nu.",
            "We konden het wijzigen van je e-mailadres nu niet starten.",
            "We could not start the email change right now.",
            "We could not start the email change right now.",
            "Nous n'avons pas pu lancer la modification de l'e-mail pour le moment.",
            "Die E-Mail-Änderung konnte gerade nicht gestartet werden.",
            "Δεν ήταν δυνατή η έναρξη της αλλαγής email αυτή τη στιγμή.",
            "Al momento non è stato possibile avviare la modifica dell'email.",
            "Nie udało się teraz rozpocząć zmiany adresu e-mail.",
            "Não foi possível iniciar a alteração do email neste momento.",
            "Não foi possível iniciar a alteração do e-mail agora.",
            "Сейчас не удалось начать смену адреса электронной почты.",
            "No hemos podido iniciar el cambio de correo electrónico en este momento.",
            "Vi kunde inte starta bytet av e-postadress just nu."};
    // pt_PT says "eliminar" and pt_BR "excluir". The same verbs return in the confirmation,
    // progress, success and error texts, so a change of wording has to reach all five keys.
    case deleteAccount:
        return ZLocalizedTexts{
            "Smazat účet",
            "Slet konto",
            "Account verwijderen",
            "Delete account",
            "Delete account",
            "Supprimer le compte",
            "Konto löschen",
            "Διαγραφή λογαριασμού",
            "Elimina account",
            "Usuń konto",
            "Eliminar conta",
            "Excluir conta",
            "Удалить аккаунт",
            "Eliminar cuenta",
            "Radera konto"};
    // Question and warning form one text, so they cannot be shown apart. The ";" after the first
    // Greek sentence is the Greek question mark and has to stay, as does the opening "¿" in
    // Spanish. French sets a no-break space before its "?".
    case deleteAccountConfirmMessage:
        return ZLocalizedTexts{
            "Opravdu chcete smazat svůj účet? Tuto akci nelze vrátit zpět.",
            "Er du sikker på, at du vil slette din konto? Denne handling kan ikke fortrydes.",
            "Weet je zeker dat je je account wilt verwijderen? Deze actie kan niet ongedaan worden gemaakt.",
            "Are you sure you want to delete your account? This action cannot be undone.",
            "Are you sure you want to delete your account? This action cannot be undone.",
            "Voulez-vous vraiment supprimer votre compte\u00a0? Cette action est irréversible.",
            "Möchten Sie Ihr Konto wirklich löschen? Diese Aktion kann nicht rückgängig gemacht werden.",
            "Είστε βέβαιοι ότι θέλετε να διαγράψετε τον λογαριασμό σας; Αυτή η ενέργεια δεν μπορεί να αναιρεθεί.",
            "Vuoi davvero eliminare il tuo account? Questa azione non può essere annullata.",
            "Czy na pewno chcesz usunąć swoje konto? Tej operacji nie można cofnąć.",
            "Tem a certeza de que pretende eliminar a sua conta? Esta ação não pode ser anulada.",
            "Tem certeza de que deseja excluir sua conta? Esta ação não pode ser desfeita.",
            "Вы уверены, что хотите удалить аккаунт? Это действие нельзя отменить.",
            "¿Seguro que quieres eliminar tu cuenta? Esta acción no se puede deshacer.",
            "Är du säker på att du vill radera ditt konto? Åtgärden kan inte ångras."};
    // Despite the name of the key, the text asks for nothing: it tells the user that the deletion
    // is in progress. The dots are three full stops, not the single ellipsis character.
    case verifyAccountDeletion:
        return ZLocalizedTexts{
            "Mažeme váš účet...",
            "Sletter din konto...",
            "Je account wordt verwijderd...",
            "Deleting your account...",
            "Deleting your account...",
            "Suppression de votre compte...",
            "Ihr Konto wird gelöscht...",
            "Διαγραφή του λογαριασμού σας...",
            "Eliminazione dell'account in corso...",
            "Usuwanie konta...",
            "A eliminar a sua conta...",
            "Excluindo sua conta...",
            "Удаляем ваш аккаунт...",
            "Eliminando tu cuenta...",
            "Raderar ditt konto..."};
    // Reports a finished deletion, so it fits only once the outcome is known. Danish, Dutch,
    // Polish and Swedish just say that the account has been deleted, without a word for
    // "successfully".
    case deleteAccountSuccess:
        return ZLocalizedTexts{
            "Váš účet byl úspěšně smazán.",
            "Din konto er blevet slettet.",
            "Je account is verwijderd.",
            "Your account has been successfully deleted.",
            "Your account has been successfully deleted.",
            "Votre compte a bien été supprimé.",
            "Ihr Konto wurde erfolgreich gelöscht.",
            "Ο λογαριασμός σας διαγράφηκε με επιτυχία.",
            "Il tuo account è stato eliminato correttamente.",
            "Twoje konto zostało usunięte.",
            "A sua conta foi eliminada com sucesso.",
            "Sua conta foi excluída com sucesso.",
            "Ваш аккаунт успешно удалён.",
            "Tu cuenta se ha eliminado correctamente.",
            "Ditt konto har raderats."};
    // Names no cause and has no placeholder, so details of the failure would need a text of their
    // own. The Swedish entry says that the account could not be deleted, where the others speak of
    // an error.
    case deleteAccountError:
        return ZLocalizedTexts{
            "Při mazání účtu došlo k chybě.",
            "Der opstod en fejl under sletning af din konto.",
            "Er is een fout opgetreden bij het verwijderen van je account.",
            "There was an error deleting your account.",
            "There was an error deleting your account.",
            "Une erreur s'est produite lors de la suppression de votre compte.",
            "Beim Löschen Ihres Kontos ist ein Fehler aufgetreten.",
            "Παρουσιάστηκε σφάλμα κατά τη διαγραφή του λογαριασμού σας.",
            "Si è verificato un errore durante l'eliminazione dell'account.",
            "Podczas usuwania konta wystąpił błąd.",
            "Ocorreu um erro ao eliminar a sua conta.",
            "Ocorreu um erro ao excluir sua conta.",
            "При удалении аккаунта произошла ошибка.",
            "Se ha producido un error al eliminar tu cuenta.",
            "Det gick inte att radera ditt konto."};
    // The weekday names are for display only. The schedule works with the lower-case English
    // names, and a translated one such as "Lundi" or "Freitag" passed to
    // normalizeWeeklySummaryWeekday would silently turn into "monday".
    case monday:
        return ZLocalizedTexts{
            "Pondělí",
            "Mandag",
            "Maandag",
            "Monday",
            "Monday",
            "Lundi",
            "Montag",
            "Δευτέρα",
            "Lunedì",
            "Poniedziałek",
            "Segunda-feira",
            "Segunda-feira",
            "Понедельник",
            "Lunes",
            "Måndag"};
    // All the weekday names begin with a capital, although French, Italian, Spanish and others
    // write them in lower case within a sentence. They suit a label or the start of a line as they
    // are.
    case tuesday:
        return ZLocalizedTexts{
            "Úterý",
            "Tirsdag",
            "Dinsdag",
            "Tuesday",
            "Tuesday",
            "Mardi",
            "Dienstag",
            "Τρίτη",
            "Martedì",
            "Wtorek",
            "Terça-feira",
            "Terça-feira",
            "Вторник",
            "Martes",
            "Tisdag"};
    // Danish and Swedish share "Onsdag", and likewise "Torsdag" and "Fredag" below. Equal entries
    // are correct here, and each still needs its own line.
    case wednesday:
        return ZLocalizedTexts{
            "Středa",
            "Onsdag",
            "Woensdag",
            "Wednesday",
            "Wednesday",
            "Mercredi",
            "Mittwoch",
            "Τετάρτη",
            "Mercoledì",
            "Środa",
            "Quarta-feira",
            "Quarta-feira",
            "Среда",
            "Miércoles",
            "Onsdag"};
    // The Portuguese name counts from Sunday, so "Quinta-feira" is the fifth day, while
    // weeklySummaryWeekdayNumber gives 4 for Thursday. The number cannot be read off the name.
    case thursday:
        return ZLocalizedTexts{
            "Čtvrtek",
            "Torsdag",
            "Donderdag",
            "Thursday",
            "Thursday",
            "Jeudi",
            "Donnerstag",
            "Πέμπτη",
            "Giovedì",
            "Czwartek",
            "Quinta-feira",
            "Quinta-feira",
            "Четверг",
            "Jueves",
            "Torsdag"};
    // First letters do not identify a day: Russian "Пятница" and "Понедельник" begin alike, and so
    // do Greek "Παρασκευή" and "Πέμπτη". Short forms would need texts of their own.
    case friday:
        return ZLocalizedTexts{
            "Pátek",
            "Fredag",
            "Vrijdag",
            "Friday",
            "Friday",
            "Vendredi",
            "Freitag",
            "Παρασκευή",
            "Venerdì",
            "Piątek",
            "Sexta-feira",
            "Sexta-feira",
            "Пятница",
            "Viernes",
            "Fredag"};
    // Czech and Polish share "Sobota", and Spanish and both Portuguese locales share "Sábado", so
    // a name cannot be traced back to one locale.
    case saturday:
        return ZLocalizedTexts{
            "Sobota",
            "Lørdag",
            "Zaterdag",
            "Saturday",
            "Saturday",
            "Samedi",
            "Samstag",
            "Σάββατο",
            "Sabato",
            "Sobota",
            "Sábado",
            "Sábado",
            "Суббота",
            "Sábado",
            "Lördag"};
    // Sunday comes last, in step with weeklySummaryWeekdayNumber, which gives it 7, even though
    // calendars in some of these locales, en_US among them, begin the week with it.
    case sunday:
        return ZLocalizedTexts{
            "Neděle",
            "Søndag",
            "Zondag",
            "Sunday",
            "Sunday",
            "Dimanche",
            "Sonntag",
            "Κυριακή",
            "Domenica",
            "Niedziela",
            "Domingo",
            "Domingo",
            "Воскресенье",
            "Domingo",
            "Söndag"};
    }
    // Reached when no case matches, which includes a number cast to the enum that names no key.
    // The caller has to test the result before using it. Without this line such a call would run
    // off the end of the function, which is undefined behaviour.
    return std::nullopt;
}
// clang-format on
