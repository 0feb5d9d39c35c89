/*
 * Holds the texts of the onboarding wizard and returns, for one key, the whole set of fifteen
 * translations at once. The switch picks the key's case, which builds a ZLocalizedTexts from
 * literals in the fixed locale order, so choosing a language is left to whoever uses the result.
 * No text is filled in here: {step}, {total} and {n} leave with their braces. Some texts repeat
 * facts that the code holds elsewhere, namely the three steps of OnboardingNotifier and the 1 to
 * 50 range of OnboardingTableCount, and have to follow them by hand.
 */
#include "features/onboarding/ui/locale/onboarding_strings.h"

// Catalogue texts stand one per line, in the order of the locales.
// clang-format off

// Texts per key in the order cs_CZ, da_DK, nl_NL, en_GB, en_US, fr_FR, de_DE, el_GR, it_IT, pl_PL, pt_PT, pt_BR,
// ru_RU, es_ES, sv_SE.
std::optional<ZLocalizedTexts> zCatalogueTexts(ZOnboardingStrings key)
{
    using enum ZOnboardingStrings;
    // The using enum above lets the cases stand without their type name. Each case returns, so
    // none runs into the next, and there is no default label, which lets a compiler that checks
    // switches over enumerations warn when a key is added without its texts.
    switch (key) {
    // Position alone ties a text to its language: "Name des Restaurants" is the seventh literal
    // and de_DE the seventh locale. Two neighbouring literals without a comma between them join
    // into one, which would hand each later language its neighbour's text, so count fifteen texts
    // after an edit.
    case restaurantName:
        return ZLocalizedTexts{"Název restaurace", "Restaurantens navn", "Naam van het restaurant",
                               "Restaurant name", "Restaurant name", "Nom du restaurant", "Name des Restaurants",
                               "Όνομα εστιατορίου", "Nome del ristorante", "Nazwa restauracji",
                               "Nome do restaurante", "Nome do restaurante", "Название ресторана",
                               "Nombre del restaurante", "Restaurangens namn"};
    // The label speaks of the number and not of a counted amount, so the noun keeps one form even
    // in Czech, Polish and Russian, where it changes with the figure before it. Equal texts, such
    // as the two Portuguese ones, are still written twice to keep the later languages in place.
    case numberOfTables:
        return ZLocalizedTexts{"Počet stolů", "Antal borde", "Aantal tafels", "Number of tables", "Number of tables",
                               "Nombre de tables", "Anzahl der Tische", "Αριθμός τραπεζιών", "Numero di tavoli",
                               "Liczba stolików", "Número de mesas", "Número de mesas", "Количество столов",
                               "Número de mesas", "Antal bord"};
    // The text names no next step, so it holds for whichever step is showing. German "Weiter" and
    // Polish "Dalej" say "further" instead of "continue"; they are meant as they stand and need no
    // matching to the English.
    case continueButton:
        return ZLocalizedTexts{"Pokračovat", "Fortsæt", "Doorgaan", "Continue", "Continue", "Continuer", "Weiter",
                               "Συνέχεια", "Continua", "Dalej", "Continuar", "Continuar", "Продолжить",
                               "Continuar", "Fortsätt"};
    // The texts put the step off and do not refuse it ("for now", "vorerst", "na razie"). That
    // agrees with addTablesLaterDescription, which says tables can be added afterwards; without
    // those words the choice would sound final.
    case skipTableSetupButton:
        return ZLocalizedTexts{"Zatím přeskočit", "Spring over indtil videre", "Nu overslaan", "Skip for now",
                               "Skip for now", "Passer pour l'instant", "Vorerst überspringen",
                               "Παράλειψη προς το παρόν", "Salta per ora", "Pomiń na razie", "Ignorar por agora",
                               "Pular por enquanto", "Пока пропустить", "Omitir por ahora", "Hoppa över tills vidare"};
    // The number three is spelled out in each language, so it does not follow OnboardingNotifier
    // by itself. Steps 0 to 2 make 2 - 0 + 1 = 3; a change of lastStep would need all fifteen
    // sentences changed as well.
    case setupWorkflowHeadline:
        return ZLocalizedTexts{
            "Nastavte si proces zpětné vazby ve třech krocích s průvodcem.",
            "Opsæt dit feedbackforløb i tre guidede trin.",
            "Richt je feedbackproces in drie begeleide stappen in.",
            "Set up your feedback workflow in three guided steps.",
            "Set up your feedback workflow in three guided steps.",
            "Configurez votre parcours d'avis en trois étapes guidées.",
            "Richten Sie Ihren Feedback-Ablauf in drei geführten Schritten ein.",
            "Ρυθμίστε τη ροή σχολίων σας σε τρία καθοδηγούμενα βήματα.",
            "Configura il tuo flusso di feedback in tre passaggi guidati.",
            "Skonfiguruj proces zbierania opinii w trzech krokach z przewodnikiem.",
            "Prepare a recolha de opiniões em três passos guiados.",
            "Prepare a coleta de avaliações em três etapas guiadas.",
            "Настройте сбор отзывов за три простых шага.",
            "Configura tu flujo de opiniones en tres pasos guiados.",
            "Kom igång med omdömen i tre guidade steg."};
    case setupWorkflowSubheadline:
        return ZLocalizedTexts{
            "Pojmenujte restauraci, vytvořte QR kódy pro stoly a připravte se na spuštění.",
            "Navngiv din restaurant, opret QR-koder til bordene og gør dig klar til start.",
            "Geef je restaurant een naam, maak QR-codes voor je tafels en maak je klaar voor de start.",
            "Name your restaurant, generate table QR codes and get ready to launch.",
            "Name your restaurant, generate table QR codes and get ready to launch.",
            "Nommez votre restaurant, générez les codes QR des tables et préparez le lancement.",
            "Benennen Sie Ihr Restaurant, erstellen Sie QR-Codes für die Tische und legen Sie los.",
            "Ονομάστε το εστιατόριό σας, δημιουργήστε κωδικούς QR για τα τραπέζια και ετοιμαστείτε για την έναρξη.",
            "Dai un nome al tuo ristorante, genera i codici\u00a0QR dei tavoli e preparati al lancio.",
            "Nazwij restaurację, wygeneruj kody\u00a0QR dla stolików i przygotuj się do startu.",
            "Dê um nome ao seu restaurante, gere os códigos\u00a0QR das mesas e prepare-se para começar.",
            "Dê um nome ao seu restaurante, gere os códigos\u00a0QR das mesas e prepare-se para começar.",
            "Назовите ресторан, создайте QR-коды для столов и приготовьтесь к запуску.",
            "Ponle nombre a tu restaurante, genera los códigos\u00a0QR de las mesas y prepárate para empezar.",
            "Namnge din restaurang, skapa QR-koder för borden och gör dig redo att börja."};
    // First of three pairs of row title and subtitle, for the restaurant's details, the tables and
    // the launch, which match steps 0, 1 and 2 of OnboardingNotifier. A further step would need a
    // pair of its own. The order of the cases plays no part in the result, as each key is looked
    // up by itself.
    case restaurantDetailsStepRowTitle:
        return ZLocalizedTexts{"Údaje o restauraci", "Restaurantoplysninger", "Restaurantgegevens",
                               "Restaurant details", "Restaurant details", "Informations du restaurant",
                               "Restaurantdaten", "Στοιχεία εστιατορίου", "Dettagli del ristorante",
                               "Dane restauracji", "Dados do restaurante", "Dados do restaurante",
                               "Данные ресторана", "Datos del restaurante", "Restaurangens uppgifter"};
    // The Czech sentence inflects the product name, with the ending -u after "v", while the other
    // fourteen leave it unchanged. A new name therefore can't simply be swapped in there, as it
    // may take another ending.
    case restaurantDetailsStepRowSubtitle:
        return ZLocalizedTexts{"Jak se vaše restaurace zobrazuje v Quenlaru.",
                               "Sådan vises din restaurant i Quenlar.",
                               "Hoe je restaurant in Quenlar wordt weergegeven.",
                               "How your restaurant appears in Quenlar.",
                               "How your restaurant appears in Quenlar.",
                               "Comment votre restaurant apparaît dans Quenlar.",
                               "So erscheint Ihr Restaurant in Quenlar.",
                               "Πώς εμφανίζεται το εστιατόριό σας στο Quenlar.",
                               "Come appare il tuo ristorante in Quenlar.",
                               "Jak Twoja restauracja wygląda w Quenlar.",
                               "Como o seu restaurante aparece no Quenlar.",
                               "Como seu restaurante aparece no Quenlar.",
                               "Как ваш ресторан отображается в Quenlar.",
                               "Cómo aparece tu restaurante en Quenlar.",
                               "Hur din restaurang visas i Quenlar."};
    // Names the task for a row, where onboardingSetUpTablesTitle asks the reader to do it. Dutch,
    // German and Swedish use a verb here too, so the two keys look alike in those languages
    // ("Tische einrichten", "Richten Sie Ihre Tische ein") but are not interchangeable.
    case tableSetupStepRowTitle:
        return ZLocalizedTexts{"Nastavení stolů", "Opsætning af borde", "Tafels instellen", "Table setup",
                               "Table setup", "Configuration des tables", "Tische einrichten",
                               "Ρύθμιση τραπεζιών", "Configurazione dei tavoli", "Konfiguracja stolików",
                               "Configuração das mesas", "Configuração das mesas", "Настройка столов",
                               "Configuración de mesas", "Konfigurera bord"};
    // Gives no figure, so it stays true if the range in OnboardingTableCount changes. The two
    // Portuguese texts differ here ("número certo", "quantidade certa"), so a correction to one
    // can't be copied over the other.
    case tableSetupStepRowSubtitle:
        return ZLocalizedTexts{"Vytvořte správný počet stolů s QR kódem.",
                               "Opret det rette antal borde med QR-kode.",
                               "Maak het juiste aantal tafels met een QR-code aan.",
                               "Generate the right amount of QR-enabled tables.",
                               "Generate the right amount of QR-enabled tables.",
                               "Générez le bon nombre de tables avec code QR.",
                               "Erstellen Sie die passende Anzahl an Tischen mit QR-Code.",
                               "Δημιουργήστε τον σωστό αριθμό τραπεζιών με κωδικό QR.",
                               "Genera il numero giusto di tavoli con codice\u00a0QR.",
                               "Utwórz odpowiednią liczbę stolików z kodem\u00a0QR.",
                               "Crie o número certo de mesas com código\u00a0QR.",
                               "Crie a quantidade certa de mesas com código\u00a0QR.",
                               "Создайте нужное количество столов с QR-кодом.",
                               "Genera la cantidad adecuada de mesas con código\u00a0QR.",
                               "Skapa rätt antal bord med QR-kod."};
    // Czech, Greek, Polish and Russian use the neuter, which describes the setup and not the
    // reader. The Greek of onboardingStep3CardTitle speaks to the reader in the plural instead, so
    // the two keys can't share one text although their English is close.
    case readyToLaunchStepRowTitle:
        return ZLocalizedTexts{"Připraveno ke spuštění", "Klar til start", "Klaar voor de start", "Ready to launch",
                               "Ready to launch", "Prêt à démarrer", "Startklar", "Έτοιμο για έναρξη",
                               "Pronto al lancio", "Gotowe do startu", "Pronto para começar",
                               "Pronto para começar", "Готово к запуску", "Listo para empezar", "Redo att börja"};
    // The word for the dashboard is settled per language, for example Czech "přehled", French
    // "tableau de bord", Polish "panel" and Swedish "översikt". The same words return in
    // setupFlowStep0Subtitle, restaurantDetailsTip, addTablesLaterDescription and
    // goToDashboardButton, so a change of term has to reach all five keys.
    case readyToLaunchStepRowSubtitle:
        return ZLocalizedTexts{"Zkontrolujte postup a přejděte na přehled.",
                               "Gennemgå forløbet, og gå videre til dashboardet.",
                               "Bekijk het proces en ga naar het dashboard.",
                               "Review the flow and head into the dashboard.",
                               "Review the flow and head into the dashboard.",
                               "Vérifiez le parcours et accédez au tableau de bord.",
                               "Prüfen Sie den Ablauf und wechseln Sie zum Dashboard.",
                               "Ελέγξτε τη ροή και μεταβείτε στον πίνακα ελέγχου.",
                               "Rivedi il flusso e vai alla dashboard.",
                               "Przejrzyj proces i przejdź do panelu.",
                               "Reveja o fluxo e avance para o painel.",
                               "Revise o fluxo e siga para o painel.",
                               "Проверьте процесс и перейдите к панели управления.",
                               "Revisa el flujo y ve al panel.",
                               "Granska flödet och gå vidare till översikten."};
    // The names in braces are markers and stay the same in each language, while the words around
    // them are translated; being named, they may also change places in a sentence.
    // OnboardingNotifier counts from 0, so "Step 1 of 3" for the first step takes 0 + 1 for {step}
    // and lastStep + 1 = 3 for {total}.
    case stepProgressLabel:
        return ZLocalizedTexts{"Krok {step} z {total}", "Trin {step} af {total}", "Stap {step} van {total}",
                               "Step {step} of {total}", "Step {step} of {total}", "Étape {step} sur {total}",
                               "Schritt {step} von {total}", "Βήμα {step} από {total}",
                               "Passaggio {step} di {total}", "Krok {step} z {total}", "Passo {step} de {total}",
                               "Etapa {step} de {total}", "Шаг {step} из {total}", "Paso {step} de {total}",
                               "Steg {step} av {total}"};
    // Danish, German and Swedish join the product name to the noun with a hyphen, Portuguese puts
    // "do" before the name and Spanish "de". The label is therefore written out whole and can't be
    // glued together from the name and onboardingSetupFallback.
    case quenlarSetupLabel:
        return ZLocalizedTexts{"Nastavení Quenlar", "Quenlar-opsætning", "Quenlar instellen", "Quenlar Setup",
                               "Quenlar Setup", "Configuration Quenlar", "Quenlar-Einrichtung",
                               "Ρύθμιση Quenlar", "Configurazione Quenlar", "Konfiguracja Quenlar",
                               "Configuração do Quenlar", "Configuração do Quenlar", "Настройка Quenlar",
                               "Configuración de Quenlar", "Quenlar-konfiguration"};
    // Shows the form of address that the wizard keeps to. Czech, French, German, Greek and Russian
    // use the polite or plural form, while Danish, Dutch, Italian, Polish, Spanish and Swedish use
    // the familiar one. A new text has to take its language's form, or the tone would change from
    // one step to the next.
    case onboardingTellAboutRestaurantTitle:
        return ZLocalizedTexts{"Řekněte nám o své restauraci", "Fortæl os om din restaurant",
                               "Vertel ons over je restaurant", "Tell us about your restaurant",
                               "Tell us about your restaurant", "Parlez-nous de votre restaurant",
                               "Erzählen Sie uns von Ihrem Restaurant", "Πείτε μας για το εστιατόριό σας",
                               "Parlaci del tuo ristorante", "Opowiedz nam o swojej restauracji",
                               "Fale-nos do seu restaurante", "Conte sobre o seu restaurante",
                               "Расскажите о своём ресторане", "Háblanos de tu restaurante",
                               "Berätta om din restaurang"};
    // Polish says "stoliki", the word for small tables as found in a restaurant, and keeps to it
    // wherever these texts name tables. European Portuguese has an article before the possessive
    // ("as suas mesas") and Brazilian Portuguese drops it, which is why the two entries differ by
    // one short word.
    case onboardingSetUpTablesTitle:
        return ZLocalizedTexts{"Nastavte své stoly", "Opsæt dine borde", "Stel je tafels in", "Set up your tables",
                               "Set up your tables", "Configurez vos tables", "Richten Sie Ihre Tische ein",
                               "Ρυθμίστε τα τραπέζια σας", "Configura i tuoi tavoli", "Skonfiguruj stoliki",
                               "Configure as suas mesas", "Configure suas mesas", "Настройте столы",
                               "Configura tus mesas", "Konfigurera dina bord"};
    // The 3 in this key counts from one, while setupFlowStep2Subtitle counts from zero; both texts
    // speak of the finished setup, step 2 of OnboardingNotifier. French, Italian and Portuguese
    // use a masculine singular adjective for the reader. Czech, Polish, Russian and Spanish are
    // worded so that the reader's gender doesn't show.
    case onboardingStep3CardTitle:
        return ZLocalizedTexts{"Můžete začít", "Du er klar til start", "Je bent klaar voor de start",
                               "You are ready to launch", "You are ready to launch", "Vous êtes prêt à démarrer",
                               "Sie können loslegen", "Είστε έτοιμοι για έναρξη", "Sei pronto per iniziare",
                               "Wszystko gotowe do startu", "Está pronto para começar",
                               "Você está pronto para começar", "Всё готово к запуску", "Ya puedes empezar",
                               "Du är redo att börja"};
    // Names neither the product nor a step, so it fits any point of the wizard. It uses the same
    // word for setup as quenlarSetupLabel in each language, and a change of term belongs in both.
    case onboardingSetupFallback:
        return ZLocalizedTexts{"Nastavení", "Opsætning", "Instellen", "Setup", "Setup", "Configuration",
                               "Einrichtung", "Ρύθμιση", "Configurazione", "Konfiguracja", "Configuração",
                               "Configuração", "Настройка", "Configuración", "Konfiguration"};
    case setupFlowStep0Subtitle:
        return ZLocalizedTexts{
            "Název restaurace používáme v celém přehledu i při nastavení QR kódů.",
            "Vi bruger restaurantens navn i hele dashboardet og i QR-opsætningen.",
            "We gebruiken de naam van het restaurant in het hele dashboard en bij het instellen van QR-codes.",
            "We use the restaurant name across the dashboard and QR setup.",
            "We use the restaurant name across the dashboard and QR setup.",
            "Nous utilisons le nom du restaurant dans tout le tableau de bord et la configuration QR.",
            "Wir verwenden den Restaurantnamen im gesamten Dashboard und bei der QR-Einrichtung.",
            "Χρησιμοποιούμε το όνομα του εστιατορίου σε όλο τον πίνακα ελέγχου και στη ρύθμιση QR.",
            "Usiamo il nome del ristorante in tutta la dashboard e nella configurazione QR.",
            "Nazwy restauracji używamy w całym panelu i przy konfiguracji kodów\u00a0QR.",
            "Usamos o nome do restaurante em todo o painel e na configuração dos códigos\u00a0QR.",
            "Usamos o nome do restaurante em todo o painel e na configuração dos códigos\u00a0QR.",
            "Название ресторана используется во всей панели управления и при настройке QR-кодов.",
            "Usamos el nombre del restaurante en todo el panel y en la configuración de QR.",
            "Vi använder restaurangens namn i hela översikten och i QR-konfigurationen."};
    // The word for feedback differs even between the two Portuguese texts: "opiniões" in Portugal,
    // "avaliações" in Brazil. Danish, Dutch, German and Italian keep the English word.
    // setupWorkflowHeadline and printQrCodesDescription use the same terms, so the three keys
    // change together.
    case setupFlowStep1Subtitle:
        return ZLocalizedTexts{
            "Zvolte, kolik stolů má na začátek dostat QR kód pro zpětnou vazbu.",
            "Vælg, hvor mange borde der skal have en feedback-QR-kode til at starte med.",
            "Kies hoeveel tafels om te beginnen een feedback-QR-code krijgen.",
            "Choose how many tables should get a feedback QR code to start.",
            "Choose how many tables should get a feedback QR code to start.",
            "Choisissez combien de tables reçoivent un code QR d'avis pour commencer.",
            "Wählen Sie, wie viele Tische zum Start einen Feedback-QR-Code erhalten sollen.",
            "Επιλέξτε πόσα τραπέζια θα έχουν αρχικά κωδικό QR για σχόλια.",
            "Scegli quanti tavoli riceveranno, per cominciare, un codice\u00a0QR per il feedback.",
            "Wybierz, ile stolików ma na start otrzymać kod\u00a0QR do opinii.",
            "Escolha quantas mesas recebem, para começar, um código\u00a0QR para opiniões.",
            "Escolha quantas mesas vão receber, para começar, um código\u00a0QR para avaliações.",
            "Выберите, сколько столов получат QR-код для отзывов на старте.",
            "Elige cuántas mesas recibirán un código\u00a0QR de opiniones para empezar.",
            "Välj hur många bord som ska få en QR-kod för omdömen till att börja med."};
    // Says that everything is set up but mentions neither tables nor codes, so it reads well
    // whether tables were created or skipped. nextStep() looks only at the step's bound and not at
    // what was entered, so whether the sentence is true when step 2 opens rests with its caller.
    case setupFlowStep2Subtitle:
        return ZLocalizedTexts{
            "Vše je nastaveno. Rychle si to prohlédněte a začněte.",
            "Alt er sat op. Tag et hurtigt kig, og kom i gang.",
            "Alles is ingesteld. Kijk even snel en ga aan de slag.",
            "Everything is set up. Take a quick look and get started.",
            "Everything is set up. Take a quick look and get started.",
            "Tout est prêt. Jetez un coup d'œil rapide et lancez-vous.",
            "Alles ist eingerichtet. Werfen Sie einen kurzen Blick darauf und legen Sie los.",
            "Όλα είναι έτοιμα. Ρίξτε μια γρήγορη ματιά και ξεκινήστε.",
            "È tutto pronto. Dai un'occhiata veloce e inizia.",
            "Wszystko gotowe. Rzuć okiem i zaczynaj.",
            "Está tudo configurado. Dê uma vista de olhos rápida e comece.",
            "Está tudo configurado. Dê uma olhada rápida e comece.",
            "Всё настроено. Быстро проверьте и начинайте.",
            "Todo está listo. Echa un vistazo rápido y empieza.",
            "Allt är klart. Ta en snabb titt och kom igång."};
    // Tells the reader what to enter and not what went wrong, so one text serves whatever the
    // reason for refusing the name. It ends without a full stop in each language, unlike
    // tableCountInvalid, which is a full sentence with one.
    case enterRestaurantNameValidator:
        return ZLocalizedTexts{"Zadejte název restaurace", "Angiv restaurantens navn", "Vul de naam van het restaurant in",
                               "Enter restaurant name", "Enter restaurant name", "Saisissez le nom du restaurant",
                               "Geben Sie den Namen des Restaurants ein", "Εισαγάγετε το όνομα του εστιατορίου",
                               "Inserisci il nome del ristorante", "Wpisz nazwę restauracji",
                               "Introduza o nome do restaurante", "Digite o nome do restaurante",
                               "Введите название ресторана", "Introduce el nombre del restaurante",
                               "Ange restaurangens namn"};
    // The German, Greek and Russian texts are each split over two literals with no comma between
    // them, which the compiler joins into one. The space before the closing quote of the first
    // half is part of the sentence; without it "der" and "Tischeinrichtung" would run together. A
    // comma added there would make sixteen texts and shift the languages after it.
    case restaurantDetailsTip:
        // The one key whose two English texts differ: "recognisable" for en_GB, "recognizable" for
        // en_US. The dash also follows the language, short in German and Polish, long in English
        // and French, and Spanish has a semicolon in its place, so punctuation shouldn't be made
        // uniform across the list.
        return ZLocalizedTexts{
            "Tip: zvolte krátký a snadno zapamatovatelný název – zobrazuje se v přehledu i v nastavení stolů.",
            "Tip: hold navnet kort og genkendeligt – det vises i dit dashboard og i opsætningen af borde.",
            "Tip: houd de naam kort en herkenbaar – hij verschijnt in je dashboard en bij het instellen van tafels.",
            "Tip: keep the name short and recognisable — it appears in your dashboard and table setup.",
            "Tip: keep the name short and recognizable — it appears in your dashboard and table setup.",
            "Astuce\u202f: choisissez un nom court et facile à reconnaître — il apparaît dans votre tableau de bord et la configuration des tables.",
            "Tipp: Halten Sie den Namen kurz und einprägsam – er erscheint in Ihrem Dashboard und bei der "
            "Tischeinrichtung.",
            "Συμβουλή: κρατήστε το όνομα σύντομο και αναγνωρίσιμο — εμφανίζεται στον πίνακα ελέγχου και στη ρύθμιση "
            "τραπεζιών.",
            "Suggerimento: scegli un nome breve e riconoscibile – compare nella dashboard e nella configurazione dei tavoli.",
            "Wskazówka: wybierz krótką i rozpoznawalną nazwę – pojawia się w panelu i w konfiguracji stolików.",
            "Dica: mantenha o nome curto e reconhecível — aparece no seu painel e na configuração das mesas.",
            "Dica: mantenha o nome curto e fácil de reconhecer — ele aparece no seu painel e na configuração das mesas.",
            "Совет: выберите короткое и узнаваемое название — оно отображается в панели управления и в настройке "
            "столов.",
            "Consejo: usa un nombre corto y reconocible; aparece en tu panel y en la configuración de mesas.",
            "Tips: håll namnet kort och lätt att känna igen – det visas i din översikt och i bordskonfigurationen."};
    // Mentions no number, so it also fits an empty preview: previewChipCount() gives 0 for a text
    // that is no number and 1 to 8 otherwise.
    case previewLabel:
        return ZLocalizedTexts{"Náhled", "Forhåndsvisning", "Voorbeeld", "Preview", "Preview", "Aperçu", "Vorschau",
                               "Προεπισκόπηση", "Anteprima", "Podgląd", "Pré-visualização", "Pré-visualização",
                               "Предпросмотр", "Vista previa", "Förhandsvisning"};
    // {n} names one table and doesn't count them, so the noun is singular in each language and no
    // plural forms are needed. The chips can be fewer than the tables asked for: with 20 typed,
    // previewChipCount() gives 8.
    case tableChipLabel:
        return ZLocalizedTexts{"Stůl {n}", "Bord {n}", "Tafel {n}", "Table {n}", "Table {n}", "Table {n}",
                               "Tisch {n}", "Τραπέζι {n}", "Tavolo {n}", "Stolik {n}", "Mesa {n}", "Mesa {n}",
                               "Стол {n}", "Mesa {n}", "Bord {n}"};
    // Names the section for managing QR codes in the words that addTablesLaterDescription uses
    // too, for example "QR-Verwaltung" or "Gestión de QR". If the section gets another name in a
    // language, both keys have to follow, or the reader is sent to two different places.
    case qrManagementLaterNote:
        return ZLocalizedTexts{
            "Stoly můžete kdykoli později přidat nebo odebrat ve správě QR kódů.",
            "Du kan altid tilføje eller slette borde senere under QR-administration.",
            "Je kunt later altijd tafels toevoegen of verwijderen in QR-beheer.",
            "You can always add or remove tables later in QR Management.",
            "You can always add or remove tables later in QR Management.",
            "Vous pourrez toujours ajouter ou supprimer des tables plus tard dans la gestion des codes QR.",
            "Sie können Tische jederzeit später in der QR-Verwaltung hinzufügen oder löschen.",
            "Μπορείτε πάντα να προσθέσετε ή να διαγράψετε τραπέζια αργότερα στη Διαχείριση QR.",
            "Puoi sempre aggiungere o rimuovere tavoli in seguito in Gestione QR.",
            "Stoliki możesz zawsze dodać lub usunąć później w zarządzaniu kodami\u00a0QR.",
            "Pode sempre adicionar ou remover mesas mais tarde na Gestão de QR.",
            "Você pode adicionar ou remover mesas depois a qualquer momento no Gerenciamento de QR.",
            "Вы всегда можете добавить или удалить столы позже в разделе управления QR-кодами.",
            "Siempre puedes añadir o quitar mesas más adelante en Gestión de QR.",
            "Du kan alltid lägga till eller ta bort bord senare i QR-hanteringen."};
    case allSetHeadline:
        return ZLocalizedTexts{"Vše je připraveno!", "Du er klar!", "Alles staat klaar!", "You're all set!",
                               "You're all set!", "Tout est prêt\u202f!", "Alles bereit!", "Όλα είναι έτοιμα!",
                               "È tutto pronto!", "Wszystko gotowe!", "Está tudo pronto!", "Tudo pronto!",
                               "Всё готово!", "¡Todo listo!", "Allt är klart!"};
    // The pronouns agree with the word for the codes: Italian "posizionali", Spanish "colócalos"
    // and Portuguese "coloque-os" are masculine plural. Another noun may need another pronoun. In
    // German the small "sie" means the codes and the capital "Sie" the reader, so the case of that
    // letter carries meaning.
    case printQrCodesDescription:
        return ZLocalizedTexts{
            "Vytiskněte QR kódy, položte je na stoly a začněte ihned sbírat zpětnou vazbu.",
            "Udskriv QR-koderne, placer dem på bordene, og begynd at indsamle feedback med det samme.",
            "Druk de QR-codes af, leg ze op je tafels en begin direct met het verzamelen van feedback.",
            "Print the QR codes, place them on your tables and start collecting feedback immediately.",
            "Print the QR codes, place them on your tables and start collecting feedback immediately.",
            "Imprimez les codes QR, placez-les sur vos tables et commencez à recueillir des avis tout de suite.",
            "Drucken Sie die QR-Codes aus, stellen Sie sie auf Ihre Tische und sammeln Sie sofort Feedback.",
            "Εκτυπώστε τους κωδικούς QR, τοποθετήστε τους στα τραπέζια και αρχίστε αμέσως να συλλέγετε σχόλια.",
            "Stampa i codici\u00a0QR, posizionali sui tavoli e inizia subito a raccogliere feedback.",
            "Wydrukuj kody\u00a0QR, połóż je na stolikach i od razu zacznij zbierać opinie.",
            "Imprima os códigos\u00a0QR, coloque-os nas mesas e comece já a recolher opiniões.",
            "Imprima os códigos\u00a0QR, coloque-os nas mesas e comece a coletar avaliações imediatamente.",
            "Распечатайте QR-коды, разместите их на столах и сразу начните собирать отзывы.",
            "Imprime los códigos\u00a0QR, colócalos en tus mesas y empieza a recoger opiniones de inmediato.",
            "Skriv ut QR-koderna, placera dem på borden och börja samla in omdömen direkt."};
    // Takes no tables for granted, whereas printQrCodesDescription tells the reader to print codes
    // and place them. It therefore suits a wizard finished without tables, and showing the wrong
    // one of the two would ask for codes that don't exist or hide those that do.
    case addTablesLaterDescription:
        return ZLocalizedTexts{
            "Stoly můžete přidat později ve správě QR kódů v přehledu.",
            "Du kan tilføje borde senere under QR-administration i dit dashboard.",
            "Je kunt later tafels toevoegen via QR-beheer in je dashboard.",
            "You can add tables later from QR Management in your dashboard.",
            "You can add tables later from QR Management in your dashboard.",
            "Vous pourrez ajouter des tables plus tard depuis la gestion des codes QR de votre tableau de bord.",
            "Sie können Tische später über die QR-Verwaltung in Ihrem Dashboard hinzufügen.",
            "Μπορείτε να προσθέσετε τραπέζια αργότερα από τη Διαχείριση QR στον πίνακα ελέγχου.",
            "Puoi aggiungere tavoli in seguito da Gestione QR nella tua dashboard.",
            "Stoliki możesz dodać później w zarządzaniu kodami\u00a0QR w panelu.",
            "Pode adicionar mesas mais tarde a partir da Gestão de QR no seu painel.",
            "Você pode adicionar mesas depois pelo Gerenciamento de QR no seu painel.",
            "Позже столы можно добавить в панели управления, в разделе управления QR-кодами.",
            "Puedes añadir mesas más adelante desde Gestión de QR en tu panel.",
            "Du kan lägga till bord senare via QR-hanteringen i din översikt."};
    // Dutch and German leave the verb out and give only the direction ("Naar het dashboard", "Zum
    // Dashboard"). Prepositions, articles and endings are part of each text, as in Polish "do
    // panelu" or Swedish "till översikten", so the term for the dashboard can't be dropped in from
    // another key.
    case goToDashboardButton:
        return ZLocalizedTexts{"Přejít na přehled", "Gå til dashboardet", "Naar het dashboard", "Go to Dashboard",
                               "Go to Dashboard", "Aller au tableau de bord", "Zum Dashboard",
                               "Μετάβαση στον πίνακα ελέγχου", "Vai alla dashboard", "Przejdź do panelu",
                               "Ir para o painel", "Ir para o painel", "Перейти к панели управления", "Ir al panel",
                               "Gå till översikten"};
    // The limits are typed into the texts and equal minCount and maxCount of OnboardingTableCount,
    // both included: valid() accepts "1" and "50" and gives nothing for "0", "51" or "abc".
    // Changing either constant leaves these fifteen sentences behind unless they are edited too.
    // This is the only key that states the range.
    case tableCountInvalid:
        return ZLocalizedTexts{"Zadejte číslo od 1 do 50.", "Angiv et tal mellem 1 og 50.",
                               "Vul een getal tussen 1 en 50 in.", "Enter a number between 1 and 50.",
                               "Enter a number between 1 and 50.", "Saisissez un nombre entre 1 et 50.",
                               "Geben Sie eine Zahl zwischen 1 und 50 ein.", "Εισαγάγετε έναν αριθμό από 1 έως 50.",
                               "Inserisci un numero tra 1 e 50.", "Wpisz liczbę od 1 do 50.",
                               "Introduza um número entre 1 e 50.", "Digite um número entre 1 e 50.",
                               "Введите число от 1 до 50.", "Introduce un número entre 1 y 50.",
                               "Ange ett tal mellan 1 och 50."};
    // Gives no cause and has no marker for one, so the same text serves whatever made the finish
    // fail, and details have to go elsewhere, such as the log. Each language asks the reader to
    // try again, so it belongs where a second attempt is possible.
    case finishOnboardingFailed:
        return ZLocalizedTexts{
            "Nastavení se teď nepodařilo dokončit. Zkuste to prosím znovu.",
            "Vi kunne ikke afslutte opsætningen lige nu. Prøv igen.",
            "We konden het instellen nu niet afronden. Probeer het opnieuw.",
            "We could not finish setup right now. Please try again.",
            "We could not finish setup right now. Please try again.",
            "Nous n'avons pas pu terminer la configuration pour le moment. Veuillez réessayer.",
            "Die Einrichtung konnte gerade nicht abgeschlossen werden. Bitte versuchen Sie es erneut.",
            "Δεν ήταν δυνατή η ολοκλήρωση της ρύθμισης αυτή τη στιγμή. Δοκιμάστε ξανά.",
            "Non è stato possibile completare la configurazione. Riprova.",
            "Nie udało się teraz dokończyć konfiguracji. Spróbuj ponownie.",
            "Não foi possível concluir a configuração agora. Tente novamente.",
            "Não foi possível concluir a configuração agora. Tente novamente.",
            "Сейчас не удалось завершить настройку. Попробуйте ещё раз.",
            "No hemos podido completar la configuración en este momento. Inténtalo de nuevo.",
            "Vi kunde inte slutföra konfigurationen just nu. Försök igen."};
    }
    // Reached only by a value that has no case above, such as a key newly added to the enumeration
    // or an integer cast to it. The empty result tells the caller that there are no texts, which
    // differs from a set of empty ones, so it has to be tested before use.
    return std::nullopt;
}
// clang-format on
