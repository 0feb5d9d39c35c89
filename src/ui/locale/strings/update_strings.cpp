/*
 * Gives the fifteen translations of one text of the updater's windows, looked up by its key. A
 * call such as trArgs(ZUpdateStrings::upToDate, args) reaches the function through
 * ZTranslatableMixin, which hands the returned set to ZLocalization to choose the current locale's
 * text. Position alone ties a text to its language, so two swapped lines still compile and show
 * the wrong language. No state is kept: each call builds its set from the literals below.
 */
#include "ui/locale/strings/update_strings.h"

// Catalogue texts stand one per line, in the order of the locales.
// clang-format off

// Texts per key in the order cs_CZ, da_DK, nl_NL, en_GB, en_US, fr_FR, de_DE, el_GR, it_IT, pl_PL, pt_PT, pt_BR,
// ru_RU, es_ES, sv_SE.
std::optional<ZLocalizedTexts> zCatalogueTexts(ZUpdateStrings key)
{
    using enum ZUpdateStrings;
    // The parameter's enum type selects this overload of zCatalogueTexts, and the using line above
    // applies to this function alone. The unqualified ok below is therefore the updater's own key,
    // not the ok of ZGeneralStrings, and a change to its texts does not reach the pages that use
    // the general one.
    switch (key) {
    // A fixed text without placeholders, so tr() is enough. The two Portuguese entries differ here
    // (aplicação, aplicativo), so a correction to one cannot simply be copied to the other.
    case updateTitle:
        return ZLocalizedTexts{
            "Aktualizace aplikace",
            "Opdatering af programmet",
            "Update van de applicatie",
            "Application update",
            "Application update",
            "Mise à jour de l'application",
            "Programmaktualisierung",
            "Ενημέρωση εφαρμογής",
            "Aggiornamento dell'applicazione",
            "Aktualizacja aplikacji",
            "Atualização da aplicação",
            "Atualização do aplicativo",
            "Обновление приложения",
            "Actualización de la aplicación",
            "Programuppdatering"};
    // The placeholders are part of the contract with the caller: each translation may move them
    // within the sentence but must keep their names untranslated and in braces. With version 2.1
    // and installed 2.0 the English text reads: Version 2.1 is available (you have 2.0). Install
    // it now?
    case updateAvailableQuestion:
        // The French text writes the narrow no-break space before its question mark as an escape,
        // since it looks like a plain space in an editor; a plain space there could let the mark
        // wrap onto a line of its own. The Greek text ends in a semicolon because that is the
        // Greek question mark.
        return ZLocalizedTexts{
            "Je k dispozici verze {version} (máte {installed}). Nainstalovat ji nyní?",
            "Version {version} er tilgængelig (du har {installed}). Vil du installere den nu?",
            "Versie {version} is beschikbaar (je hebt {installed}). Nu installeren?",
            "Version {version} is available (you have {installed}). Install it now?",
            "Version {version} is available (you have {installed}). Install it now?",
            "La version {version} est disponible (vous avez {installed}). L'installer maintenant\u202f?",
            "Version {version} ist verfügbar (Sie haben {installed}). Jetzt installieren?",
            "Η έκδοση {version} είναι διαθέσιμη (έχετε την {installed}). Να εγκατασταθεί τώρα;",
            "È disponibile la versione {version} (hai la {installed}). Installarla ora?",
            "Dostępna jest wersja {version} (masz {installed}). Zainstalować ją teraz?",
            "A versão {version} está disponível (tem a {installed}). Instalar agora?",
            "A versão {version} está disponível (você tem a {installed}). Instalar agora?",
            "Доступна версия {version} (у вас {installed}). Установить её сейчас?",
            "La versión {version} está disponible (tienes la {installed}). ¿Instalarla ahora?",
            "Version {version} finns tillgänglig (du har {installed}). Vill du installera den nu?"};
    // Takes up the closing words of updateAvailableQuestion, so a translation that changes the
    // verb in one needs the same change in the other.
    case installNow:
        return ZLocalizedTexts{
            "Nainstalovat nyní",
            "Installer nu",
            "Nu installeren",
            "Install now",
            "Install now",
            "Installer maintenant",
            "Jetzt installieren",
            "Εγκατάσταση τώρα",
            "Installa ora",
            "Zainstaluj teraz",
            "Instalar agora",
            "Instalar agora",
            "Установить сейчас",
            "Instalar ahora",
            "Installera nu"};
    // The Dutch text is the same word as the two English ones, so the three equal lines are a full
    // set and not a translation left out. Removing one as a duplicate would move each later
    // language up by one place.
    case later:
        return ZLocalizedTexts{
            "Později",
            "Senere",
            "Later",
            "Later",
            "Later",
            "Plus tard",
            "Später",
            "Αργότερα",
            "Più tardi",
            "Później",
            "Mais tarde",
            "Mais tarde",
            "Позже",
            "Más tarde",
            "Senare"};
    // Needs trArgs with {installed} alone. The form of address matches updateAvailableQuestion
    // language by language: German and French use the polite form, Dutch, Italian and Spanish the
    // familiar one. A new text that speaks to the user should keep to the same form.
    case upToDate:
        return ZLocalizedTexts{
            "Máte nejnovější verzi ({installed}).",
            "Du har den nyeste version ({installed}).",
            "Je hebt de nieuwste versie ({installed}).",
            "You have the newest version ({installed}).",
            "You have the newest version ({installed}).",
            "Vous avez la dernière version ({installed}).",
            "Sie haben die neueste Version ({installed}).",
            "Έχετε την πιο πρόσφατη έκδοση ({installed}).",
            "Hai la versione più recente ({installed}).",
            "Masz najnowszą wersję ({installed}).",
            "Tem a versão mais recente ({installed}).",
            "Você tem a versão mais recente ({installed}).",
            "У вас последняя версия ({installed}).",
            "Tienes la versión más reciente ({installed}).",
            "Du har den senaste versionen ({installed})."};
    // Not the same in all languages: Spanish has a word of its own, and the Russian entry is
    // written with Cyrillic letters that look like the Latin ones. A text search for the Latin OK
    // does not find it, and a test that compares button texts must allow for this.
    case ok:
        return ZLocalizedTexts{
            "OK",
            "OK",
            "OK",
            "OK",
            "OK",
            "OK",
            "OK",
            "OK",
            "OK",
            "OK",
            "OK",
            "OK",
            "ОК",
            "Aceptar",
            "OK"};
    // The only one of the three failure texts that invites another try later, so it fits failures
    // that may pass by themselves. It says nothing about whether something was installed.
    case updateUnavailable:
        return ZLocalizedTexts{
            "Aktualizaci se nepodařilo načíst. Zkuste to prosím později.",
            "Opdateringen kunne ikke indlæses. Prøv igen senere.",
            "De update kon niet worden geladen. Probeer het later opnieuw.",
            "The update could not be loaded. Please try again later.",
            "The update could not be loaded. Please try again later.",
            "La mise à jour n'a pas pu être chargée. Veuillez réessayer plus tard.",
            "Die Aktualisierung konnte nicht geladen werden. Bitte versuchen Sie es später erneut.",
            "Δεν ήταν δυνατή η φόρτωση της ενημέρωσης. Δοκιμάστε ξανά αργότερα.",
            "Impossibile caricare l'aggiornamento. Riprova più tardi.",
            "Nie udało się pobrać aktualizacji. Spróbuj ponownie później.",
            "Não foi possível carregar a atualização. Tente novamente mais tarde.",
            "Não foi possível carregar a atualização. Tente novamente mais tarde.",
            "Не удалось загрузить обновление. Повторите попытку позже.",
            "No se pudo cargar la actualización. Inténtalo de nuevo más tarde.",
            "Uppdateringen kunde inte läsas in. Försök igen senare."};
    // Unlike updateUnavailable it gives a reason and suggests no retry. It also promises that
    // nothing was installed, so it is true only where the installer was refused before it ran.
    case updateUnverified:
        // Long texts are split over two literals that the compiler joins, so this list has more
        // lines than languages. The comma ends a text, not the line: the Dutch entry is two
        // literals and one comma. The space before the closing quote of a first half is needed, or
        // the words on both sides run together.
        return ZLocalizedTexts{
            "Aktualizace byla odmítnuta, protože její instalační program nelze ověřit. Nic nebylo nainstalováno.",
            "Opdateringen blev afvist, fordi dens installationsprogram ikke kunne verificeres. Intet blev installeret.",
            "De update is geweigerd omdat het installatieprogramma niet kon worden geverifieerd. Er is niets "
            "geïnstalleerd.",
            "The update was refused because its installer could not be verified. Nothing was installed.",
            "The update was refused because its installer could not be verified. Nothing was installed.",
            "La mise à jour a été refusée, car son programme d'installation n'a pas pu être vérifié. Rien n'a été "
            "installé.",
            "Die Aktualisierung wurde abgelehnt, weil ihr Installationsprogramm nicht geprüft werden konnte. Es wurde "
            "nichts installiert.",
            "Η ενημέρωση απορρίφθηκε, επειδή δεν ήταν δυνατή η επαλήθευση του προγράμματος εγκατάστασης. Δεν "
            "εγκαταστάθηκε τίποτα.",
            "L'aggiornamento è stato rifiutato perché non è stato possibile verificarne il programma di installazione. "
            "Non è stato installato nulla.",
            "Aktualizacja została odrzucona, ponieważ nie udało się zweryfikować jej instalatora. Nic nie zostało "
            "zainstalowane.",
            "A atualização foi recusada porque não foi possível verificar o respetivo instalador. Nada foi instalado.",
            "A atualização foi recusada porque não foi possível verificar o instalador. Nada foi instalado.",
            "Обновление отклонено: не удалось проверить его установщик. Ничего не установлено.",
            "La actualización se rechazó porque no se pudo verificar su instalador. No se instaló nada.",
            "Uppdateringen avvisades eftersom installationsprogrammet inte kunde verifieras. Ingenting installerades."};
    // For an installer that failed to launch; it makes the same promise that nothing was
    // installed. Once an installer has started, the text no longer holds.
    case updateNotStarted:
        return ZLocalizedTexts{
            "Instalační program se nepodařilo spustit. Nic nebylo nainstalováno.",
            "Installationsprogrammet kunne ikke startes. Intet blev installeret.",
            "Het installatieprogramma kon niet worden gestart. Er is niets geïnstalleerd.",
            "The installer could not be started. Nothing was installed.",
            "The installer could not be started. Nothing was installed.",
            "Le programme d'installation n'a pas pu être lancé. Rien n'a été installé.",
            "Das Installationsprogramm konnte nicht gestartet werden. Es wurde nichts installiert.",
            "Δεν ήταν δυνατή η εκκίνηση του προγράμματος εγκατάστασης. Δεν εγκαταστάθηκε τίποτα.",
            "Impossibile avviare il programma di installazione. Non è stato installato nulla.",
            "Nie udało się uruchomić instalatora. Nic nie zostało zainstalowane.",
            "Não foi possível iniciar o instalador. Nada foi instalado.",
            "Não foi possível iniciar o instalador. Nada foi instalado.",
            "Не удалось запустить установщик. Ничего не установлено.",
            "No se pudo iniciar el instalador. No se instaló nada.",
            "Installationsprogrammet kunde inte startas. Ingenting installerades."};
    }
    // Reached only by a value cast from a number outside the enum. keyCount() depends on it to
    // stop: it asks for 0, 1, 2 and so on, gets texts for the nine keys 0 to 8, gets nullopt for 9
    // and returns 9. The mixin's text calls turn the nullopt into an empty QString.
    return std::nullopt;
}
// clang-format on
