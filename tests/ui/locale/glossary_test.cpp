/*
 * Searches the translated interface texts for words that a per-language table rules out, and for
 * punctuation or spacing that breaks a language's typesetting, and reports what it finds as test
 * failures that name the place of the text. The constant tables are gathered by everyGlossary(),
 * catalogueTexts() reads one locale's texts from the registry as pairs of place and text, and
 * glossaryFindings() turns each alternative into a pattern and runs it over those pairs. The
 * matching rules and the tables have tests of their own, because a broken pattern would find
 * nothing and so look like a pass. The typography tests read the same pairs with patterns of their
 * own. Only the category test changes shared state: it switches the locale of ZLocaleState and
 * ends on the default one, while the others pick a locale by its index.
 */
#include "features/ai_insights/ui/widgets/summary_detail_view.h"
#include "features/feedback/ui/feedback_category_localization.h"
#include "support/app/catalogue_registry.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/localization.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <vector>

// Each language names a concept with one term on every page. A glossary lists, per language, the term chosen for a
// concept and the alternatives that must not stand for it anywhere in that language's texts. An alternative is a
// whole word ("Kunde" does not match "Kundendienst"); a word that ends in '*' matches every word it starts
// ("Rückmeldung*" matches "Rückmeldungen"); one with blanks matches the words in that order. Matching ignores case.
// Placeholders ("{Restaurant}") are not read, nor is a text that is the English one (the texts kept English in
// every locale).

