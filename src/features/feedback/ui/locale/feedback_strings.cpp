/*
 * Turns a text key into its wording in fifteen locales, through one large switch that returns a
 * row of strings. The rows are positional: nothing but its place ties a string to a language, so
 * the fourth and fifth are British and American English and the seventh is German. Names in
 * braces, such as {datetime} or {count}, stay unfilled here and have to be spelled the same across
 * a row, since the arguments are matched by name. A new key needs a whole row, and a new locale
 * needs a string at the same place in each row.
 */
#include "features/feedback/ui/locale/feedback_strings.h"

// Texts per key in the order cs_CZ, da_DK, nl_NL, en_GB, en_US, fr_FR, de_DE, el_GR, it_IT, pl_PL, pt_PT, pt_BR,
// ru_RU, es_ES, sv_SE. The filter panel's texts from filterSectionStars to deleteFeedbackFilterMessage exist in
// English and German only.
std::optional<ZLocalizedTexts> zCatalogueTexts(ZFeedbackStrings key)
{
    using enum ZFeedbackStrings;
    // There is no default label, so a compiler that warns about unhandled enumerators can point at
    // a key added without texts. Such a key would still compile and end at the empty optional
    // after the switch.
    switch (key) {
    // Portuguese needs care when texts are copied between columns: the eleventh string, for
    // Portugal, says Opiniões, and the twelfth, for Brazil, says Avaliações. The feedback texts
    // below keep that pair of nouns, so changing the term for one locale touches its whole column
    // and not just this row.
    case feedbackTitle:
        return ZLocalizedTexts{"Zpětná vazba", "Feedback",   "Feedback", "Feedback",  "Feedback",
                               "Avis",         "Feedback",   "Σχόλια",   "Feedback",  "Opinie",
                               "Opiniões",     "Avaliações", "Отзывы",   "Opiniones", "Omdömen"};
    // The abbreviation is translated too: AI, IA, KI or ИИ, and it stands before the noun in
    // AI-analyse but after it in Analyse IA. The text therefore cannot be put together from a
    // fixed prefix and a translated word.
    case aiAnalysis:
        return ZLocalizedTexts{"AI analýza",    "AI-analyse",    "AI-analyse", "AI analysis",    "AI analysis",
                               "Analyse IA",    "KI-Analyse",    "Ανάλυση AI", "Analisi IA",     "Analiza AI",
                               "Análise de IA", "Análise de IA", "Анализ ИИ",  "Análisis de IA", "AI-analys"};
    // The French string equals the English one because both languages spell the word the same way.
    // It is a real translation and not an English text filling the place.
    case table:
        return ZLocalizedTexts{"Stůl",   "Bord",   "Tafel", "Table", "Table", "Table", "Tisch", "Τραπέζι",
                               "Tavolo", "Stolik", "Mesa",  "Mesa",  "Стол",  "Mesa",  "Bord"};
    // Czech, Greek and Swedish use a full clause with a verb where English gets by with two words,
    // and Swedish also changes the noun to Bordet. The phrase is therefore kept whole instead of
    // being built from the `table` text.
    case tableUnavailable:
        return ZLocalizedTexts{"Stůl není k dispozici",
                               "Bord ikke tilgængeligt",
                               "Tafel niet beschikbaar",
                               "Table unavailable",
                               "Table unavailable",
                               "Table indisponible",
                               "Tisch nicht verfügbar",
                               "Το τραπέζι δεν είναι διαθέσιμο",
                               "Tavolo non disponibile",
                               "Stolik niedostępny",
                               "Mesa indisponível",
                               "Mesa indisponível",
                               "Стол недоступен",
                               "Mesa no disponible",
                               "Bordet är inte tillgängligt"};
    // The form of address is set per locale: German, French, Czech and Russian speak formally
    // (Wählen Sie, Sélectionnez, Vyberte, Выберите), while Spanish, Italian and Polish speak
    // informally (Selecciona, Seleziona, Wybierz). A new instruction should keep the form its
    // column already uses.
    case selectFeedbackPlaceholder:
        return ZLocalizedTexts{"Vyberte zpětnou vazbu a zobrazte všechny podrobnosti.",
                               "Vælg en feedback for at se alle detaljer.",
                               "Selecteer feedback om alle details te bekijken.",
                               "Select feedback to inspect the full details.",
                               "Select feedback to inspect the full details.",
                               "Sélectionnez un avis pour en voir tous les détails.",
                               "Wählen Sie ein Feedback aus, um alle Details zu sehen.",
                               "Επιλέξτε ένα σχόλιο για να δείτε όλες τις λεπτομέρειες.",
                               "Seleziona un feedback per vederne tutti i dettagli.",
                               "Wybierz opinię, aby zobaczyć wszystkie szczegóły.",
                               "Selecione uma opinião para ver todos os detalhes.",
                               "Selecione uma avaliação para ver todos os detalhes.",
                               "Выберите отзыв, чтобы увидеть все подробности.",
                               "Selecciona una opinión para ver todos los detalles.",
                               "Välj ett omdöme för att se alla detaljer."};
    // None of the fifteen strings ends with a period, and the same goes for the other texts about
    // failing to load or delete a feedback. The failure texts for saved filters further down do
    // end with one.
    case couldNotLoadFeedback:
        return ZLocalizedTexts{"Zpětnou vazbu nelze načíst",
                               "Feedback kunne ikke indlæses",
                               "Feedback kon niet worden geladen",
                               "Could not load feedback",
                               "Could not load feedback",
                               "Impossible de charger les avis",
                               "Feedback konnte nicht geladen werden",
                               "Δεν ήταν δυνατή η φόρτωση των σχολίων",
                               "Impossibile caricare i feedback",
                               "Nie udało się wczytać opinii",
                               "Não foi possível carregar as opiniões",
                               "Não foi possível carregar as avaliações",
                               "Не удалось загрузить отзывы",
                               "No se pudieron cargar las opiniones",
                               "Det gick inte att läsa in omdömen"};
    // Speaks of one feedback where the row before speaks of many: French goes from les avis to cet
    // avis, and Russian from отзывы to этот отзыв. English differs by the single word this, so the
    // two rows are easily mixed up when just the English is read.
    case couldNotLoadThisFeedback:
        return ZLocalizedTexts{"Tuto zpětnou vazbu nelze načíst",
                               "Denne feedback kunne ikke indlæses",
                               "Deze feedback kon niet worden geladen",
                               "Could not load this feedback",
                               "Could not load this feedback",
                               "Impossible de charger cet avis",
                               "Dieses Feedback konnte nicht geladen werden",
                               "Δεν ήταν δυνατή η φόρτωση αυτού του σχολίου",
                               "Impossibile caricare questo feedback",
                               "Nie udało się wczytać tej opinii",
                               "Não foi possível carregar esta opinião",
                               "Não foi possível carregar esta avaliação",
                               "Не удалось загрузить этот отзыв",
                               "No se pudo cargar esta opinión",
                               "Det gick inte att läsa in det här omdömet"};
    // The English strings capitalise both words, whereas most other columns use sentence case, as
    // in Detalles de la opinión. The capitals follow each language's habit and should not be
    // carried over from English.
    case feedbackDetailsTitle:
        return ZLocalizedTexts{"Podrobnosti zpětné vazby", "Feedbackdetaljer",       "Feedbackdetails",
                               "Feedback Details",         "Feedback Details",       "Détails de l'avis",
                               "Feedback-Details",         "Λεπτομέρειες σχολίου",   "Dettagli del feedback",
                               "Szczegóły opinii",         "Detalhes da opinião",    "Detalhes da avaliação",
                               "Подробности отзыва",       "Detalles de la opinión", "Omdömesdetaljer"};
    // Greek says Κείμενο, which means text, because σχόλιο already stands for a whole feedback in
    // this catalogue and would blur the two here. noCommentYet and aiDetectedCategories make the
    // same choice, so the three have to change together.
    case commentColumnTitle:
        return ZLocalizedTexts{"Komentář",    "Kommentar",  "Opmerking",   "Comment",    "Comment",
                               "Commentaire", "Kommentar",  "Κείμενο",     "Commento",   "Komentarz",
                               "Comentário",  "Comentário", "Комментарий", "Comentario", "Kommentar"};
    // Matches the aiAnalysis row in thirteen locales; the two English strings alone differ, by the
    // capital A in Analysis. A correction to one of the other languages therefore has to be made
    // in both rows.
    case aiAnalysisSectionTitle:
        return ZLocalizedTexts{"AI analýza",    "AI-analyse",    "AI-analyse", "AI Analysis",    "AI Analysis",
                               "Analyse IA",    "KI-Analyse",    "Ανάλυση AI", "Analisi IA",     "Analiza AI",
                               "Análise de IA", "Análise de IA", "Анализ ИИ",  "Análisis de IA", "AI-analys"};
    // The word is inflected: Toutes, Tutte and Todas are feminine plural, so it does not fit next
    // to any noun whatever. Sentiment, period and table have their own texts for no restriction,
    // each with the noun included.
    case filterAll:
        return ZLocalizedTexts{"Všechny", "Alle",      "Alle",  "All",   "All", "Toutes", "Alle", "Όλα",
                               "Tutte",   "Wszystkie", "Todas", "Todas", "Все", "Todas",  "Alla"};
    case feedbackFeedTitle:
        // Calls this function again, so both keys share one row and a change to feedbackTitle
        // shows under both. The call goes one level deep, as the feedbackTitle case returns its
        // strings directly; pointing that case back here would recurse without end.
        return zCatalogueTexts(feedbackTitle);
    // These are not literal translations of feed: Danish and Dutch speak of an overview, Spanish
    // of a list, and Czech simply of the guests' feedback. Check a change here by its meaning and
    // not word by word.
    case feedbackFeedDesktopHeadline:
        return ZLocalizedTexts{"Zpětná vazba hostů", "Feedbackoversigt",     "Feedbackoverzicht", "Feedback Feed",
                               "Feedback Feed",      "Fil des avis",         "Feedback-Feed",     "Ροή σχολίων",
                               "Elenco feedback",    "Kanał opinii",         "Feed de opiniões",  "Feed de avaliações",
                               "Лента отзывов",      "Listado de opiniones", "Omdömesflöde"};
    // The second sentence says that new responses turn up by themselves, so the wording depends on
    // how the list gets its new entries. If that behaviour changes, all fifteen strings have to
    // follow.
    case feedbackEmptyAutoMessage:
        return ZLocalizedTexts{
            "Zatím žádná zpětná vazba. Nové odpovědi hostů se zde zobrazí automaticky.",
            "Ingen feedback endnu. Nye svar fra gæster vises her automatisk.",
            "Nog geen feedback. Nieuwe reacties van gasten verschijnen hier automatisch.",
            "No feedback yet. New guest responses will appear here automatically.",
            "No feedback yet. New guest responses will appear here automatically.",
            "Aucun avis pour le moment. Les nouvelles réponses des clients apparaîtront ici automatiquement.",
            "Noch kein Feedback. Neue Antworten von Gästen erscheinen hier automatisch.",
            "Δεν υπάρχουν σχόλια ακόμη. Οι νέες απαντήσεις των πελατών θα εμφανίζονται εδώ αυτόματα.",
            "Ancora nessun feedback. Le nuove risposte degli ospiti appariranno qui automaticamente.",
            "Brak opinii. Nowe odpowiedzi gości pojawią się tu automatycznie.",
            "Ainda sem opiniões. As novas respostas dos clientes aparecerão aqui automaticamente.",
            "Ainda não há avaliações. As novas respostas dos clientes aparecerão aqui automaticamente.",
            "Отзывов пока нет. Новые ответы гостей появятся здесь автоматически.",
            "Aún no hay opiniones. Las nuevas respuestas de los clientes aparecerán aquí automáticamente.",
            "Inga omdömen ännu. Nya svar från gäster visas här automatiskt."};
    // Several languages show a number that English hides: Czech has hosta, one guest, here and
    // hostů, many guests, in the headline above. The word for guest varies as well, since French,
    // Greek, Portuguese and Spanish say customer, as they also do in the empty-list message and
    // the deletion question.
    case guestFeedbackHeading:
        return ZLocalizedTexts{"Zpětná vazba hosta", "Gæstefeedback",       "Feedback van de gast",
                               "Guest feedback",     "Guest feedback",      "Avis du client",
                               "Gästefeedback",      "Σχόλιο πελάτη",       "Feedback dell'ospite",
                               "Opinia gościa",      "Opinião do cliente",  "Avaliação do cliente",
                               "Отзыв гостя",        "Opinión del cliente", "Gästens omdöme"};
    // {datetime} receives a finished text, and several locales put a preposition or an article
    // right before it, as in Erhalten am, Reçu le and Ricevuto il. What is filled in should
    // therefore begin with the date: "7/3/2026 at 09:05" gives "Received 7/3/2026 at 09:05".
    case receivedOnDateTime:
        return ZLocalizedTexts{"Přijato {datetime}",     "Modtaget den {datetime}", "Ontvangen op {datetime}",
                               "Received {datetime}",    "Received {datetime}",     "Reçu le {datetime}",
                               "Erhalten am {datetime}", "Ελήφθη {datetime}",       "Ricevuto il {datetime}",
                               "Otrzymano {datetime}",   "Recebida em {datetime}",  "Recebida em {datetime}",
                               "Получено {datetime}",    "Recibida el {datetime}",  "Mottaget {datetime}"};
    // The participle agrees with the noun of its column: encontrada is feminine for opinião and
    // avaliação, while trovato is masculine for the Italian feedback. Replacing the noun in a
    // column means checking this ending too.
    case feedbackNotFound:
        return ZLocalizedTexts{"Zpětná vazba nenalezena", "Feedback blev ikke fundet", "Feedback niet gevonden",
                               "Feedback not found",      "Feedback not found",        "Avis introuvable",
                               "Feedback nicht gefunden", "Το σχόλιο δεν βρέθηκε",     "Feedback non trovato",
                               "Nie znaleziono opinii",   "Opinião não encontrada",    "Avaliação não encontrada",
                               "Отзыв не найден",         "Opinión no encontrada",     "Omdömet hittades inte"};
    // Brazil says Nota here, since Avaliação is that column's word for the feedback itself. Using
    // it for the rating as well would give two different things the same name.
    case ratingLabel:
        return ZLocalizedTexts{"Hodnocení",     "Bedømmelse", "Beoordeling", "Rating",      "Rating",
                               "Note",          "Bewertung",  "Βαθμολογία",  "Valutazione", "Ocena",
                               "Classificação", "Nota",       "Оценка",      "Valoración",  "Betyg"};
    // The top of the scale is written into the text, so a scale other than five means editing all
    // fifteen strings. A rating of 4 reads "4 / 5".
    case ratingOutOfFive:
        return ZLocalizedTexts{"{rating} / 5", "{rating} / 5", "{rating} / 5", "{rating} / 5", "{rating} / 5",
                               "{rating} / 5", "{rating} / 5", "{rating} / 5", "{rating} / 5", "{rating} / 5",
                               "{rating} / 5", "{rating} / 5", "{rating} / 5", "{rating} / 5", "{rating} / 5"};
    // Choisies, Scelte, Escolhidas and Elegidas are feminine plural because they agree with the
    // word for categories, which the text leaves out. Placed over a list of something else, these
    // strings would be wrong even where the English still reads well.
    case guestSelectedCategories:
        return ZLocalizedTexts{"Vybráno hostem",       "Valgt af gæsten",         "Gekozen door de gast",
                               "Selected by guest",    "Selected by guest",       "Choisies par le client",
                               "Vom Gast ausgewählt",  "Επιλογή πελάτη",          "Scelte dall'ospite",
                               "Wybrane przez gościa", "Escolhidas pelo cliente", "Escolhidas pelo cliente",
                               "Выбрано гостем",       "Elegidas por el cliente", "Valda av gästen"};
    // The strings for Portugal and Brazil differ by one letter, Detetadas against Detectadas. Both
    // are the normal spelling in their country, so they should not be evened out.
    case aiDetectedCategories:
        return ZLocalizedTexts{"Zjištěno v komentáři",  "Fundet i kommentaren",        "Gevonden in de opmerking",
                               "Detected in comment",   "Detected in comment",         "Détectées dans le commentaire",
                               "Im Kommentar erkannt",  "Εντοπίστηκαν στο κείμενο",    "Rilevate nel commento",
                               "Wykryto w komentarzu",  "Detetadas no comentário",     "Detectadas no comentário",
                               "Найдено в комментарии", "Detectadas en el comentario", "Hittade i kommentaren"};
    // Danish, Dutch, German and Swedish join the abbreviation to the noun with a hyphen, as their
    // aiAnalysis strings do. The other columns write two or more separate words.
    case aiSummary:
        return ZLocalizedTexts{"Shrnutí AI",   "AI-resumé",       "AI-samenvatting",    "AI summary",
                               "AI summary",   "Résumé IA",       "KI-Zusammenfassung", "Σύνοψη AI",
                               "Riepilogo IA", "Podsumowanie AI", "Resumo de IA",       "Resumo de IA",
                               "Сводка ИИ",    "Resumen de IA",   "AI-sammanfattning"};
    // The percent sign belongs to the text, so {percent} takes a bare number such as the one
    // feedbackConfidencePercent returns. A confidence of 0.875 becomes 88 and reads "Confidence:
    // 88%" in English.
    case aiConfidence:
        return ZLocalizedTexts{
            "Jistota: {percent}\u00a0%",     "Sikkerhed: {percent}\u00a0%", "Zekerheid: {percent}%",
            "Confidence: {percent}%",        "Confidence: {percent}%",      "Confiance\u202f: {percent}\u202f%",
            "Konfidenz: {percent}\u00a0%",   "Βεβαιότητα: {percent}%",      "Attendibilità: {percent}%",
            "Pewność: {percent}%",           "Confiança: {percent}%",       "Confiança: {percent}%",
            "Уверенность: {percent}\u00a0%", "Confianza: {percent}\u00a0%", "Tillförlitlighet: {percent}\u00a0%"};
    // The Polish string has no word for yet, and neither has the one in the next row. It is
    // complete as it stands, so the shorter text does not mean that the columns have slipped.
    // Portugal and Brazil differ again, with análises against insights.
    case noAiInsightsAvailableYet:
        return ZLocalizedTexts{"Zatím nejsou k dispozici žádné AI analýzy.",
                               "Ingen AI-indsigt endnu.",
                               "Nog geen AI-inzichten beschikbaar.",
                               "No AI insights available yet.",
                               "No AI insights available yet.",
                               "Aucune analyse IA disponible pour le moment.",
                               "Noch keine KI-Einblicke verfügbar.",
                               "Δεν υπάρχουν ακόμη αναλύσεις AI.",
                               "Nessuna analisi IA ancora disponibile.",
                               "Brak analiz AI.",
                               "Ainda não há análises de IA disponíveis.",
                               "Ainda não há insights de IA disponíveis.",
                               "ИИ-аналитика пока недоступна.",
                               "Aún no hay análisis con IA disponibles.",
                               "Inga AI-insikter ännu."};
    // This speaks of signals per category, while the row before speaks of the analysis as a whole.
    // Both end with a period in all fifteen locales, so a replacement should keep it.
    case noCategorySignalsYet:
        return ZLocalizedTexts{"Zatím žádné signály kategorií.",
                               "Ingen kategorisignaler endnu.",
                               "Nog geen categoriesignalen.",
                               "No category signals yet.",
                               "No category signals yet.",
                               "Aucun signal de catégorie pour le moment.",
                               "Noch keine Kategoriesignale.",
                               "Δεν υπάρχουν ακόμη σήματα κατηγοριών.",
                               "Ancora nessun segnale per categoria.",
                               "Brak sygnałów kategorii.",
                               "Ainda não há sinais de categoria.",
                               "Ainda não há sinais de categoria.",
                               "Сигналов по категориям пока нет.",
                               "Aún no hay señales de categoría.",
                               "Inga kategorisignaler ännu."};
    // Returned through feedbackPolarityLabel. The gender of the adjective is fixed per column, and
    // the negative and mixed rows keep to it: Russian is feminine (Положительная, Отрицательная,
    // Смешанная), Greek and Swedish are neuter (Θετικό and Positivt). Changing one of the three
    // alone would break the set.
    case polarityPositive:
        return ZLocalizedTexts{"Pozitivní", "Positiv",  "Positief",      "Positive", "Positive",
                               "Positif",   "Positiv",  "Θετικό",        "Positivo", "Pozytywny",
                               "Positivo",  "Positivo", "Положительная", "Positivo", "Positivt"};
    case polarityNegative:
        return ZLocalizedTexts{"Negativní", "Negativ",  "Negatief",      "Negative", "Negative",
                               "Négatif",   "Negativ",  "Αρνητικό",      "Negativo", "Negatywny",
                               "Negativo",  "Negativo", "Отрицательная", "Negativo", "Negativt"};
    case polarityMixed:
        return ZLocalizedTexts{"Smíšené", "Blandet",  "Gemengd", "Mixed", "Mixed",     "Mitigé", "Gemischt", "Μικτό",
                               "Misto",   "Mieszany", "Misto",   "Misto", "Смешанная", "Mixto",  "Blandat"};
    // This is not the same as neutral, which has a text of its own in polarityFilterNeutralOnly. A
    // translation meaning neutral would say that the category was judged, when it did not come up
    // at all.
    case polarityNone:
        return ZLocalizedTexts{"Nezmíněno",      "Ikke nævnt",     "Niet genoemd",   "Not mentioned",  "Not mentioned",
                               "Non mentionné",  "Nicht erwähnt",  "Δεν αναφέρεται", "Non menzionato", "Nie wspomniano",
                               "Não mencionado", "Não mencionado", "Не упоминается", "No mencionado",  "Inte nämnt"};
    // feedbackCategoryLabel returns this row and the four after it, and a badge sets "+ ", "- " or
    // "+/- " in front, giving for example "+/- Food". The names should therefore stay short nouns
    // that still read well after a sign.
    case categoryFood:
        return ZLocalizedTexts{"Jídlo", "Mad",      "Eten",   "Food",   "Food", "Cuisine", "Essen", "Φαγητό",
                               "Cibo",  "Jedzenie", "Comida", "Comida", "Еда",  "Comida",  "Mat"};
    case categoryDrinks:
        return ZLocalizedTexts{"Nápoje",   "Drikkevarer", "Dranken", "Drinks",  "Drinks",
                               "Boissons", "Getränke",    "Ποτά",    "Bevande", "Napoje",
                               "Bebidas",  "Bebidas",     "Напитки", "Bebidas", "Dryck"};
    // Service appears in six columns, because Danish, French, German and Swedish use the same word
    // as English. Those strings are translations and not gaps. Portugal and Brazil differ once
    // more, with Serviço and Atendimento.
    case categoryService:
        return ZLocalizedTexts{"Obsluha", "Service",     "Bediening",    "Service",  "Service",
                               "Service", "Service",     "Εξυπηρέτηση",  "Servizio", "Obsługa",
                               "Serviço", "Atendimento", "Обслуживание", "Servicio", "Service"};
    case categoryAtmosphere:
        return ZLocalizedTexts{"Atmosféra", "Stemning",   "Sfeer",      "Atmosphere", "Atmosphere",
                               "Ambiance",  "Atmosphäre", "Ατμόσφαιρα", "Atmosfera",  "Atmosfera",
                               "Ambiente",  "Ambiente",   "Атмосфера",  "Ambiente",   "Atmosfär"};
    // The sense is value for money, which the bare English word does not show to a translator:
    // German has Preis-Leistung and Brazil has Custo-benefício. Czech, Polish and Russian contain
    // a slash of their own, so a mixed badge reads "+/- Cena/výkon" in Czech.
    case categoryValue:
        return ZLocalizedTexts{"Cena/výkon",     "Pris",           "Prijs-kwaliteit", "Value",
                               "Value",          "Qualité-prix",   "Preis-Leistung",  "Τιμή",
                               "Qualità-prezzo", "Jakość/cena",    "Qualidade-preço", "Custo-benefício",
                               "Цена/качество",  "Calidad-precio", "Prisvärdhet"};
    // The key ends in Yet, but none of the strings says so; they state just that there is no
    // comment. A new translation should follow the strings and not the key.
    case noCommentYet:
        return ZLocalizedTexts{"Bez komentáře",   "Ingen kommentar",   "Geen opmerking", "No Comment",
                               "No Comment",      "Aucun commentaire", "Kein Kommentar", "Χωρίς κείμενο",
                               "Nessun commento", "Brak komentarza",   "Sem comentário", "Sem comentário",
                               "Без комментария", "Sin comentario",    "Ingen kommentar"};
    // Portugal says Eliminar and Brazil says Excluir, and the title, failure and success texts
    // below keep to the same verbs. The message inside the dialog uses removida for both
    // countries.
    case deleteFeedbackTooltip:
        return ZLocalizedTexts{"Smazat zpětnou vazbu", "Slet feedback",    "Feedback verwijderen", "Delete feedback",
                               "Delete feedback",      "Supprimer l'avis", "Feedback löschen",     "Διαγραφή σχολίου",
                               "Elimina feedback",     "Usuń opinię",      "Eliminar opinião",     "Excluir avaliação",
                               "Удалить отзыв",        "Eliminar opinión", "Ta bort omdöme"};
    // The punctuation follows each language. The semicolon at the end of the Greek string is the
    // Greek question mark, French has a narrow no-break space before its question mark, and
    // Spanish also opens the question with an inverted one. None of these is a slip to be tidied.
    case deleteFeedbackDialogTitle:
        return ZLocalizedTexts{"Smazat zpětnou vazbu?", "Slet feedback?",     "Feedback verwijderen?",
                               "Delete feedback?",      "Delete feedback?",   "Supprimer l'avis\u202f?",
                               "Feedback löschen?",     "Διαγραφή σχολίου;",  "Eliminare il feedback?",
                               "Usunąć opinię?",        "Eliminar opinião?",  "Excluir avaliação?",
                               "Удалить отзыв?",        "¿Eliminar opinión?", "Ta bort omdömet?"};
    case deleteFeedbackDialogMessage:
        // The Greek text consists of two adjacent literals that the compiler joins into one
        // string. A comma between them would make sixteen strings and push Italian and everything
        // after it one place along. The first part ends with a space, which separates the words
        // δεν and αναιρείται once they are joined.
        return ZLocalizedTexts{
            "Tímto trvale smažete tuto zpětnou vazbu hosta. Tuto akci nelze vrátit.",
            "Dette sletter denne gæstefeedback permanent. Det kan ikke fortrydes.",
            "Hiermee wordt deze feedback van de gast definitief verwijderd. Dit kan niet ongedaan worden gemaakt.",
            "This permanently removes this guest feedback. You cannot undo this.",
            "This permanently removes this guest feedback. You cannot undo this.",
            "Cet avis client sera définitivement supprimé. Cette action est irréversible.",
            "Dadurch wird dieses Gästefeedback dauerhaft gelöscht. Das kann nicht rückgängig gemacht werden.",
            "Το σχόλιο του πελάτη, με τη βαθμολογία και το κείμενό του, θα διαγραφεί οριστικά. Η ενέργεια δεν "
            "αναιρείται.",
            "Questo feedback dell'ospite verrà rimosso definitivamente. L'operazione non può essere annullata.",
            "Ta opinia gościa zostanie trwale usunięta. Tej operacji nie można cofnąć.",
            "Esta opinião do cliente será removida permanentemente. Não é possível anular.",
            "Esta avaliação do cliente será removida permanentemente. Não é possível desfazer.",
            "Этот отзыв гостя будет удалён навсегда. Отменить это действие нельзя.",
            "Esta opinión del cliente se eliminará de forma permanente. No se puede deshacer.",
            "Det här omdömet från gästen tas bort permanent. Det går inte att ångra."};
    // showFeedbackDeleteConfirmation reads this text before it opens the dialog and hands it over
    // together with the exception, as the default wording. It therefore has to make sense alone,
    // without a reason following it.
    case deleteFeedbackFailed:
        return ZLocalizedTexts{"Zpětnou vazbu nelze smazat",
                               "Feedback kunne ikke slettes",
                               "Feedback kon niet worden verwijderd",
                               "Could not delete feedback",
                               "Could not delete feedback",
                               "Impossible de supprimer l'avis",
                               "Feedback konnte nicht gelöscht werden",
                               "Δεν ήταν δυνατή η διαγραφή του σχολίου",
                               "Impossibile eliminare il feedback",
                               "Nie udało się usunąć opinii",
                               "Não foi possível eliminar a opinião",
                               "Não foi possível excluir a avaliação",
                               "Не удалось удалить отзыв",
                               "No se pudo eliminar la opinión",
                               "Det gick inte att ta bort omdömet"};
    // Polish, Portuguese and Spanish use a feminine participle to agree with opinia, opinião,
    // avaliação and opinión, while Russian has the masculine удалён for отзыв. Greek and Swedish
    // need a whole sentence here.
    case deleteFeedbackSuccess:
        return ZLocalizedTexts{"Zpětná vazba smazána", "Feedback slettet",     "Feedback verwijderd",
                               "Feedback deleted",     "Feedback deleted",     "Avis supprimé",
                               "Feedback gelöscht",    "Το σχόλιο διαγράφηκε", "Feedback eliminato",
                               "Opinia usunięta",      "Opinião eliminada",    "Avaliação excluída",
                               "Отзыв удалён",         "Opinión eliminada",    "Omdömet har tagits bort"};
    // The noun is part of the phrase, as in Gesamter Zeitraum or Toute la période, because the
    // word for all has to agree with it. For that reason filterAll cannot take the place of this
    // text.
    case periodFilterAllTime:
        return ZLocalizedTexts{"Celé období",      "Hele perioden",    "Hele periode",      "All time",
                               "All time",         "Toute la période", "Gesamter Zeitraum", "Όλο το διάστημα",
                               "Tutto il periodo", "Cały okres",       "Todo o período",    "Todo o período",
                               "За всё время",     "Todo el periodo",  "Hela perioden"};
    // Spanish and Italian write Periodo without an accent, while both Portuguese columns write
    // Período with one. Each is a valid spelling in its own language, so the columns should not be
    // made alike.
    case filterSectionPeriod:
        return ZLocalizedTexts{"Období",  "Periode", "Periode", "Period",  "Period", "Période", "Zeitraum", "Περίοδος",
                               "Periodo", "Okres",   "Período", "Período", "Период", "Periodo", "Period"};
    // From this row to deleteFeedbackFilterMessage the English wording fills each place except the
    // seventh, which holds the German. Twelve further locales thus show English. To translate one
    // of them, replace the string at its own place and leave the count at fifteen.
    case filterSectionStars:
        return ZLocalizedTexts{"Stars", "Stars", "Stars", "Stars", "Stars", "Stars", "Sterne", "Stars",
                               "Stars", "Stars", "Stars", "Stars", "Stars", "Stars", "Stars"};
    // This is a separate row and not an alias of `table`: a Czech user reads Table here and Stůl
    // there. A change to either row has no effect on the other.
    case filterSectionTable:
        return ZLocalizedTexts{"Table", "Table", "Table", "Table", "Table", "Table", "Tisch", "Table",
                               "Table", "Table", "Table", "Table", "Table", "Table", "Table"};
    // The German Filter is a plural as well, since the word has the same form for one and for
    // many. It is not an English string that lost its s.
    case feedbackFiltersButton:
        return ZLocalizedTexts{"Filters", "Filters", "Filters", "Filters", "Filters", "Filters", "Filter", "Filters",
                               "Filters", "Filters", "Filters", "Filters", "Filters", "Filters", "Filters"};
    // {count} is placed in brackets and the noun does not change with it: 3 gives "Filters (3)"
    // and 1 gives "Filters (1)". A count of 0 would read "Filters (0)"; the row before has the
    // wording without a number.
    case feedbackFiltersButtonActive:
        return ZLocalizedTexts{"Filters ({count})", "Filters ({count})", "Filters ({count})", "Filters ({count})",
                               "Filters ({count})", "Filters ({count})", "Filter ({count})",  "Filters ({count})",
                               "Filters ({count})", "Filters ({count})", "Filters ({count})", "Filters ({count})",
                               "Filters ({count})", "Filters ({count})", "Filters ({count})"};
    // German needs the noun's plural, Alle Tische, which cannot be formed by joining filterAll and
    // filterSectionTable: that would give Alle Tisch.
    case tableFilterAll:
        return ZLocalizedTexts{"All tables", "All tables",  "All tables", "All tables", "All tables",
                               "All tables", "Alle Tische", "All tables", "All tables", "All tables",
                               "All tables", "All tables",  "All tables", "All tables", "All tables"};
    case savedFeedbackFilters:
        return ZLocalizedTexts{"Saved filters", "Saved filters", "Saved filters",       "Saved filters",
                               "Saved filters", "Saved filters", "Gespeicherte Filter", "Saved filters",
                               "Saved filters", "Saved filters", "Saved filters",       "Saved filters",
                               "Saved filters", "Saved filters", "Saved filters"};
    // There is no closing period here, unlike in the empty-state texts about insights and category
    // signals above. The row reads as a short label and not as a sentence.
    case noSavedFeedbackFilters:
        return ZLocalizedTexts{"No saved filters yet",
                               "No saved filters yet",
                               "No saved filters yet",
                               "No saved filters yet",
                               "No saved filters yet",
                               "No saved filters yet",
                               "Noch keine gespeicherten Filter",
                               "No saved filters yet",
                               "No saved filters yet",
                               "No saved filters yet",
                               "No saved filters yet",
                               "No saved filters yet",
                               "No saved filters yet",
                               "No saved filters yet",
                               "No saved filters yet"};
    // German puts the adjective in the accusative, Aktuellen Filter, because it is the object of
    // speichern. The ending would be wrong if the words were reused as a heading without the verb.
    case saveCurrentFeedbackFilter:
        return ZLocalizedTexts{"Save current filter",        "Save current filter", "Save current filter",
                               "Save current filter",        "Save current filter", "Save current filter",
                               "Aktuellen Filter speichern", "Save current filter", "Save current filter",
                               "Save current filter",        "Save current filter", "Save current filter",
                               "Save current filter",        "Save current filter", "Save current filter"};
    case saveFeedbackFilterDialogTitle:
        return ZLocalizedTexts{"Save filter", "Save filter",      "Save filter", "Save filter", "Save filter",
                               "Save filter", "Filter speichern", "Save filter", "Save filter", "Save filter",
                               "Save filter", "Save filter",      "Save filter", "Save filter", "Save filter"};
    case feedbackFilterNameLabel:
        return ZLocalizedTexts{"Filter name", "Filter name", "Filter name", "Filter name", "Filter name",
                               "Filter name", "Filtername",  "Filter name", "Filter name", "Filter name",
                               "Filter name", "Filter name", "Filter name", "Filter name", "Filter name"};
    // This is a full sentence with a period, and German keeps the formal Sie here as well. The
    // noun appears as Filternamen, an inflected form of the Filtername in the row before, so the
    // label cannot simply be inserted into the sentence.
    case feedbackFilterNameRequired:
        return ZLocalizedTexts{"Enter a filter name first.",
                               "Enter a filter name first.",
                               "Enter a filter name first.",
                               "Enter a filter name first.",
                               "Enter a filter name first.",
                               "Enter a filter name first.",
                               "Geben Sie zuerst einen Filternamen ein.",
                               "Enter a filter name first.",
                               "Enter a filter name first.",
                               "Enter a filter name first.",
                               "Enter a filter name first.",
                               "Enter a filter name first.",
                               "Enter a filter name first.",
                               "Enter a filter name first.",
                               "Enter a filter name first."};
    // Holds the same fifteen strings as saveFeedbackFilterDialogTitle but under its own key, so
    // either can be reworded without touching the other. feedbackFeedTitle goes the other way and
    // shares one row between two keys.
    case saveFeedbackFilterAction:
        return ZLocalizedTexts{"Save filter", "Save filter",      "Save filter", "Save filter", "Save filter",
                               "Save filter", "Filter speichern", "Save filter", "Save filter", "Save filter",
                               "Save filter", "Save filter",      "Save filter", "Save filter", "Save filter"};
    case feedbackFilterSavedToast:
        return ZLocalizedTexts{"Filter saved.", "Filter saved.", "Filter saved.",       "Filter saved.",
                               "Filter saved.", "Filter saved.", "Filter gespeichert.", "Filter saved.",
                               "Filter saved.", "Filter saved.", "Filter saved.",       "Filter saved.",
                               "Filter saved.", "Filter saved.", "Filter saved."};
    // The German verb is the singular konnte, since one filter is meant; Filter itself looks the
    // same in the plural and gives no hint. The text about loading further down uses the plural
    // konnten.
    case feedbackFilterSaveFailedToast:
        return ZLocalizedTexts{"Filter could not be saved.",
                               "Filter could not be saved.",
                               "Filter could not be saved.",
                               "Filter could not be saved.",
                               "Filter could not be saved.",
                               "Filter could not be saved.",
                               "Filter konnte nicht gespeichert werden.",
                               "Filter could not be saved.",
                               "Filter could not be saved.",
                               "Filter could not be saved.",
                               "Filter could not be saved.",
                               "Filter could not be saved.",
                               "Filter could not be saved.",
                               "Filter could not be saved.",
                               "Filter could not be saved."};
    // Differs from the row before by one verb, deleted against saved and gelöscht against
    // gespeichert. Changes to the shared wording should be made in both so that they stay a pair.
    case feedbackFilterDeleteFailedToast:
        return ZLocalizedTexts{
            "Filter could not be deleted.",         "Filter could not be deleted.", "Filter could not be deleted.",
            "Filter could not be deleted.",         "Filter could not be deleted.", "Filter could not be deleted.",
            "Filter konnte nicht gelöscht werden.", "Filter could not be deleted.", "Filter could not be deleted.",
            "Filter could not be deleted.",         "Filter could not be deleted.", "Filter could not be deleted.",
            "Filter could not be deleted.",         "Filter could not be deleted.", "Filter could not be deleted."};
    // The subject is the table and not the filter, so the wording does not say that the filter
    // itself is gone. There is no argument for the table's name, and the sentence has to work
    // without it.
    case feedbackFilterTableMissingToast:
        return ZLocalizedTexts{"The saved table no longer exists.",
                               "The saved table no longer exists.",
                               "The saved table no longer exists.",
                               "The saved table no longer exists.",
                               "The saved table no longer exists.",
                               "The saved table no longer exists.",
                               "Der gespeicherte Tisch existiert nicht mehr.",
                               "The saved table no longer exists.",
                               "The saved table no longer exists.",
                               "The saved table no longer exists.",
                               "The saved table no longer exists.",
                               "The saved table no longer exists.",
                               "The saved table no longer exists.",
                               "The saved table no longer exists.",
                               "The saved table no longer exists."};
    // The plural matters here, as the text is about the whole list of saved filters: German has
    // Gespeicherte Filter konnten, where the two failure rows above have konnte.
    case feedbackFiltersLoadFailed:
        return ZLocalizedTexts{"Saved filters could not be loaded.",
                               "Saved filters could not be loaded.",
                               "Saved filters could not be loaded.",
                               "Saved filters could not be loaded.",
                               "Saved filters could not be loaded.",
                               "Saved filters could not be loaded.",
                               "Gespeicherte Filter konnten nicht geladen werden.",
                               "Saved filters could not be loaded.",
                               "Saved filters could not be loaded.",
                               "Saved filters could not be loaded.",
                               "Saved filters could not be loaded.",
                               "Saved filters could not be loaded.",
                               "Saved filters could not be loaded.",
                               "Saved filters could not be loaded.",
                               "Saved filters could not be loaded."};
    // Names no filter, as it has no argument; the name appears in the message of the next row.
    // Changing the word filter to the name here would repeat it.
    case deleteFeedbackFilterTitle:
        return ZLocalizedTexts{"Delete filter?", "Delete filter?", "Delete filter?",  "Delete filter?",
                               "Delete filter?", "Delete filter?", "Filter löschen?", "Delete filter?",
                               "Delete filter?", "Delete filter?", "Delete filter?",  "Delete filter?",
                               "Delete filter?", "Delete filter?", "Delete filter?"};
    // The quotation marks are part of the text, so {name} takes the bare name: Lunch gives "Delete
    // "Lunch"?" in English. German uses its own pair, „ and “, which need no backslash, while the
    // straight marks in the other strings must be escaped to stay inside the literal.
    case deleteFeedbackFilterMessage:
        return ZLocalizedTexts{"Delete \"{name}\"?", "Delete \"{name}\"?", "Delete \"{name}\"?", "Delete \"{name}\"?",
                               "Delete \"{name}\"?", "Delete \"{name}\"?", "„{name}“ löschen?",  "Delete \"{name}\"?",
                               "Delete \"{name}\"?", "Delete \"{name}\"?", "Delete \"{name}\"?", "Delete \"{name}\"?",
                               "Delete \"{name}\"?", "Delete \"{name}\"?", "Delete \"{name}\"?"};
    // From this row to the end the columns are translated again, so a string that equals the
    // English one is now a shared word and not a filler.
    case filterSectionCategory:
        return ZLocalizedTexts{"Kategorie", "Kategori",  "Categorie", "Category",  "Category",
                               "Catégorie", "Kategorie", "Κατηγορία", "Categoria", "Kategoria",
                               "Categoria", "Categoria", "Категория", "Categoría", "Kategori"};
    // The next row repeats this noun in the form its phrase needs: Holdning becomes Alle
    // holdninger, Stimmung becomes Jede Stimmung and Тональность becomes Любая тональность. A new
    // word for sentiment in one column therefore has to be changed in both rows.
    case filterSectionSentiment:
        return ZLocalizedTexts{"Vyznění",    "Holdning",   "Sentiment",   "Sentiment",   "Sentiment",
                               "Sentiment",  "Stimmung",   "Συναίσθημα",  "Sentiment",   "Wydźwięk",
                               "Sentimento", "Sentimento", "Тональность", "Sentimiento", "Sentiment"};
    case polarityFilterAll:
        return ZLocalizedTexts{"Jakékoli vyznění",  "Alle holdninger",        "Elk sentiment",
                               "All sentiment",     "All sentiment",          "Tous les sentiments",
                               "Jede Stimmung",     "Όλα τα συναισθήματα",    "Qualsiasi sentiment",
                               "Każdy wydźwięk",    "Todos os sentimentos",   "Todos os sentimentos",
                               "Любая тональность", "Todos los sentimientos", "Alla sentiment"};
    // The adjectives agree with an unnamed plural and differ from the polarity labels: Spanish has
    // positivas here and Positivo there, Russian положительные here and Положительная there.
    // Putting a word for only in front of polarityPositive would give the wrong ending.
    case polarityFilterPositiveOnly:
        return ZLocalizedTexts{"Jen pozitivní",        "Kun positive",        "Alleen positief",  "Positive only",
                               "Positive only",        "Positifs uniquement", "Nur positiv",      "Μόνο θετικά",
                               "Solo positivi",        "Tylko pozytywne",     "Apenas positivas", "Apenas positivas",
                               "Только положительные", "Solo positivas",      "Endast positiva"};
    // Neutral exists as a filter choice but has no matching label among the four that
    // feedbackPolarityLabel returns. There is thus no other row to copy the term from when a
    // translation changes.
    case polarityFilterNeutralOnly:
        return ZLocalizedTexts{"Jen neutrální",      "Kun neutrale",       "Alleen neutraal", "Neutral only",
                               "Neutral only",       "Neutres uniquement", "Nur neutral",     "Μόνο ουδέτερα",
                               "Solo neutri",        "Tylko neutralne",    "Apenas neutras",  "Apenas neutras",
                               "Только нейтральные", "Solo neutras",       "Endast neutrala"};
    case polarityFilterNegativeOnly:
        return ZLocalizedTexts{"Jen negativní",        "Kun negative",        "Alleen negatief",  "Negative only",
                               "Negative only",        "Négatifs uniquement", "Nur negativ",      "Μόνο αρνητικά",
                               "Solo negativi",        "Tylko negatywne",     "Apenas negativas", "Apenas negativas",
                               "Только отрицательные", "Solo negativas",      "Endast negativa"};
    // The wording has to stay distinct from Negative only, because FeedbackPolarityScope holds
    // both as separate choices. Most columns speak of signs or hints, as in Hinweise and Indícios,
    // which is weaker than the English evidence.
    case polarityFilterIssueEvidence:
        return ZLocalizedTexts{"Náznaky problémů",      "Tegn på problemer",     "Aanwijzingen voor problemen",
                               "Issue evidence",        "Issue evidence",        "Signes de problèmes",
                               "Hinweise auf Probleme", "Ενδείξεις προβλημάτων", "Segnali di problemi",
                               "Sygnały problemów",     "Indícios de problemas", "Indícios de problemas",
                               "Признаки проблем",      "Indicios de problemas", "Tecken på problem"};
    // The length of the period is written into the text, so another length means new strings and
    // not another argument. The unit is shortened in each language's own way: t in Danish, u in
    // Dutch and Std. in German, while Italian spells out ore.
    case periodFilterLast24h:
        return ZLocalizedTexts{"Posledních 24 h", "Seneste 24 t",   "Laatste 24 u",    "Last 24h",      "Last 24h",
                               "Dernières 24 h",  "Letzte 24 Std.", "Τελευταίο 24ωρο", "Ultime 24 ore", "Ostatnie 24 h",
                               "Últimas 24 h",    "Últimas 24 h",   "Последние 24 ч",  "Últimas 24 h",  "Senaste 24 h"};
    // French puts the number before the adjective, 7 derniers jours, where English has it after. A
    // fixed opening with a number appended would therefore not work for all columns.
    case periodFilterLast7Days:
        return ZLocalizedTexts{"Posledních 7 dní", "Seneste 7 dage",   "Laatste 7 dagen",  "Last 7 days",
                               "Last 7 days",      "7 derniers jours", "Letzte 7 Tage",    "Τελευταίες 7 ημέρες",
                               "Ultimi 7 giorni",  "Ostatnie 7 dni",   "Últimos 7 dias",   "Últimos 7 dias",
                               "Последние 7 дней", "Últimos 7 días",   "Senaste 7 dagarna"};
    // In each column this differs from the row before by the number alone, because 7 and 30 take
    // the same plural. That does not hold for any number: Russian has 30 дней but 21 день, so one
    // shared text with a count would need plural rules.
    case periodFilterLast30Days:
        return ZLocalizedTexts{"Posledních 30 dní", "Seneste 30 dage",   "Laatste 30 dagen",  "Last 30 days",
                               "Last 30 days",      "30 derniers jours", "Letzte 30 Tage",    "Τελευταίες 30 ημέρες",
                               "Ultimi 30 giorni",  "Ostatnie 30 dni",   "Últimos 30 dias",   "Últimos 30 dias",
                               "Последние 30 дней", "Últimos 30 días",   "Senaste 30 dagarna"};
    }
    // Reached when the key matches none of the cases. The empty optional tells the caller that
    // there is no row at all, which a row of empty strings could not express.
    return std::nullopt;
}