namespace {

// One row of a table. The alternatives are what the catalogue search looks for; the term is never
// searched for in the texts. It is read by EveryTableIsWellFormed, which fails when an alternative
// of the same row matches it, so it has to be spelled as the texts spell it.
struct Concept {
    // A label for failure messages and nothing else. No code compares it, so the tables may differ
    // ("category Food" in the Czech one, "category food" in the Italian one), and it may carry a
    // remark such as the colour value in "colour ink (#111827)".
    const char *name;
    // The chosen term, as the texts write it (for the reader of the table).
    const char *term;
    // An alternative is looked for in the whole language, not just where the concept is meant. A
    // common word is therefore best limited to a phrase: the French row for settings lists
    // "réglages de l'application", which leaves "réglages" by itself free.
    std::initializer_list<const char *> alternatives;
};

// The initializer lists do not own their strings or rows; they refer to arrays that live as long
// as the object the braces initialised. A copy of a Glossary would refer to the same arrays and
// must not outlive the first object, which is why the code below passes tables by pointer or
// reference.
struct Glossary {
    // Compared character by character with a locale's catalogueTag(). A tag that fits no supported
    // locale yields no texts, and the glossary test then fails instead of passing over the table.
    const char *tag;
    // Rows are independent of each other. In the Czech table "přehled" is the term for the
    // dashboard while "týdenní přehled*" is ruled out for the weekly summary: the longer phrase is
    // found only where both words stand together, so the single word stays usable.
    std::initializer_list<Concept> concepts;
};

// ---------------------------------------------------------------------------------------------------------------
// One block per language.
// ---------------------------------------------------------------------------------------------------------------

const Glossary czech{
    "cs_CZ",
    {
        {"restaurant", "restaurace", {"restaurant", "restaurantu", "lokál*"}},
        {"table", "stůl", {"stolek", "stolk*", "tabulk*"}},
        {"guest", "host", {"zákazník*", "návštěvník*"}},
        {"feedback", "zpětná vazba", {"feedback*", "recenz*", "ohlas*"}},
        {"rating", "hodnocení", {"známk*", "rating*", "skóre"}},
        {"category Food", "Jídlo", {"Pokrm*", "Strava"}},
        {"category Drinks", "Nápoje", {"Pití"}},
        {"category Service", "Obsluha", {"Servis", "Služby"}},
        {"category Atmosphere", "Atmosféra", {"Prostředí", "Nálada"}},
        {"category Value", "Cena/výkon", {"Poměr cena*", "Poměr ceny*", "Hodnota"}},
        {"QR code", "QR kód", {"QR-kód*", "kód QR", "kódy QR", "kódu QR", "QR code*"}},
        {"card", "karta", {"kartičk*", "visačk*"}},
        {"design", "návrh", {"design*"}},
        {"export", "export", {"vývoz*"}},
        {"print", "tisk, vytisknout", {"print*", "natisk*"}},
        {"dashboard", "přehled", {"nástěnk*", "dashboard*", "ovládací panel*", "Přehled zpětné vazby"}},
        {"weekly summary", "týdenní shrnutí", {"týdenní přehled*", "týdenní souhrn*", "týdenní zpráv*"}},
        {"insights", "AI analýzy", {"poznatky AI", "poznatk* AI", "AI poznatk*", "přehledy AI"}},
        {"settings", "nastavení", {"konfigurac*"}},
        {"sign in, sign out", "přihlásit se, odhlásit se", {"login*", "logout*", "zalogov*"}},
        {"account", "účet", {"konto*", "account*"}},
        {"delete", "smazat", {"odstran*", "vymaz*"}},
        {"issue evidence", "náznaky problémů", {"doklad*"}},
    }};

// The forms of "kunde" are written out because "kunde*" would also hit a compound such as
// "kundeservice". For signing in, the term is two words and "login" is one, so "log ind" is not
// caught by it. For cards only the phrase "kortene til" is ruled out; "kortene" elsewhere passes.
const Glossary danish{
    "da_DK",
    {
        {"restaurant", "restaurant", {"spisested*"}},
        {"table", "bord", {"tabel*"}},
        {"guest", "gæst", {"kunde", "kunder", "kunderne", "besøgende"}},
        {"feedback", "feedback", {"tilbagemelding*", "anmeldelse*"}},
        {"rating", "bedømmelse", {"vurdering*", "rating*", "karakter*"}},
        {"category Food", "Mad", {"Føde*", "Spise"}},
        {"category Drinks", "Drikkevarer", {"Drinks", "Drikke"}},
        {"category Service", "Service", {"Betjening*"}},
        {"category Atmosphere", "Stemning", {"Atmosfære*"}},
        {"category Value", "Pris", {"Værdi for pengene", "Pris/kvalitet"}},
        {"QR code", "QR-kode", {"QR kode*", "QR code*", "QR-code*"}},
        {"card", "kort", {"kortene til", "billet*"}},
        {"design", "design", {"layout*", "udformning*"}},
        {"export", "eksport", {"export*"}},
        {"print", "udskriv", {"print", "printe*", "printer"}},
        {"dashboard", "dashboard", {"Oversigt", "Ejeroversigt*", "kontrolpanel*", "instrumentbræt*"}},
        {"weekly summary",
         "ugentlig opsummering",
         {"ugentlig oversigt*", "ugentlige oversigt*", "ugeoversigt*", "e-mailoversigt*", "for oversigt*",
          "ugerapport*"}},
        {"insights", "AI-indsigt", {"indblik*"}},
        {"settings", "indstillinger", {"konfiguration*"}},
        {"sign in, sign out", "log ind, log ud", {"login", "log på", "logge på", "log af", "logge af", "tilmeld*"}},
        {"account", "konto", {"account*"}},
        {"delete", "slet", {"fjern*"}},
    }};

// "AI-inzicht" carries no star on purpose of the match: in the term "AI-inzichten" the next letter
// is 'e', so the whole-word rule rejects it, whereas "AI-inzicht*" would match the term and fail
// the table's own test. "print", "printen" and "printbare" are separate entries for the same
// whole-word reason, and "printer" is left alone.
const Glossary dutch{
    "nl_NL",
    {
        {"restaurant", "restaurant", {"eetgelegenheid*"}},
        {"table", "tafel", {"tabel*"}},
        {"guest", "gast", {"klant*", "bezoeker*"}},
        {"feedback", "feedback", {"terugkoppeling*", "beoordelingen van gasten"}},
        {"rating", "beoordeling", {"waardering*", "cijfer*", "rating*"}},
        {"category Food", "Eten", {"Voedsel", "Gerechten"}},
        {"category Drinks", "Dranken", {"Drankjes", "Drinken"}},
        {"category Service", "Bediening", {"Dienstverlening"}},
        {"category Atmosphere", "Sfeer", {"Ambiance", "Atmosfeer"}},
        {"category Value", "Prijs-kwaliteit", {"Waarde", "Prijs-kwaliteitverhouding"}},
        {"QR code", "QR-code", {"QR code*", "QR-kode*"}},
        {"card", "kaart", {"kaartje*"}},
        {"design", "ontwerp", {"design*", "vormgeving*"}},
        {"export", "exporteren", {"uitvoer*"}},
        {"print", "afdrukken", {"print", "printen", "uitprinten", "printbare"}},
        {"dashboard", "dashboard", {"Overzichtspagina*", "Startpagina*", "Pulpit"}},
        {"weekly summary",
         "wekelijkse samenvatting",
         {"wekelijks overzicht", "wekelijkse overzicht", "e-mailoverzicht*", "van het overzicht", "weekoverzicht*"}},
        {"insights", "AI-inzichten", {"AI-overzicht*", "AI-inzicht"}},
        {"settings", "instellingen", {"configuratie*"}},
        {"sign in, sign out", "inloggen, uitloggen", {"aanmelden", "afmelden", "afgemeld", "aangemeld", "log aan"}},
        {"account", "account", {"gebruikersaccount*", "profiel account"}},
        {"delete", "verwijderen", {"wissen", "gewist"}},
    }};

// An alternative may contain its own term, as "Rapport qualité-prix" contains "Qualité-prix". The
// table test looks for the alternative inside the term and not the other way round, so only the
// longer wording is reported. The feedback and settings rows use phrases such as "retours clients"
// so that their single words remain free for other uses.
const Glossary french{
    "fr_FR",
    {
        {"restaurant", "restaurant", {"resto*"}},
        {"table", "table", {"tableau des tables"}},
        {"guest", "client", {"invité*", "hôte*", "convive*"}},
        {"feedback", "avis", {"feedback*", "retour client*", "retours clients", "commentaires clients"}},
        {"rating", "note", {"notation*", "évaluation*", "rating*"}},
        {"category Food", "Cuisine", {"Nourriture", "Plats"}},
        {"category Drinks", "Boissons", {"Boisson"}},
        {"category Service", "Service", {"Accueil"}},
        {"category Atmosphere", "Ambiance", {"Atmosphère"}},
        {"category Value", "Qualité-prix", {"Rapport qualité-prix", "Valeur"}},
        {"QR code", "code QR", {"QR code*", "QR-code*", "code-QR", "gestion des QR", "le QR", "du QR"}},
        {"card", "carte", {"fiche*"}},
        {"design", "design", {"conception*"}},
        {"export", "export", {"exportation*"}},
        {"print", "imprimer", {"print*"}},
        {"dashboard", "tableau de bord", {"dashboard*", "panneau*"}},
        {"weekly summary", "résumé hebdomadaire", {"récapitulatif*", "synthèse*", "bilan hebdomadaire"}},
        {"insights", "analyses IA", {"insight*", "aperçus IA"}},
        {"settings", "paramètres", {"réglages de l'application", "configuration du compte"}},
        {"sign in, sign out", "se connecter, se déconnecter", {"login", "logout", "s'identifier", "identifiez-vous"}},
        {"account", "compte", {"account*"}},
        {"delete", "supprimer", {"effacer*", "effacé*", "retirer*"}},
        {"all time", "toute la période", {"Depuis le début", "Tout le temps"}},
    }};

// A hyphen is not a word character, so it ends a word: "Login" is also found in "Login-Seite", and
// "Insights" in "KI-Insights". "QR-Codes-*" uses this to catch compounds such as "QR-Codes-Seite"
// while the plain plural "QR-Codes" passes, since its last hyphen is missing. "Feedbacks" has no
// star in its row because "Feedback*" would match the term.
const Glossary german{"de_DE",
                      {
                          {"restaurant", "Restaurant", {"Gaststätte*", "Gastronomiebetrieb*"}},
                          {"table", "Tisch", {"Tabelle*", "Tafel"}},
                          {"guest", "Gast", {"Kunde", "Kunden", "Besucher*"}},
                          {"feedback", "Feedback", {"Feedbacks", "Rückmeldung*", "Gäste-Feedback"}},
                          {"rating", "Bewertung", {"Rating*", "Benotung*", "Einstufung*"}},
                          {"category Food", "Essen", {"Speisen", "Nahrung"}},
                          {"category Drinks", "Getränke", {"Drinks"}},
                          {"category Service", "Service", {"Bedienung"}},
                          {"category Atmosphere", "Atmosphäre", {"Ambiente", "Stimmung im Lokal"}},
                          {"category Value", "Preis-Leistung", {"Wert", "Preis-Leistungs-Verhältnis"}},
                          {"QR code", "QR-Code", {"QR Code*", "QR-Kode*", "QR-Codes-*"}},
                          {"card", "Karte", {"Kärtchen"}},
                          {"design", "Design", {"Gestaltung*", "Entwurf*"}},
                          {"export", "Export, exportieren", {"Ausfuhr*"}},
                          {"print", "drucken", {"printen", "Ausdrucken"}},
                          {"dashboard", "Dashboard", {"Übersichtsseite*", "Armaturenbrett*", "Startseite*"}},
                          {"weekly summary",
                           "Wochenzusammenfassung",
                           {"wöchentliche Zusammenfassung*", "Wochenbericht*", "Wochenübersicht*"}},
                          {"insights", "KI-Einblicke", {"KI-Erkenntnis*", "KI-Insights", "Insights"}},
                          {"settings", "Einstellungen", {"Konfiguration*", "Optionen"}},
                          {"sign in, sign out",
                           "anmelden, abmelden",
                           {"einloggen", "ausloggen", "eingeloggt", "ausgeloggt", "Login", "Logout"}},
                          {"account", "Konto", {"Account*", "Benutzerkonto*"}},
                          {"delete", "löschen", {"entfern*"}},
                      }};

// Matching ignores case but not accents. The stem for a visitor is therefore listed twice, as
// "επισκέπτ*" and "επισκεπτ*", because the accent moves when the word is inflected and one
// spelling would not find the other.
const Glossary greek{
    "el_GR",
    {
        {"restaurant", "εστιατόριο", {"ταβέρν*", "μαγαζ*"}},
        {"table", "τραπέζι", {"πίνακα τραπεζιών", "τραπεζάκ*"}},
        {"guest", "πελάτης", {"επισκέπτ*", "επισκεπτ*", "καλεσμέν*"}},
        {"feedback", "σχόλια", {"feedback", "ανατροφοδότηση*", "κριτικ*"}},
        {"rating", "βαθμολογία", {"αξιολόγηση*", "rating"}},
        {"category Food", "Φαγητό", {"Τροφή", "Πιάτα"}},
        {"category Drinks", "Ποτά", {"Ροφήματα"}},
        {"category Service", "Εξυπηρέτηση", {"Σέρβις", "Υπηρεσία"}},
        {"category Atmosphere", "Ατμόσφαιρα", {"Περιβάλλον"}},
        {"category Value", "Τιμή", {"Σχέση ποιότητας*", "Σχέση τιμής*", "Αξία"}},
        {"QR code", "κωδικός QR", {"QR code*", "κώδικας QR", "κώδικες QR"}},
        {"card", "κάρτα", {"καρτέλα*"}},
        {"design", "σχέδιο", {"design", "σχεδίαση*"}},
        {"export", "εξαγωγή", {"export"}},
        {"print", "εκτύπωση", {"print"}},
        {"dashboard", "πίνακας ελέγχου", {"ταμπλό", "dashboard", "Πίνακας ιδιοκτήτη"}},
        {"weekly summary", "εβδομαδιαία σύνοψη", {"εβδομαδιαία περίληψη*", "εβδομαδιαία αναφορά σύνοψης"}},
        {"insights", "αναλύσεις AI", {"πληροφορίες AI", "insights", "ευρήματα AI"}},
        {"settings", "ρυθμίσεις", {"παράμετροι", "διαμόρφωση*"}},
        {"sign in, sign out", "σύνδεση, αποσύνδεση", {"login", "logout", "είσοδος", "έξοδος από τον λογαριασμό"}},
        {"account", "λογαριασμός", {"account", "προφίλ χρήστη"}},
        {"delete", "διαγραφή", {"αφαιρ*", "σβήσ*"}},
        {"period chip 24h", "Τελευταίο 24ωρο", {"Τελευταίες 24 ώρες"}},
    }};

// Signing in and signing out are two rows here, so each term is tested against its own
// alternatives only. Entries without a star stop at the form written: "configurazioni" rules out
// the plural and lets "configurazione" pass, and "tavola" does not touch "tavolo", which differs
// in its last letter.
const Glossary italian{"it_IT",
                       {
                           {"restaurant", "ristorante", {"trattoria"}},
                           {"table", "tavolo", {"tavola", "tavole"}},
                           {"guest", "ospite", {"cliente", "clienti", "avventor*"}},
                           {"feedback", "feedback", {"recension*", "opinion*"}},
                           {"rating", "valutazione", {"voto", "voti", "punteggi*"}},
                           {"category food", "Cibo", {"Cucina"}},
                           {"category drinks", "Bevande", {"Bibite"}},
                           {"category service", "Servizio", {"Assistenza"}},
                           {"category atmosphere", "Atmosfera", {"Ambiente"}},
                           {"category value", "Qualità-prezzo", {"Rapporto qualità-prezzo", "Qualità/prezzo"}},
                           {"QR code", "codice QR", {"QR code*", "codice-QR"}},
                           {"card", "card", {"scheda", "schede", "cartoncin*"}},
                           {"design", "design", {"progettazion*", "grafica"}},
                           {"export", "esporta", {"export"}},
                           {"print", "stampa", {"printa*"}},
                           {"dashboard", "dashboard", {"cruscott*", "pannello di controllo"}},
                           {"weekly summary", "riepilogo settimanale", {"resoconto*", "sintesi", "sommario"}},
                           {"insights", "analisi IA", {"insight*", "approfondiment*"}},
                           {"settings", "impostazioni", {"opzioni", "configurazioni"}},
                           {"sign in", "accedi", {"login", "loggati", "effettua il login"}},
                           {"sign out", "esci", {"logout", "sloggati"}},
                           {"account", "account", {"utenza", "profilo utente"}},
                           {"delete", "elimina", {"cancella*"}},
                       }};

// A star may stand on several words of one phrase: "informacj* zwrotn*" finds "informacja zwrotna"
// as well as "informacji zwrotnej". The forms of "stół" are listed one by one because the vowel
// changes from "stół" to "stołu", so no single stem with a star covers them.
const Glossary polish{"pl_PL",
                      {
                          {"restaurant", "restauracja", {"knajp*"}},
                          {"table", "stolik", {"stół", "stołu", "stoły", "stołów"}},
                          {"guest", "gość", {"klient*"}},
                          {"feedback", "opinia", {"feedback*", "recenzj*", "informacj* zwrotn*"}},
                          {"rating", "ocena", {"punktacj*"}},
                          {"category food", "Jedzenie", {"Kuchnia"}},
                          {"category drinks", "Napoje", {"Trunki"}},
                          {"category service", "Obsługa", {"Serwis"}},
                          {"category atmosphere", "Atmosfera", {"Klimat"}},
                          {"category value", "Jakość/cena", {"Stosunek jakości do ceny", "Cena/jakość"}},
                          {"QR code", "kod QR", {"QR kod*", "kod-QR", "QR code*"}},
                          {"card", "karta", {"kartka", "kartki", "kartkę", "wizytówk*"}},
                          {"design", "projekt", {"design*", "wzór", "wzoru"}},
                          {"export", "eksport", {"export*"}},
                          {"print", "drukuj", {"printuj*"}},
                          {"dashboard", "panel", {"pulpit*", "dashboard*", "kokpit*"}},
                          {"weekly summary", "podsumowanie tygodniowe", {"zestawieni*", "streszczeni*"}},
                          {"insights", "analizy AI", {"insight*", "spostrzeżen*"}},
                          {"settings", "ustawienia", {"opcje"}},
                          {"sign in", "zaloguj się", {"login*"}},
                          {"sign out", "wyloguj się", {"logout"}},
                          {"account", "konto", {"profil użytkownika"}},
                          {"delete", "usuń", {"skasuj*", "wykasuj*"}},
                      }};

// "export" must stay without a star. "export*" would match the term "exportar" and
// EveryTableIsWellFormed would fail. "nota" and "notas" are spelled out for a similar reason:
// "nota*" would also take in unrelated words such as "notável".
const Glossary portuguesePortugal{
    "pt_PT",
    {
        {"restaurant", "restaurante", {"tasca*"}},
        {"table", "mesa", {"mesinha*"}},
        {"guest", "cliente", {"hóspede*", "convidado*", "visitante*"}},
        {"feedback", "opinião", {"feedback*"}},
        {"rating", "classificação", {"avaliaç*", "nota", "notas", "pontuaç*"}},
        {"category food", "Comida", {"Cozinha"}},
        {"category drinks", "Bebidas", {"Refrescos"}},
        {"category service", "Serviço", {"Atendimento"}},
        {"category atmosphere", "Ambiente", {"Atmosfera"}},
        {"category value", "Qualidade-preço", {"Relação qualidade-preço", "Custo-benefício"}},
        {"QR code", "código QR", {"QR code*", "QR-code*"}},
        {"card", "cartão", {"cartaz*", "ficha*"}},
        {"design", "design", {"desenho*"}},
        {"export", "exportar", {"export"}},
        {"print", "imprimir", {"printar"}},
        {"dashboard", "painel", {"dashboard*", "quadro de comando"}},
        {"weekly summary", "resumo semanal", {"sumário*"}},
        {"insights", "análises de IA", {"insight*", "perceç*"}},
        {"settings", "definições", {"configurações"}},
        {"sign in", "iniciar sessão", {"login", "entrar"}},
        {"sign out", "terminar sessão", {"logout"}},
        {"account", "conta", {"perfil de utilizador"}},
        {"delete", "eliminar", {"exclu*", "apagar", "apague"}},
        {"link", "ligação", {"link", "links"}},
        {"password reset", "reposição", {"redefiniç*"}},
    }};

// Several rows are the reverse of the European Portuguese ones: "definições" is the term there and
// an alternative here, and "configurações" the other way round; "eliminar" and "excluir" swap in
// the same way. A row must not be copied between the two tables without checking its direction.
// "avaliação" is the term for feedback, so the rating row rules out only phrases that contain it,
// such as "avaliação média".
const Glossary portugueseBrazil{
    "pt_BR",
    {
        {"restaurant", "restaurante", {"restaurantes de"}},
        {"table", "mesa", {"mesinha*"}},
        {"guest", "cliente", {"hóspede*", "convidado*", "visitante*"}},
        {"feedback", "avaliação", {"feedback*", "opinião", "opiniões"}},
        {"rating", "nota", {"classificaç*", "pontuaç*", "avaliação média", "tendência das avaliações"}},
        {"category food", "Comida", {"Cozinha"}},
        {"category drinks", "Bebidas", {"Drinques"}},
        {"category service", "Atendimento", {"Serviço"}},
        {"category atmosphere", "Ambiente", {"Atmosfera"}},
        {"category value", "Custo-benefício", {"Relação qualidade-preço", "Qualidade-preço"}},
        {"QR code", "código QR", {"QR code*", "QR-code*"}},
        {"card", "cartão", {"cartaz*", "ficha*"}},
        {"design", "design", {"desenho*"}},
        {"export", "exportar", {"export"}},
        {"print", "imprimir", {"printar"}},
        {"dashboard", "painel", {"dashboard*"}},
        {"weekly summary", "resumo semanal", {"sumário*"}},
        {"insights", "insights de IA", {"percepç*", "análises de IA"}},
        {"settings", "configurações", {"definições", "ajustes"}},
        {"sign in", "entrar", {"iniciar sessão", "logar"}},
        {"sign out", "sair", {"terminar sessão", "deslogar"}},
        {"account", "conta", {"perfil de usuário"}},
        {"delete", "excluir", {"elimin*", "apagar", "apague"}},
    }};

// The letters "ё" and "е" are different characters to the pattern, so "учётная запись" and
// "учетная запись" both need an entry. "QR код*" with a blank does not match the term "QR-код",
// because a blank in an alternative stands for white space and never for a hyphen.
const Glossary russian{"ru_RU",
                       {
                           {"restaurant", "ресторан", {"кафе"}},
                           {"table", "стол", {"столик*"}},
                           {"guest", "гость", {"клиент*", "посетител*"}},
                           {"feedback", "отзыв", {"фидб*", "обратная связь", "обратной связи"}},
                           {"rating", "оценка", {"рейтинг*", "балл*"}},
                           {"category food", "Еда", {"Кухня", "Блюда"}},
                           {"category drinks", "Напитки", {"Барная карта"}},
                           {"category service", "Обслуживание", {"Сервис"}},
                           {"category atmosphere", "Атмосфера", {"Обстановка", "Интерьер"}},
                           {"category value", "Цена/качество", {"Соотношение цены и качества", "Цена-качество"}},
                           {"QR code", "QR-код", {"QR код*", "код QR", "кода QR", "коды QR"}},
                           {"card", "карточка", {"открытк*", "визитк*"}},
                           {"design", "дизайн", {"макет*"}},
                           {"export", "экспорт", {"выгруз*"}},
                           {"print", "печать", {"принт*"}},
                           {"dashboard", "панель управления", {"обзор", "дашборд*"}},
                           {"weekly summary", "недельная сводка", {"дайджест*", "резюме"}},
                           {"insights", "ИИ-аналитика", {"инсайт*", "аналитика ИИ"}},
                           {"settings", "настройки", {"параметры"}},
                           {"sign in", "войти", {"залогин*", "авторизу*", "авторизац*"}},
                           {"sign out", "выйти", {"разлогин*"}},
                           {"account", "аккаунт", {"учётная запись", "учётной записи", "учетная запись"}},
                           {"delete", "удалить", {"стереть", "сотрите"}},
                       }};

// The overview row lists phrases such as "resumen del panel" instead of "resumen", because
// "resumen semanal" is the term for the weekly summary and the bare word would report it. As in
// the Portuguese tables, "export" has no star since "exportar" begins with it.
const Glossary spanish{
    "es_ES",
    {
        {"restaurant", "restaurante", {"restorán"}},
        {"table", "mesa", {"mesita*"}},
        {"guest", "cliente", {"huésped*", "invitado*", "comensal*"}},
        {"feedback", "opinión", {"feedback*", "reseña*", "comentarios críticos", "comentarios urgentes"}},
        {"rating", "valoración", {"calificaci*", "puntuaci*", "nota media"}},
        {"category food", "Comida", {"Cocina"}},
        {"category drinks", "Bebidas", {"Copas"}},
        {"category service", "Servicio", {"Atención al cliente"}},
        {"category atmosphere", "Ambiente", {"Atmósfera"}},
        {"category value", "Calidad-precio", {"Relación calidad-precio", "Calidad/precio"}},
        {"QR code", "código QR", {"QR code*", "código-QR"}},
        {"card", "tarjeta", {"cartel*", "ficha*"}},
        {"design", "diseño", {"design*"}},
        {"export", "exportar", {"export"}},
        {"print", "imprimir", {"printea*"}},
        {"dashboard", "panel", {"tablero*", "dashboard*", "cuadro de mando"}},
        {"weekly summary", "resumen semanal", {"sumario*"}},
        {"insights", "análisis con IA", {"insight*", "perspectivas"}},
        {"settings", "ajustes", {"opciones"}},
        {"sign in", "iniciar sesión", {"login", "loguea*"}},
        {"sign out", "cerrar sesión", {"logout", "desloguea*"}},
        {"account", "cuenta", {"perfil de usuario"}},
        {"delete", "eliminar", {"borra*"}},
        {"overview", "vista general", {"resumen del panel", "resumen por categoría", "resumen de opiniones"}},
    }};

// "radera*" and "radering*" are both needed: the words part after "rader", so neither stem begins
// the other. "exportfil*" finds "exportfilen" and leaves the term "exportera" alone. "kund" and
// its forms are written out, which keeps compounds such as "kundtjänst" out of the search.
const Glossary swedish{"sv_SE",
                       {
                           {"restaurant", "restaurang", {"krog", "krogen"}},
                           {"table", "bord", {"bordsplats*"}},
                           {"guest", "gäst", {"kund", "kunder", "kunden", "kunderna", "besökare"}},
                           {"feedback", "omdöme", {"feedback*", "gästfeedback*", "recension*"}},
                           {"rating", "betyg", {"poäng"}},
                           {"category food", "Mat", {"Kök"}},
                           {"category drinks", "Dryck", {"Drycker", "Drinkar"}},
                           {"category service", "Service", {"Betjäning"}},
                           {"category atmosphere", "Atmosfär", {"Stämning", "Miljö"}},
                           {"category value", "Prisvärdhet", {"Valuta för pengarna", "Pris/kvalitet"}},
                           {"QR code", "QR-kod", {"QR kod*", "QR code*", "QR-code*"}},
                           {"card", "kort", {"skylt", "lapp", "lappar"}},
                           {"design", "design", {"formgivning*"}},
                           {"export", "exportera", {"exportfil*"}},
                           {"print", "skriv ut", {"printa*"}},
                           {"dashboard", "översikt", {"instrumentpanel*", "dashboard*", "kontrollpanel*"}},
                           {"weekly summary", "veckosammanfattning", {"veckorapport*", "summering*", "sammandrag*"}},
                           {"insights", "AI-insikter", {"insights"}},
                           {"settings", "inställningar", {"alternativ"}},
                           {"sign in", "logga in", {"login"}},
                           {"sign out", "logga ut", {"logout"}},
                           {"account", "konto", {"användarkonto*"}},
                           {"delete", "ta bort", {"radera*", "radering*"}},
                       }};

// The tables that cover the general vocabulary. A table is searched and tested only if its address
// stands in one of the three arrays that everyGlossary() joins, so a new one has to be entered
// here or in a sibling array.
const Glossary *const glossaries[] = {
    &czech,   &danish,  &dutch,  &french, &german, &greek, &italian, &polish, &portuguesePortugal, &portugueseBrazil,
    &russian, &spanish, &swedish};

// ---------------------------------------------------------------------------------------------------------------
// The terms settled for the QR codes, card designer, onboarding, restaurant and general texts: one block per
// language.
// ---------------------------------------------------------------------------------------------------------------

const Glossary danishCards{"da_DK",
                           {
                               {"download", "hent", {"download*"}},
                           }};

// "en image" is a phrase of two neighbouring words. The term has "tant qu'" between them, so "en
// tant qu'image" is not matched, while "enregistrer en image" is.
const Glossary frenchCards{"fr_FR",
                           {
                               {"save as an image", "enregistrer en tant qu'image", {"en image"}},
                           }};

// The stem covers inflected forms such as "prowadzone" and "prowadzonych". The term is built on
// another word, "przewodnikiem", which does not begin with it.
const Glossary polishCards{"pl_PL",
                           {
                               {"guided steps", "kroki z przewodnikiem", {"prowadzon*"}},
                           }};

// Although the row is about a colour name, "Tinta" is ruled out as a whole word in the entire
// locale, so a text about printer ink that used it would be reported too.
const Glossary portuguesePortugalCards{"pt_PT",
                                       {
                                           {"colour ink (#111827)", "Antracite", {"Tinta"}},
                                       }};

// The same alternative as in the European Portuguese table but another term; the two locales are
// looked up separately by their tags, so the terms need not agree.
const Glossary portugueseBrazilCards{"pt_BR",
                                     {
                                         {"colour ink (#111827)", "Grafite", {"Tinta"}},
                                     }};

// These rows are searched in addition to those of the main Spanish table, which is read in a
// separate round under the same tag.
const Glossary spanishCards{"es_ES",
                            {
                                {"adding several tables at once", "añadir varias a la vez", {"carga masiva"}},
                                {"colour ink (#111827)", "Antracita", {"Tinta"}},
                            }};

// "Bläck" has no star, so only that form is found and longer words that begin with it pass.
// "massuppladdning*" also takes the endings, as in "massuppladdningen".
const Glossary swedishCards{"sv_SE",
                            {
                                {"adding several tables at once", "lägg till flera", {"massuppladdning*"}},
                                {"colour ink (#111827)", "Antracit", {"Bläck"}},
                            }};

// Holds only the languages that have extra terms for these texts. Despite the grouping by page,
// the search is not limited to those pages: a row here is applied to the texts of every catalogue,
// just like a row of the main tables.
const Glossary *const cardGlossaries[] = {&danishCards,           &frenchCards,  &polishCards, &portuguesePortugalCards,
                                          &portugueseBrazilCards, &spanishCards, &swedishCards};

// ---------------------------------------------------------------------------------------------------------------
// The terms settled for the sign-in, settings, feedback, dashboard and insights pages: one block per language.
// ---------------------------------------------------------------------------------------------------------------

const Glossary czechPages{"cs_CZ",
                          {
                              {"praise", "pochvala", {"chvála"}},
                              {"recurring issue", "problém", {"potíž*"}},
                          }};

// The insights row adds to the one of the same name in the main Danish table and does not replace
// it. The term "AI-indsigt" begins the alternative "AI-indsigter", but the match needs the full
// plural, so the singular passes.
const Glossary danishPages{"da_DK",
                           {
                               {"praise", "ros", {"anerkendelse*"}},
                               {"insights", "AI-indsigt", {"AI-indsigter"}},
                               {"terms and conditions", "vilkår", {"handelsbetingelse*"}},
                           }};

// Both wordings for restoring a password are listed because the words of a phrase must follow each
// other directly: "wachtwoord herstellen" is not found in "wachtwoord te herstellen".
const Glossary dutchPages{
    "nl_NL",
    {
        {"password reset", "opnieuw instellen", {"wachtwoord te herstellen", "wachtwoord herstellen"}},
        {"legal notice", "colofon", {"juridische kennisgeving"}},
    }};

// A guest's feedback is a "σχόλιο"; the text the guest wrote in it is its "κείμενο", never "σχόλιο" too.
const Glossary greekPages{"el_GR",
                          {
                              {"praise", "έπαινοι", {"επαίνοι"}},
                              {"the guest's written text", "κείμενο", {"στο σχόλιο", "χωρίς σχόλιο"}},
                          }};

// Both endings are spelled out since "sentiment*" would match the term "sentiment" itself.
const Glossary italianPages{"it_IT",
                            {
                                {"sentiment", "sentiment", {"sentimento", "sentimenti"}},
                            }};

// The phrase is given in two grammatical cases. The term shares the word "podsumowanie" with the
// first, but the alternative also needs "cotygodniowe" in front of it, so "podsumowanie
// tygodniowe" is not reported.
const Glossary polishPages{
    "pl_PL",
    {
        {"weekly summary", "podsumowanie tygodniowe", {"cotygodniowe podsumowanie", "cotygodniowego podsumowania"}},
    }};

// Two whole words in this order. "alltid" written as one word is not matched, because the blank in
// the alternative needs at least one white-space character.
const Glossary swedishPages{"sv_SE",
                            {
                                {"all time", "hela perioden", {"all tid"}},
                            }};

// Same contract as the two arrays above: it makes a table known to everyGlossary() and gives it no
// narrower range of texts.
const Glossary *const pageGlossaries[] = {&czechPages,   &danishPages, &dutchPages,  &greekPages,
                                          &italianPages, &polishPages, &swedishPages};

// Every table of every block.
std::vector<const Glossary *> everyGlossary()
{
    // A language can appear up to three times in the result, as da_DK does, and its tables are not
    // merged. Each is searched on its own over the full set of texts, so a concept may be spread
    // over several tables. The pointers refer to constants at namespace scope and stay valid
    // throughout the run.
    std::vector<const Glossary *> all(std::begin(glossaries), std::end(glossaries));
    all.insert(all.end(), std::begin(cardGlossaries), std::end(cardGlossaries));
    all.insert(all.end(), std::begin(pageGlossaries), std::end(pageGlossaries));
    return all;
}

// ---------------------------------------------------------------------------------------------------------------

QRegularExpression alternativePattern(const QString &alternative)
{
    QString pattern = QRegularExpression::escape(alternative);
    // One or more white-space characters, so a phrase is also found across a no-break space or a
    // line break.
    pattern.replace(QStringLiteral("\\ "), QStringLiteral("\\s+"));
    pattern.replace(QStringLiteral("\\*"), QStringLiteral("\\w*"));
    // The look-arounds ask that no word character touches the match. A \b would not do: for
    // "QR-Codes-*" followed by a blank there is no word boundary after the hyphen, yet the text
    // should count. The Unicode option makes \w cover letters such as "ü" and "н"; without it
    // "обзор" would be found inside "обзорный". It also lets \s match the no-break space.
    return QRegularExpression(QStringLiteral("(?<!\\w)") + pattern + QStringLiteral("(?!\\w)"),
                              QRegularExpression::CaseInsensitiveOption
                                  | QRegularExpression::UseUnicodePropertiesOption);
}

QString withoutPlaceholders(const QString &text)
{
    // An opening brace up to the nearest closing one, so two placeholders in a text are removed
    // separately and the words between them stay. Being static, the pattern is built once for the
    // many texts it is used on.
    static const QRegularExpression placeholder(QStringLiteral("\\{[^}]*\\}"));
    // remove() changes the string it is called on, hence the copy; the caller's text keeps its
    // placeholders and can be shown complete in a failure message.
    return QString(text).remove(placeholder);
}

// One hit, with what a message needs to locate it: the row, the alternative as written in the
// table with its star, the place in the form catalogue[key], and the text with its placeholders
// still in it.
struct Finding {
    QString conceptName;
    QString alternative;
    QString where;
    QString text;
};

// Every use of a listed alternative in the texts `texts` (pairs of where and text).
std::vector<Finding> glossaryFindings(const Glossary &glossary, const std::vector<std::pair<QString, QString>> &texts)
{
    // The order of the result is by row, then by alternative, then by text. A text is listed once
    // for each alternative it contains, however often the word occurs in it, and twice if two
    // alternatives match.
    std::vector<Finding> findings;
    for (const Concept &entry : glossary.concepts) {
        for (const char *alternative : entry.alternatives) {
            // Built outside the loop over the texts, so each alternative is compiled once for a
            // whole catalogue set.
            const QRegularExpression pattern = alternativePattern(QString::fromUtf8(alternative));
            for (const auto &[where, text] : texts) {
                // Placeholders are removed before the search because their names are not
                // translated: "Feedback für {Restaurant}" is read as "Feedback für " and does not
                // count as a use of "Restaurant".
                if (pattern.match(withoutPlaceholders(text)).hasMatch())
                    findings.push_back({QString::fromUtf8(entry.name), QString::fromUtf8(alternative), where, text});
            }
        }
    }
    return findings;
}

// The texts of one locale in every catalogue, without the ones that are the English text.
std::vector<std::pair<QString, QString>> catalogueTexts(const char *tag)
{
    // Both indexes below are positions in the list of supported locales, and the same position
    // selects the language inside a ZLocalizedTexts entry.
    const QList<ZAppLocale> locales = ZLocalization::supportedLocales();
    const int enUs = ZLocalization::indexOfSupportedLocale(ZLocalization::defaultLocale());
    // Stays at -1 when no supported locale carries the tag; the test after the loop catches this
    // before the value is converted to an unsigned index.
    int index = -1;
    for (int i = 0; i < locales.size(); ++i) {
        if (locales[i].catalogueTag() == QLatin1String(tag))
            index = i;
    }
    std::vector<std::pair<QString, QString>> texts;
    // An unknown tag gives an empty list and no error. Callers that must notice have to check for
    // it, as the glossary test does with its assertion.
    if (index < 0)
        return texts;
    for (const ZCatalogueInfo &catalogue : ZCatalogueRegistry::catalogues()) {
        for (int key = 0; key < catalogue.keyCount; ++key) {
            // A key may have no entry; it is skipped and the numbering of the others is not
            // shifted, since the key itself goes into the place.
            const std::optional<ZLocalizedTexts> entry = catalogue.texts(key);
            if (!entry)
                continue;
            const QString text = QString::fromUtf8(entry->text(std::size_t(index)));
            // The comparison is on the whole text. If the English text is just "Design", an
            // identical Dutch one is left out although "design*" is an alternative there; "Design
            // opslaan" would be read. For the default locale itself this leaves nothing.
            if (text == QString::fromUtf8(entry->text(std::size_t(enUs))))
                continue;
            // Gives, for instance, "ZAuthenticationStrings[12]". The typography test further down
            // recognises a catalogue by this name and the opening bracket, so the form of the
            // place must not change on one side alone.
            texts.emplace_back(catalogue.name + u'[' + QString::number(key) + u']', text);
        }
    }
    return texts;
}

// Hits are added as failures without leaving the loop, so one run lists the hits of a table
// together and goes on to the next table.
TEST(Glossary, EveryLanguageUsesItsOneTermForEachConcept)
{
    for (const Glossary *glossary : everyGlossary()) {
        SCOPED_TRACE(glossary->tag);
        const std::vector<std::pair<QString, QString>> texts = catalogueTexts(glossary->tag);
        // An assertion that ends the test at once. Without it a mistyped tag would give no texts,
        // hence no findings, and the table would seem to pass. Tables after the failing one are
        // not read in that run.
        ASSERT_FALSE(texts.empty()) << glossary->tag << " has no texts";
        for (const Finding &finding : glossaryFindings(*glossary, texts)) {
            ADD_FAILURE() << glossary->tag << " " << finding.conceptName.toStdString() << ": \""
                          << finding.alternative.toStdString() << "\" in " << finding.where.toStdString() << " \""
                          << finding.text.toStdString() << '"';
        }
    }
}

// Each listed alternative is a well-formed pattern that finds itself, and a chosen term is not one of the
// alternatives of its own concept.
TEST(Glossary, EveryTableIsWellFormed)
{
    // Works on the tables alone and reads no catalogue. It compares a term only with the
    // alternatives of its own row; a term that another row rules out is not noticed here.
    for (const Glossary *glossary : everyGlossary()) {
        for (const Concept &entry : glossary->concepts) {
            const QString term = QString::fromUtf8(entry.term);
            for (const char *alternative : entry.alternatives) {
                const QString text = QString::fromUtf8(alternative);
                const QRegularExpression pattern = alternativePattern(text);
                // An invalid pattern matches nothing, so without this check its alternative would
                // silently drop out of the search.
                EXPECT_TRUE(pattern.isValid()) << glossary->tag << " " << alternative;
                // The star is taken out because it is notation and not text. "Rückmeldung*" is
                // tried on "Rückmeldung", which must match since \w* may be empty.
                EXPECT_TRUE(pattern.match(QString(text).remove(u'*')).hasMatch())
                    << glossary->tag << " " << alternative;
                // Guards against a star that reaches too far: "export*" in a row whose term is
                // "exportar" would match it, and correct texts would then be reported.
                EXPECT_FALSE(pattern.match(term).hasMatch())
                    << glossary->tag << " " << entry.name << ": the term \"" << entry.term
                    << "\" is one of its own alternatives \"" << alternative << '"';
            }
        }
    }
}

// Runs through glossaryFindings() and not just the pattern, so that the removal of placeholders is
// tested along with the word rules.
TEST(Glossary, AnAlternativeMatchesWholeWordsOrTheWordsItStarts)
{
    struct Case {
        const char *alternative;
        const char *text;
        bool found;
    };
    // Most negative cases differ from a match by one touching letter: in "Kundendienst" an 'n'
    // follows "Kunde", and in "Gastrückmeldungen" a 't' stands before the stem. In "poznatky o AI"
    // the extra word keeps the two parts of the phrase from being neighbours. The others cover the
    // no-break space, case in Latin and Greek letters, and a word that occurs only as a
    // placeholder.
    const Case cases[] = {
        {"Kunde", "Ein Kunde schrieb", true},
        {"Kunde", "Der Kundendienst", false},
        {"Rückmeldung*", "Neue Rückmeldungen", true},
        {"rückmeldung*", "RÜCKMELDUNG", true},
        {"Rückmeldung*", "Keine Gastrückmeldungen", false},
        {"codes QR", "Imprimez vos codes\u00a0QR", true},
        {"Smooth", "Smoothie", false},
        {"Restaurant", "Feedback für {Restaurant}", false},
        {"δείκτης", "Ο Δείκτης", true},
        {"Přehled", "Přehledy", false},
        {"Přehled*", "Přehledy", true},
        {"poznatk* AI", "Žádné poznatky AI", true},
        {"poznatk* AI", "poznatky o AI", false},
    };
    for (const Case &c : cases) {
        // A table with a single row and a single alternative, so any finding comes from the case
        // at hand. Its tag is not looked up because the text is passed in directly. It is a local
        // object, and its lists stay valid until the end of this round of the loop.
        const Glossary glossary{"xx",
                                {
                                    {"concept", "term", {c.alternative}},
                                }};
        const bool found = !glossaryFindings(glossary, {{QStringLiteral("here"), QString::fromUtf8(c.text)}}).empty();
        EXPECT_EQ(found, c.found) << c.alternative << " in " << c.text;
    }
}

// A category has one name in each language: the feed's pills and filters and the weekly summaries show the same.
TEST(Glossary, ACategoryHasTheSameNameInTheFeedAndTheSummaries)
{
    // Pairs the two ways a category is named: the feed's label function takes the enumerator, the
    // summary's takes a string. A new category needs both entries here to be compared.
    const std::pair<FeedbackCategory, const char *> categories[] = {{FeedbackCategory::food, "food"},
                                                                    {FeedbackCategory::drinks, "drinks"},
                                                                    {FeedbackCategory::service, "service"},
                                                                    {FeedbackCategory::atmosphere, "atmosphere"},
                                                                    {FeedbackCategory::value, "value"}};
    for (const ZAppLocale &locale : ZLocalization::supportedLocales()) {
        // Neither label function takes a locale as an argument, so the shared state has to be
        // switched before the two are called.
        ZLocaleState::instance().setLocale(locale);
        for (const auto &[category, id] : categories) {
            // An expectation and not an assertion: a mismatch does not leave the function, so the
            // remaining locales are compared and the reset at the end is still reached.
            EXPECT_EQ(feedbackCategoryLabel(category), SummaryDetailView::categoryLabel(QString::fromLatin1(id)))
                << locale.catalogueTag().toStdString() << " " << id;
        }
    }
    // The state is shared with other tests in the same process and would otherwise stay on the
    // last supported locale. It goes back to the default locale, not to whichever one was set on
    // entry.
    ZLocaleState::instance().setLocale(ZLocalization::defaultLocale());
}

// French sets a narrow no-break space (U+202F) before ? ! : ; and % and inside « », and no other space there;
// German quotes with „…“.
TEST(Typography, FrenchSpacesItsPunctuationAndGermanQuotesItsOwnWay)
{
    // The first two branches find a plain or no-break space where the narrow one belongs, the next
    // two a mark with any other neighbour. The last treats the colon apart: "Note:" is found
    // because 'e' stands before it, but "12:30" and "{a}:{b}" pass, as a digit or brace next to
    // the colon exempts it. Placeholders are not removed here, so "{n}%" is found through its
    // closing brace. A mark at the very start of a text has no character before it and passes.
    static const QRegularExpression french(QStringLiteral(
        "[ \\x{a0}][?!:;%»]|«[ \\x{a0}]|[^\\x{202f}][?!;%»]|«[^\\x{202f}]|[^\\x{202f}\\d}]:(?!\\d|\\{)"));
    // Finds the straight quote, the closing quote U+201D and both guillemets. The German pair
    // U+201E and U+201C is not in the set and so passes.
    static const QRegularExpression german(QStringLiteral("[\"\\x{201d}\\x{ab}\\x{bb}]"));
    for (const auto &[tag, pattern] : {std::pair{"fr_FR", &french}, std::pair{"de_DE", &german}}) {
        for (const auto &[where, text] : catalogueTexts(tag)) {
            // The match is kept because its start goes into the message: an offset into the text,
            // which helps when the character at fault is a space that cannot be told from another
            // by eye.
            const QRegularExpressionMatch match = pattern->match(text);
            EXPECT_FALSE(match.hasMatch()) << tag << " " << where.toStdString() << " \"" << text.toStdString()
                                           << "\" at " << match.capturedStart();
        }
    }
}

// The catalogues whose ellipses, dashes and units have been read a second time.
const char *const typesetCatalogues[] = {"ZQrCodesStrings",        "ZOnboardingStrings", "ZRestaurantStrings",
                                         "ZGeneralStrings",        "ZUpdateStrings",     "ZAuthenticationStrings",
                                         "ZSettingsStrings",       "ZFeedbackStrings",   "ZDashboardStrings",
                                         "ZCategoryDetailStrings", "ZInsightsStrings"};

// An ellipsis is one character, a number keeps its unit on its line (a no-break space between them), and the
// languages that set a spaced en dash between two clauses set no em dash there.
TEST(Typography, EllipsesDashesAndUnitsAreSetAsEachLanguageSetsThem)
{
    // One typesetting fault to look for. The pattern describes the wrong form, so a match is a
    // failure.
    struct Rule {
        // Goes into the failure message after the language tag, so it is worded as the thing
        // found.
        const char *fault;
        // The languages the rule holds for; none: every language but English.
        QStringList tags;
        // Applied to the text with its placeholders in place, which lets a rule treat a closing
        // brace like the last digit of a number.
        QRegularExpression pattern;
    };
    // The unit rule finds "10 %" and "{size} mm" with a plain space; a no-break space passes. Its
    // Unicode option matters for the look-ahead: in "5 ptáků" the "á" counts as a letter, so "pt"
    // is not taken for a unit. The dash rule needs a plain space on both sides, so an em dash set
    // tight between words is not found.
    const Rule rules[] = {
        {"three full stops for an ellipsis", {}, QRegularExpression(QStringLiteral("\\.\\.\\."))},
        {"a plain space before a unit",
         {},
         QRegularExpression(QStringLiteral("[\\d}] (mm|pt|pkt|%|мм|пт)(?!\\w)"),
                            QRegularExpression::UseUnicodePropertiesOption)},
        {"an em dash between clauses",
         {"cs_CZ", "da_DK", "nl_NL", "de_DE", "pl_PL", "sv_SE"},
         QRegularExpression(QStringLiteral(" \\x{2014} "))},
    };
    for (const ZAppLocale &locale : ZLocalization::supportedLocales()) {
        // Skips by language and not by tag, so any regional variant of English is passed over
        // together with the default locale.
        if (locale.languageCode() == u"en")
            continue;
        const QString tag = locale.catalogueTag();
        // The byte array from toLatin1() is temporary and gone once the call is over. That is
        // enough, because the pairs returned hold strings of their own and keep nothing of the
        // tag.
        for (const auto &[where, text] : catalogueTexts(tag.toLatin1().constData())) {
            // The opening bracket is part of the comparison so that a name is matched in full:
            // "ZSettingsStrings[" does not accept a catalogue whose name merely begins with
            // "ZSettingsStrings". A catalogue missing from the list is skipped without a message.
            const bool typeset =
                std::any_of(std::begin(typesetCatalogues), std::end(typesetCatalogues),
                            [&](const char *name) { return where.startsWith(QString::fromLatin1(name) + u'['); });
            if (!typeset)
                continue;
            for (const Rule &rule : rules) {
                // An empty list of tags holds for each locale that gets this far. The dash rule is
                // passed over for fr_FR, for example, where the other two still apply.
                if (!rule.tags.isEmpty() && !rule.tags.contains(tag))
                    continue;
                EXPECT_FALSE(rule.pattern.match(text).hasMatch())
                    << tag.toStdString() << " " << rule.fault << " in " << where.toStdString() << " \""
                    << text.toStdString() << '"';
            }
        }
    }
}

// Running text outside English writes no decimal point (the figures filled into a text keep theirs).
TEST(Typography, RunningTextWritesNoDecimalPoint)
{
    // Finds a full stop with a digit on each side, as in "4.5". A stop that ends a sentence after
    // a number is followed by a blank or by nothing and does not match.
    static const QRegularExpression decimalPoint(QStringLiteral("\\d\\.\\d"));
    for (const ZAppLocale &locale : ZLocalization::supportedLocales()) {
        if (locale.languageCode() == u"en")
            continue;
        // Kept in a variable because its bytes are used by the call and again in the failure
        // messages, so they have to last for the whole loop.
        const QByteArray tag = locale.catalogueTag().toUtf8();
        for (const auto &[where, text] : catalogueTexts(tag.constData()))
            EXPECT_FALSE(decimalPoint.match(withoutPlaceholders(text)).hasMatch())
                << tag.constData() << " " << where.toStdString() << " \"" << text.toStdString() << '"';
    }
}

} // namespace
