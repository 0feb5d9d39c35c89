/*
 * Maps one key of the insights screens to its fixed texts in fifteen locales, as a pure lookup
 * with no shared state. A single switch picks the entry and returns the whole set, so choosing one
 * locale and filling in the placeholders is left to the caller. Words in braces such as {count}
 * are plain text here and must be spelled exactly as the code that replaces them expects. Some
 * entries are written to fit inside others: the weekday texts suit the {weekday} slot of the
 * schedule sentence, and the polarity texts suit the {polarity} slot of the topic line.
 */
#include "features/insights/ui/locale/insights_strings.h"

// Catalogue texts stand one per line, in the order of the locales.
// clang-format off

// Texts per key in the order cs_CZ, da_DK, nl_NL, en_GB, en_US, fr_FR, de_DE, el_GR, it_IT, pl_PL, pt_PT, pt_BR,
// ru_RU, es_ES, sv_SE.
std::optional<ZLocalizedTexts> zCatalogueTexts(ZInsightsStrings key)
{
    using enum ZInsightsStrings;
    // Each case returns directly, so nothing falls through to the next. There is no default label,
    // which lets GCC and Clang warn with -Wswitch when an enumerator has no case; adding a default
    // would silence that. Position is the only link between a text and its locale. A missing comma
    // makes the compiler join two neighbouring literals into one, which moves every later locale
    // one place forward, so count fifteen entries after each edit.
    switch (key) {
    // The row breaks vary from entry to entry and carry no meaning. Here they fall after every
    // fifth text, so the second text of the second row is the seventh locale, German.
    case aiInsightsTitle:
        return ZLocalizedTexts{"AI analýzy",     "AI-indsigt",     "AI-inzichten", "AI insights",     "AI insights",
                               "Analyses IA",    "KI-Einblicke",   "Αναλύσεις AI", "Analisi IA",      "Analizy AI",
                               "Análises de IA", "Insights de IA", "ИИ-аналитика", "Análisis con IA", "AI-insikter"};
    // Differs from aiInsightsTitle only in the two English texts, which capitalise "Insights"
    // here. The other thirteen locales are identical in both entries, so a change of term has to
    // be made in both places.
    case aiInsightsAppBarTitle:
        return ZLocalizedTexts{"AI analýzy",     "AI-indsigt",     "AI-inzichten", "AI Insights",     "AI Insights",
                               "Analyses IA",    "KI-Einblicke",   "Αναλύσεις AI", "Analisi IA",      "Analizy AI",
                               "Análises de IA", "Insights de IA", "ИИ-аналитика", "Análisis con IA", "AI-insikter"};
    // With four texts to a row, the two English entries straddle the first and second rows. Both
    // are needed although they are equal, because dropping one would give French the en_US place
    // and shift all that follow. The same holds for the equal Portuguese pair in the third row.
    case nextSummaryLabel:
        return ZLocalizedTexts{
            "Další shrnutí",      "Næste opsummering",     "Volgende samenvatting",   "Next summary",
            "Next summary",       "Prochain résumé",       "Nächste Zusammenfassung", "Επόμενη σύνοψη",
            "Prossimo riepilogo", "Następne podsumowanie", "Próximo resumo",          "Próximo resumo",
            "Следующая сводка",   "Próximo resumen",       "Nästa sammanfattning"};
    // The text is nothing but the placeholder in every locale, so what the user sees is exactly
    // the value put in for {datetime}. Any wording or locale-specific date format has to come with
    // that value.
    case nextSummaryAt:
        return ZLocalizedTexts{"{datetime}", "{datetime}", "{datetime}", "{datetime}", "{datetime}",
                               "{datetime}", "{datetime}", "{datetime}", "{datetime}", "{datetime}",
                               "{datetime}", "{datetime}", "{datetime}", "{datetime}", "{datetime}"};
    // French and Spanish put an article, "le" and "el", right before {datetime}, while German and
    // English use only a preposition. The value therefore has to read well after both, which a
    // text with its own leading article or preposition would not.
    case noInsightsNextSummaryHint:
        return ZLocalizedTexts{"Další shrnutí je naplánováno na {datetime}.",
                               "Næste opsummering er planlagt til {datetime}.",
                               "De volgende samenvatting staat gepland voor {datetime}.",
                               "The next summary is planned for {datetime}.",
                               "The next summary is planned for {datetime}.",
                               "Le prochain résumé est prévu pour le {datetime}.",
                               "Die nächste Zusammenfassung ist für {datetime} geplant.",
                               "Η επόμενη σύνοψη έχει προγραμματιστεί για {datetime}.",
                               "Il prossimo riepilogo è previsto per {datetime}.",
                               "Następne podsumowanie zaplanowano na {datetime}.",
                               "O próximo resumo está previsto para {datetime}.",
                               "O próximo resumo está previsto para {datetime}.",
                               "Следующая сводка запланирована на {datetime}.",
                               "El próximo resumen está previsto para el {datetime}.",
                               "Nästa sammanfattning är planerad till {datetime}."};
    // Ten locales hold the word for "every" in this sentence, as in "every {weekday}" or "jeden
    // {weekday}". Czech, Polish, both Portuguese variants and Russian leave it out, because there
    // it must agree with the day's gender and so sits in the weekday texts below. With Monday and
    // 09:00, English gives "Appears every Monday at 09:00." and Czech gives "Vychází každé pondělí
    // v 09:00."
    case nextSummaryScheduleNote:
        return ZLocalizedTexts{"Vychází {weekday} v {time}.",
                               "Udkommer hver {weekday} kl. {time}.",
                               "Verschijnt elke {weekday} om {time}.",
                               "Appears every {weekday} at {time}.",
                               "Appears every {weekday} at {time}.",
                               "Paraît chaque {weekday} à {time}.",
                               "Erscheint jeden {weekday} um {time}.",
                               "Εμφανίζεται κάθε {weekday} στις {time}.",
                               "Arriva ogni {weekday} alle {time}.",
                               "Pojawia się {weekday} o {time}.",
                               "Surge {weekday} às {time}.",
                               "Aparece {weekday} às {time}.",
                               "Выходит {weekday} в {time}.",
                               "Aparece cada {weekday} a las {time}.",
                               "Kommer varje {weekday} kl. {time}."};
    // The weekday entries are sentence fragments, not plain day names: five locales include
    // "every", and Polish also carries its preposition "w". Used alone as a day label they would
    // read "every Monday" in Czech but "Monday" in English. The lower-case initials in most
    // locales also assume a place inside a sentence.
    case scheduleNoteMonday:
        return ZLocalizedTexts{"každé pondělí",
                               "mandag",
                               "maandag",
                               "Monday",
                               "Monday",
                               "lundi",
                               "Montag",
                               "Δευτέρα",
                               "lunedì",
                               "w każdy poniedziałek",
                               "todas as segundas-feiras",
                               "toda segunda-feira",
                               "каждый понедельник",
                               "lunes",
                               "måndag"};
    // Tuesday has the same gender as Monday in Czech, Polish, Russian and Portuguese, so the
    // "every" word matches the one in the Monday entry. That does not hold for the whole week, so
    // a new day cannot be made by copying the fragment and swapping the noun.
    case scheduleNoteTuesday:
        return ZLocalizedTexts{"každé úterý",
                               "tirsdag",
                               "dinsdag",
                               "Tuesday",
                               "Tuesday",
                               "mardi",
                               "Dienstag",
                               "Τρίτη",
                               "martedì",
                               "w każdy wtorek",
                               "todas as terças-feiras",
                               "toda terça-feira",
                               "каждый вторник",
                               "martes",
                               "tisdag"};
    // The day is feminine in Czech, Polish and Russian, which changes "every" to "každou", "w
    // każdą" and "каждую" and puts the noun in the accusative: "středa" becomes "středu". Danish
    // and Swedish share the word "onsdag", so the second and the last text are rightly equal.
    case scheduleNoteWednesday:
        return ZLocalizedTexts{"každou středu",
                               "onsdag",
                               "woensdag",
                               "Wednesday",
                               "Wednesday",
                               "mercredi",
                               "Mittwoch",
                               "Τετάρτη",
                               "mercoledì",
                               "w każdą środę",
                               "todas as quartas-feiras",
                               "toda quarta-feira",
                               "каждую среду",
                               "miércoles",
                               "onsdag"};
    // Czech, Polish and Russian return to the masculine form here: "každý", "w każdy" and
    // "каждый". Portuguese keeps the feminine of the "-feira" days, plural with an article in
    // pt_PT and singular in pt_BR.
    case scheduleNoteThursday:
        return ZLocalizedTexts{"každý čtvrtek",
                               "torsdag",
                               "donderdag",
                               "Thursday",
                               "Thursday",
                               "jeudi",
                               "Donnerstag",
                               "Πέμπτη",
                               "giovedì",
                               "w każdy czwartek",
                               "todas as quintas-feiras",
                               "toda quinta-feira",
                               "каждый четверг",
                               "jueves",
                               "torsdag"};
    // Gender can differ between languages for the same day: Friday is masculine in Czech and
    // Polish ("každý pátek", "w każdy piątek") but feminine in Russian ("каждую пятницу"). Each
    // locale's form has to be checked by itself.
    case scheduleNoteFriday:
        return ZLocalizedTexts{"každý pátek",
                               "fredag",
                               "vrijdag",
                               "Friday",
                               "Friday",
                               "vendredi",
                               "Freitag",
                               "Παρασκευή",
                               "venerdì",
                               "w każdy piątek",
                               "todas as sextas-feiras",
                               "toda sexta-feira",
                               "каждую пятницу",
                               "viernes",
                               "fredag"};
    case scheduleNoteSaturday:
        return ZLocalizedTexts{"každou sobotu",
                               "lørdag",
                               "zaterdag",
                               "Saturday",
                               "Saturday",
                               "samedi",
                               "Samstag",
                               "Σάββατο",
                               "sabato",
                               "w każdą sobotę",
                               "todos os sábados",
                               "todo sábado",
                               "каждую субботу",
                               "sábado",
                               "lördag"};
    // Russian needs the neuter "каждое" for Sunday, its third form in the week. German still fits
    // the fixed "jeden" of the schedule sentence, since all seven German day names are masculine.
    case scheduleNoteSunday:
        return ZLocalizedTexts{"každou neděli",
                               "søndag",
                               "zondag",
                               "Sunday",
                               "Sunday",
                               "dimanche",
                               "Sonntag",
                               "Κυριακή",
                               "domenica",
                               "w każdą niedzielę",
                               "todos os domingos",
                               "todo domingo",
                               "каждое воскресенье",
                               "domingo",
                               "söndag"};
    // The English texts differ in spelling, "Analyse" for en_GB and "Analyze" for en_US, so one
    // cannot stand in for the other. The wording fixes the period as the current week; if the
    // analysed span were to change, this entry and the result messages below would have to be
    // reworded together.
    case generateSummaryNow:
        return ZLocalizedTexts{"Analyzovat aktuální týden",
                               "Analysér den aktuelle uge",
                               "Huidige week analyseren",
                               "Analyse current week",
                               "Analyze current week",
                               "Analyser la semaine en cours",
                               "Aktuelle Woche analysieren",
                               "Ανάλυση τρέχουσας εβδομάδας",
                               "Analizza la settimana corrente",
                               "Przeanalizuj bieżący tydzień",
                               "Analisar a semana atual",
                               "Analisar a semana atual",
                               "Проанализировать текущую неделю",
                               "Analizar la semana actual",
                               "Analysera aktuell vecka"};
    // The idea of "again" sits in a different place in each language: a prefix in French
    // "Réanalyser", a word inside the Dutch text, a last word in Danish and Swedish. That is why
    // this is a full entry and cannot be built by adding a word to generateSummaryNow. The two
    // Portuguese variants differ as well, "Voltar a analisar" against "Reanalisar".
    case regenerateSummaryNow:
        return ZLocalizedTexts{"Znovu analyzovat aktuální týden",
                               "Analysér den aktuelle uge igen",
                               "Huidige week opnieuw analyseren",
                               "Re-analyse current week",
                               "Re-analyze current week",
                               "Réanalyser la semaine en cours",
                               "Aktuelle Woche neu analysieren",
                               "Νέα ανάλυση τρέχουσας εβδομάδας",
                               "Rianalizza la settimana corrente",
                               "Przeanalizuj bieżący tydzień ponownie",
                               "Voltar a analisar a semana atual",
                               "Reanalisar a semana atual",
                               "Проанализировать текущую неделю заново",
                               "Volver a analizar la semana actual",
                               "Analysera aktuell vecka igen"};
    // Three texts stand in each row, so en_GB opens the second row and en_US follows it. The text
    // has no placeholder, so it can report that work is going on but not how far it has come.
    case generatingSummaryNow:
        return ZLocalizedTexts{"Probíhá analýza…",       "Analyserer…", "Bezig met analyseren…",
                               "Analysing…",       "Analyzing...",  "Analyse en cours…",
                               "Wird analysiert…", "Ανάλυση…",    "Analisi in corso…",
                               "Analizowanie…",    "A analisar…", "Analisando…",
                               "Идёт анализ…",          "Analizando…", "Analyserar…"};
    case currentAnalysisPeriod:
        return ZLocalizedTexts{
            "Období analýzy: {period}",  "Analyseperiode: {period}",      "Analyseperiode: {period}",
            "Analysis period: {period}", "Analysis period: {period}",     "Période d'analyse\u202f: {period}",
            "Analysezeitraum: {period}", "Περίοδος ανάλυσης: {period}",   "Periodo di analisi: {period}",
            "Okres analizy: {period}",   "Período de análise: {period}",  "Período de análise: {period}",
            "Период анализа: {period}",  "Periodo de análisis: {period}", "Analysperiod: {period}"};
    // A complete sentence with a final full stop in every locale, as are the three outcome
    // messages that follow. Keep the stop when editing, so that these messages look alike
    // whichever one is shown. The English pair differs again, "analysed" against "analyzed".
    case summaryGeneratedSuccess:
        return ZLocalizedTexts{"Aktuální týden byl analyzován.",
                               "Den aktuelle uge er analyseret.",
                               "De huidige week is geanalyseerd.",
                               "The current week was analysed.",
                               "The current week was analyzed.",
                               "La semaine en cours a été analysée.",
                               "Die aktuelle Woche wurde analysiert.",
                               "Η τρέχουσα εβδομάδα αναλύθηκε.",
                               "La settimana corrente è stata analizzata.",
                               "Bieżący tydzień został przeanalizowany.",
                               "A semana atual foi analisada.",
                               "A semana atual foi analisada.",
                               "Текущая неделя проанализирована.",
                               "Se ha analizado la semana actual.",
                               "Den aktuella veckan har analyserats."};
    // Tells the user that nothing needed renewing, which is neither the success nor the failure
    // text. English says that the week is up to date, while the other thirteen locales say it of
    // the analysis, so a translation made from the English alone would drift from the rest.
    case summaryAlreadyCurrent:
        return ZLocalizedTexts{"Analýza aktuálního týdne je již aktuální.",
                               "Analysen af den aktuelle uge er allerede opdateret.",
                               "De analyse van de huidige week is al bijgewerkt.",
                               "The current week is already up to date.",
                               "The current week is already up to date.",
                               "L'analyse de la semaine en cours est déjà à jour.",
                               "Die Analyse der aktuellen Woche ist bereits auf dem neuesten Stand.",
                               "Η ανάλυση της τρέχουσας εβδομάδας είναι ήδη ενημερωμένη.",
                               "L'analisi della settimana corrente è già aggiornata.",
                               "Analiza bieżącego tygodnia jest już aktualna.",
                               "A análise da semana atual já está atualizada.",
                               "A análise da semana atual já está atualizada.",
                               "Анализ текущей недели уже актуален.",
                               "El análisis de la semana actual ya está al día.",
                               "Analysen av den aktuella veckan är redan uppdaterad."};
    // The wording is "not enough yet", so it suits a week with a few responses as well as one with
    // none. The noun for feedback is the one each locale uses in feedbackCountLabel, for instance
    // "avis" in French and "omdömen" in Swedish; changing it here alone would give the same thing
    // two names on screen.
    case summaryNoFeedbackInPeriod:
        return ZLocalizedTexts{"V aktuálním týdnu zatím není dost zpětné vazby.",
                               "Der er endnu ikke nok feedback i den aktuelle uge.",
                               "Er is nog niet genoeg feedback in de huidige week.",
                               "There is not enough feedback in the current week yet.",
                               "There is not enough feedback in the current week yet.",
                               "Il n'y a pas encore assez d'avis pour la semaine en cours.",
                               "In der aktuellen Woche gibt es noch nicht genug Feedback.",
                               "Δεν υπάρχουν ακόμη αρκετά σχόλια για την τρέχουσα εβδομάδα.",
                               "Non ci sono ancora abbastanza feedback nella settimana corrente.",
                               "W bieżącym tygodniu nie ma jeszcze wystarczającej liczby opinii.",
                               "Ainda não há opiniões suficientes na semana atual.",
                               "Ainda não há avaliações suficientes na semana atual.",
                               "За текущую неделю пока недостаточно отзывов.",
                               "Todavía no hay suficientes opiniones en la semana actual.",
                               "Det finns ännu inte tillräckligt många omdömen för den aktuella veckan."};
    // Says "right now" in each language, so it presents the failure as temporary, and it gives no
    // cause. A refusal that will not pass with time would be misdescribed by this text.
    case summaryTriggerFailed:
        return ZLocalizedTexts{"Aktuální týden teď nelze analyzovat.",
                               "Den aktuelle uge kunne ikke analyseres lige nu.",
                               "De huidige week kon nu niet worden geanalyseerd.",
                               "The current week could not be analysed right now.",
                               "The current week could not be analyzed right now.",
                               "La semaine en cours n'a pas pu être analysée pour le moment.",
                               "Die aktuelle Woche konnte gerade nicht analysiert werden.",
                               "Δεν ήταν δυνατή η ανάλυση της τρέχουσας εβδομάδας αυτή τη στιγμή.",
                               "Non è stato possibile analizzare la settimana corrente in questo momento.",
                               "Nie udało się teraz przeanalizować bieżącego tygodnia.",
                               "Não foi possível analisar a semana atual neste momento.",
                               "Não foi possível analisar a semana atual agora.",
                               "Сейчас не удалось проанализировать текущую неделю.",
                               "No se ha podido analizar la semana actual en este momento.",
                               "Den aktuella veckan kunde inte analyseras just nu."};
    // Two texts stand in each row and Swedish is alone in the last. This is a heading without a
    // full stop; the fuller sentences for the empty state are in noInsightsCollectMessage and
    // noInsightsNextSummaryHint.
    case noInsightsYet:
        return ZLocalizedTexts{"Zatím žádné analýzy",    "Ingen indsigt endnu",
                               "Nog geen inzichten",     "No insights yet",
                               "No insights yet",        "Aucune analyse pour l'instant",
                               "Noch keine Einblicke",   "Δεν υπάρχουν ακόμη αναλύσεις",
                               "Ancora nessuna analisi", "Brak analiz",
                               "Ainda sem análises",     "Ainda não há insights",
                               "Пока нет аналитики",     "Aún no hay análisis",
                               "Inga insikter ännu"};
    // The way the user is addressed is set per locale and should be kept in edits: formal in
    // French ("vous") and German ("Sie"), informal in Dutch ("je"), Danish and Swedish ("du"),
    // Italian and Spanish. The Portuguese variants differ in vocabulary too, with "opiniões" in
    // pt_PT and "avaliações" in pt_BR.
    case noInsightsCollectMessage:
        return ZLocalizedTexts{"Shrnutí AI se zde objeví, jakmile budete sbírat zpětnou vazbu.",
                               "AI-opsummeringer vises her, efterhånden som du indsamler feedback.",
                               "AI-samenvattingen verschijnen hier zodra je feedback verzamelt.",
                               "AI summaries will appear here as you collect feedback.",
                               "AI summaries will appear here as you collect feedback.",
                               "Les résumés IA apparaîtront ici au fur et à mesure que vous recueillez des avis.",
                               "KI-Zusammenfassungen erscheinen hier, sobald Sie Feedback sammeln.",
                               "Οι συνόψεις AI θα εμφανίζονται εδώ καθώς συλλέγετε σχόλια.",
                               "I riepiloghi IA compariranno qui man mano che raccogli feedback.",
                               "Podsumowania AI pojawią się tutaj, gdy zaczniesz zbierać opinie.",
                               "Os resumos de IA vão aparecer aqui à medida que recolhe opiniões.",
                               "Os resumos de IA aparecerão aqui conforme você coletar avaliações.",
                               "Сводки ИИ появятся здесь по мере сбора отзывов.",
                               "Los resúmenes de IA aparecerán aquí a medida que recopiles opiniones.",
                               "AI-sammanfattningar visas här när du samlar in omdömen."};
    // The term from aiInsightsTitle returns here but is inflected in some languages: Russian
    // "ИИ-аналитика" becomes "ИИ-аналитику", and Greek uses the genitive. Inserting the title into
    // a shared sentence would therefore give wrong grammar, and a renamed title has to be carried
    // over by hand.
    case couldNotLoadAiInsights:
        return ZLocalizedTexts{"AI analýzy se nepodařilo načíst",
                               "AI-indsigt kunne ikke indlæses",
                               "AI-inzichten konden niet worden geladen",
                               "Could not load AI insights",
                               "Could not load AI insights",
                               "Impossible de charger les analyses IA",
                               "KI-Einblicke konnten nicht geladen werden",
                               "Δεν ήταν δυνατή η φόρτωση των αναλύσεων AI",
                               "Impossibile caricare le analisi IA",
                               "Nie udało się wczytać analiz AI",
                               "Não foi possível carregar as análises de IA",
                               "Não foi possível carregar os insights de IA",
                               "Не удалось загрузить ИИ-аналитику",
                               "No se han podido cargar los análisis con IA",
                               "Det gick inte att läsa in AI-insikter"};
    // Despite the key's name the text holds the rating itself, and not always in front: Czech and
    // German put it last. For a rating of 4.3, English gives "4.3 avg" and German "Ø 4.3". Placing
    // the number beside this text instead of replacing {rating} would show it in the wrong spot
    // and leave the placeholder visible.
    case avgRatingSuffix:
        return ZLocalizedTexts{"průměr {rating}",    "{rating} i snit", "{rating} gem.",  "{rating} avg",
                               "{rating} avg",       "{rating} moy.",   "Ø {rating}",     "{rating} μ.ό.",
                               "{rating} media",     "{rating} śr.",    "{rating} média", "{rating} média",
                               "{rating} в среднем", "{rating} media",  "{rating} snitt"};
    // There is one text per locale and no choice of plural form. Nine locales use a label, a colon
    // and the number, a form in which the noun need not agree with the count: Polish reads
    // "Opinie: 1" and "Opinie: 5", where a noun after the number would have to change its ending.
    case feedbackCountLabel:
        return ZLocalizedTexts{
            "Zpětná vazba: {count}",
            "{count} feedback",
            "{count} feedback",
            "{count} feedbacks",
            "{count} feedbacks",
            "{count} avis",
            "Feedback: {count}",
            "Σχόλια: {count}",
            "{count} feedback",
            "Opinie: {count}",
            "Opiniões: {count}",
            "Avaliações: {count}",
            "Отзывы: {count}",
            "Opiniones: {count}",
            "Omdömen: {count}"};
    // A short command without a question mark or full stop. The Portuguese verbs differ,
    // "Eliminar" in pt_PT and "Excluir" in pt_BR, and the same pair returns in the dialog title,
    // the failure text and the success text, so a change of verb touches four entries.
    case deleteSummaryTooltip:
        return ZLocalizedTexts{"Smazat shrnutí",          "Slet opsummering", "Samenvatting verwijderen",
                               "Delete summary",          "Delete summary",   "Supprimer le résumé",
                               "Zusammenfassung löschen", "Διαγραφή σύνοψης", "Elimina riepilogo",
                               "Usuń podsumowanie",       "Eliminar resumo",  "Excluir resumo",
                               "Удалить сводку",          "Eliminar resumen", "Ta bort sammanfattning"};
    // Speaks of one particular summary ("this summary") and says only that it was not found. It
    // does not tell whether the summary was deleted or never existed.
    case summaryNotFound:
        return ZLocalizedTexts{"Toto shrnutí nebylo nalezeno.",
                               "Denne opsummering blev ikke fundet.",
                               "Deze samenvatting is niet gevonden.",
                               "This summary could not be found.",
                               "This summary could not be found.",
                               "Ce résumé est introuvable.",
                               "Diese Zusammenfassung wurde nicht gefunden.",
                               "Δεν βρέθηκε αυτή η σύνοψη.",
                               "Impossibile trovare questo riepilogo.",
                               "Nie znaleziono tego podsumowania.",
                               "Não foi possível encontrar este resumo.",
                               "Não foi possível encontrar este resumo.",
                               "Эта сводка не найдена.",
                               "No se ha encontrado este resumen.",
                               "Sammanfattningen hittades inte."};
    // An instruction for a state in which no summary is chosen. It calls the summaries weekly in
    // every locale, as a compound noun in German and Swedish, so it relies on the same weekly
    // rhythm as the schedule and current-week texts.
    case summarySelectionHint:
        return ZLocalizedTexts{"Vyberte týdenní shrnutí a zobrazte podrobnosti.",
                               "Vælg en ugentlig opsummering for at se detaljerne.",
                               "Selecteer een wekelijkse samenvatting om de details te zien.",
                               "Select a weekly summary to see the details.",
                               "Select a weekly summary to see the details.",
                               "Sélectionnez un résumé hebdomadaire pour voir les détails.",
                               "Wählen Sie eine Wochenzusammenfassung aus, um die Details zu sehen.",
                               "Επιλέξτε μια εβδομαδιαία σύνοψη για να δείτε τις λεπτομέρειες.",
                               "Seleziona un riepilogo settimanale per vedere i dettagli.",
                               "Wybierz podsumowanie tygodniowe, aby zobaczyć szczegóły.",
                               "Selecione um resumo semanal para ver os detalhes.",
                               "Selecione um resumo semanal para ver os detalhes.",
                               "Выберите недельную сводку, чтобы увидеть подробности.",
                               "Selecciona un resumen semanal para ver los detalles.",
                               "Välj en veckosammanfattning för att se detaljerna."};
    // Four texts stand in each row, so en_US opens the second row. This is a heading without a
    // full stop and without a placeholder; it cannot show which summary is open.
    case summaryDetailsTitle:
        return ZLocalizedTexts{
            "Podrobnosti shrnutí",    "Opsummeringsdetaljer",   "Details van de samenvatting",    "Summary details",
            "Summary details",        "Détails du résumé",      "Details der Zusammenfassung", "Λεπτομέρειες σύνοψης",
            "Dettagli del riepilogo", "Szczegóły podsumowania", "Detalhes do resumo",          "Detalhes do resumo",
            "Подробности сводки",     "Detalles del resumen",   "Detaljer om sammanfattningen"};
    // The heading is plural in every locale. Swedish "Problem" looks singular but has the same
    // form in both numbers, so it needs no ending.
    case problemsTitle:
        return ZLocalizedTexts{"Problémy",  "Problemer", "Problemen",  "Problems",  "Problems",
                               "Problèmes", "Probleme",  "Προβλήματα", "Problemi",  "Problemy",
                               "Problemas", "Problemas", "Проблемы",   "Problemas", "Problem"};
    // French, Greek, Spanish and both Portuguese variants speak of customers where the other
    // locales say guests. The same split runs through recognitionsSubtitle and topThemesSubtitle,
    // so the three need to be changed together.
    case problemsSubtitle:
        return ZLocalizedTexts{"Opakující se problémy nalezené ve zpětné vazbě hostů.",
                               "Tilbagevendende problemer fundet i gæsternes feedback.",
                               "Terugkerende problemen in de feedback van gasten.",
                               "Recurring issues found in guest feedback.",
                               "Recurring issues found in guest feedback.",
                               "Problèmes récurrents relevés dans les avis des clients.",
                               "Wiederkehrende Probleme aus dem Gästefeedback.",
                               "Επαναλαμβανόμενα προβλήματα στα σχόλια των πελατών.",
                               "Problemi ricorrenti emersi dai feedback degli ospiti.",
                               "Powtarzające się problemy w opiniach gości.",
                               "Problemas recorrentes encontrados nas opiniões dos clientes.",
                               "Problemas recorrentes encontrados nas avaliações dos clientes.",
                               "Повторяющиеся проблемы в отзывах гостей.",
                               "Problemas recurrentes en las opiniones de los clientes.",
                               "Återkommande problem i gästernas omdömen."};
    // In English and French the heading uses another word than its subtitle: "Recognitions" above
    // "praise", and "Points forts" above "Éloges". The other locales repeat one noun in both, so a
    // new heading there also calls for a new subtitle.
    case recognitionsTitle:
        return ZLocalizedTexts{"Pochvaly",     "Ros", "Complimenten", "Recognitions",    "Recognitions",
                               "Points forts", "Lob",           "Έπαινοι",      "Elogi",  "Pochwały",
                               "Elogios",      "Elogios",       "Похвала",      "Elogios", "Beröm"};
    // Built in parallel with problemsSubtitle, with the noun for praise in place of the noun for
    // problems. The adjective has to follow that noun's gender and number, as in German
    // "Wiederkehrende Probleme" against "Wiederkehrendes Lob", so replacing the noun alone is not
    // enough.
    case recognitionsSubtitle:
        return ZLocalizedTexts{"Opakující se pochvaly nalezené ve zpětné vazbě hostů.",
                               "Tilbagevendende ros fundet i gæsternes feedback.",
                               "Terugkerende complimenten in de feedback van gasten.",
                               "Recurring praise found in guest feedback.",
                               "Recurring praise found in guest feedback.",
                               "Éloges récurrents relevés dans les avis des clients.",
                               "Wiederkehrendes Lob aus dem Gästefeedback.",
                               "Επαναλαμβανόμενοι έπαινοι στα σχόλια των πελατών.",
                               "Elogi ricorrenti emersi dai feedback degli ospiti.",
                               "Powtarzające się pochwały w opiniach gości.",
                               "Elogios recorrentes encontrados nas opiniões dos clientes.",
                               "Elogios recorrentes encontrados nas avaliações dos clientes.",
                               "Повторяющиеся похвалы в отзывах гостей.",
                               "Elogios recurrentes en las opiniones de los clientes.",
                               "Återkommande beröm i gästernas omdömen."};
    // The two Portuguese texts use the same words in opposite order, "Temas principais" and
    // "Principais temas", and still belong to separate places. The apostrophe in the Dutch
    // "thema's" needs no escape inside a double-quoted literal.
    case topThemes:
        return ZLocalizedTexts{"Hlavní témata",        "Vigtigste temaer",  "Belangrijkste thema's",
                               "Top themes",           "Top themes",        "Thèmes principaux",
                               "Top-Themen",           "Κορυφαία θέματα",   "Temi principali",
                               "Najważniejsze tematy", "Temas principais",  "Principais temas",
                               "Главные темы",         "Temas principales", "Vanligaste teman"};
    // Names written feedback in particular, which the subtitles for problems and recognitions do
    // not. Polish expresses this with a verb, guests "write" about the details, where most other
    // locales use an adjective for "written".
    case topThemesSubtitle:
        return ZLocalizedTexts{"Opakující se podrobnosti, které hosté zmiňují v psané zpětné vazbě.",
                               "Tilbagevendende detaljer, som gæster nævner i skriftlig feedback.",
                               "Terugkerende details die gasten in geschreven feedback noemen.",
                               "Recurring details guests mention across written feedback.",
                               "Recurring details guests mention across written feedback.",
                               "Détails récurrents mentionnés par les clients dans leurs avis écrits.",
                               "Wiederkehrende Details, die Gäste in schriftlichem Feedback nennen.",
                               "Επαναλαμβανόμενες λεπτομέρειες που αναφέρουν οι πελάτες στα γραπτά σχόλια.",
                               "Dettagli ricorrenti citati dagli ospiti nei feedback scritti.",
                               "Powtarzające się szczegóły, o których goście piszą w opiniach.",
                               "Detalhes recorrentes que os clientes referem nas opiniões escritas.",
                               "Detalhes recorrentes que os clientes mencionam nas avaliações escritas.",
                               "Повторяющиеся детали, которые гости упоминают в письменных отзывах.",
                               "Detalles recurrentes que los clientes mencionan en sus opiniones escritas.",
                               "Återkommande detaljer som gäster nämner i skriftliga omdömen."};
    // {polarity} takes a lower-case phrase such as the topicPolarity texts below. With 12 and the
    // positive phrase, English gives "12 mentions · mostly positive" and German "Erwähnungen: 12 ·
    // überwiegend positiv". The number comes first only in English. The noun for mentions decides
    // the form of the adjective, so replacing it with one of another gender means revising all
    // four polarity entries. French again has a narrow no-break space before its colon.
    case topicMetaLabel:
        return ZLocalizedTexts{
            "Zmínky: {count} · {polarity}",
            "Omtaler: {count} · {polarity}",
            "Vermeldingen: {count} · {polarity}",
            "{count} mentions · {polarity}",
            "{count} mentions · {polarity}",
            "Mentions\u202f: {count} · {polarity}",
            "Erwähnungen: {count} · {polarity}",
            "Αναφορές: {count} · {polarity}",
            "Menzioni: {count} · {polarity}",
            "Wzmianki: {count} · {polarity}",
            "Menções: {count} · {polarity}",
            "Menções: {count} · {polarity}",
            "Упоминания: {count} · {polarity}",
            "Menciones: {count} · {polarity}",
            "Omnämnanden: {count} · {polarity}"};
    // The adjectives agree with the plural noun of topicMetaLabel, which is feminine in French,
    // Italian, Spanish and Portuguese: "positives", "positive", "positivas". Dutch and German
    // leave the adjective uninflected. Used to describe a masculine or singular noun, these texts
    // would be wrong in several locales.
    case topicPolarityPositive:
        return ZLocalizedTexts{
            "převážně pozitivní",      "overvejende positive", "overwegend positief",       "mostly positive",
            "mostly positive",         "plutôt positives",      "überwiegend positiv",       "κυρίως θετικές",
            "perlopiù positive",       "głównie pozytywne",   "sobretudo positivas", "principalmente positivas",
            "в основном положительные", "mayormente positivas", "mestadels positiva"};
    // Mirrors the positive entry, with the same adverb in each locale and only the adjective
    // changed. A different word for "mostly" therefore has to go into both. The rows hold three
    // texts here and four there, so the two blocks do not line up position by position.
    case topicPolarityNegative:
        return ZLocalizedTexts{"převážně negativní",      "overvejende negative",       "overwegend negatief",
                               "mostly negative",         "mostly negative",           "plutôt négatives",
                               "überwiegend negativ",     "κυρίως αρνητικές",           "perlopiù negative",
                               "głównie negatywne",       "sobretudo negativas", "principalmente negativas",
                               "в основном отрицательные", "mayormente negativas",       "mestadels negativa"};
    // Eight texts stand in the first row and seven in the second, so Italian opens the second.
    // There is no "mostly" here: the line reads "12 mentions · mixed". French "mitigées" and
    // Spanish "mixtas" keep the feminine plural.
    case topicPolarityMixed:
        return ZLocalizedTexts{"smíšené", "blandede",  "gemengd", "mixed", "mixed",    "mitigées", "gemischt", "μικτές",
                               "miste",   "mieszane", "mistas",   "mistas", "смешанные", "mixtas",  "blandade"};
    // Some of the texts look alike but differ by ending: French "neutres", Italian "neutre",
    // Spanish and Portuguese "neutras". Each follows its own language's plural, so they should not
    // be unified.
    case topicPolarityNeutral:
        return ZLocalizedTexts{"neutrální", "neutrale", "neutraal",   "neutral", "neutral",
                               "neutres",    "neutral", "ουδέτερες",   "neutre",  "neutralne",
                               "neutras",    "neutras",  "нейтральные", "neutras", "neutrala"};
    // The severity words are feminine singular where the language marks it, for example Czech
    // "Vysoká", French "Élevée" and Russian "Высокая". They suit a singular feminine noun such as
    // "severity" and would not agree with the plural word for problems.
    case severityHigh:
        return ZLocalizedTexts{"Vysoká", "Høj",    "Hoog", "High", "High",    "Élevée", "Hoch", "Υψηλή",
                               "Alta",   "Wysoka", "Alta", "Alta", "Высокая", "Alta",   "Hög"};
    // Keeps the feminine singular of the high level, as in "Střední", "Moyenne" and "Средняя".
    // Danish "Middel", German "Mittel" and Swedish "Medel" are close in spelling but belong to
    // three different places.
    case severityMedium:
        return ZLocalizedTexts{"Střední", "Middel",  "Gemiddeld", "Medium", "Medium",  "Moyenne", "Mittel", "Μέτρια",
                               "Media",   "Średnia", "Média",     "Média",  "Средняя", "Media",   "Medel"};
    // Completes the three levels in the same grammatical form, so all three can be put into the
    // same slot. Spanish "Baja" and Portuguese "Baixa" are easy to mix up, and only their position
    // tells them apart.
    case severityLow:
        return ZLocalizedTexts{"Nízká", "Lav",   "Laag",  "Low",   "Low",    "Faible", "Niedrig", "Χαμηλή",
                               "Bassa", "Niska", "Baixa", "Baixa", "Низкая", "Baja",   "Låg"};
    // The category names start with a capital in every locale, which suits a label standing alone.
    // Inside a sentence they would look wrong in most of these languages. French uses "Cuisine",
    // which covers the cooking as well as the food.
    case categoryFood:
        return ZLocalizedTexts{"Jídlo", "Mad",      "Eten",   "Food",   "Food", "Cuisine", "Essen", "Φαγητό",
                               "Cibo",  "Jedzenie", "Comida", "Comida", "Еда",  "Comida",  "Mat"};
    // Swedish uses the singular "Dryck" as a collective name, while the other locales have a
    // plural. The equal word "Bebidas" for both Portuguese variants and Spanish is correct in
    // each.
    case categoryDrinks:
        return ZLocalizedTexts{"Nápoje",   "Drikkevarer", "Dranken", "Drinks",  "Drinks",
                               "Boissons", "Getränke",    "Ποτά",     "Bevande", "Napoje",
                               "Bebidas",  "Bebidas",     "Напитки",  "Bebidas", "Dryck"};
    // "Service" is the right word in six places: Danish, both English variants, French, German and
    // Swedish. The Portuguese variants part here, "Serviço" against "Atendimento", the latter
    // meaning how customers are attended to.
    case categoryService:
        return ZLocalizedTexts{"Obsluha", "Service",     "Bediening",      "Service",  "Service",
                               "Service", "Service",     "Εξυπηρέτηση",  "Servizio", "Obsługa",
                               "Serviço", "Atendimento", "Обслуживание", "Servicio", "Service"};
    // Italian and Polish share the spelling "Atmosfera", and both Portuguese variants and Spanish
    // share "Ambiente". Such repeats are separate entries that happen to agree, so changing one
    // does not call for changing the others.
    case categoryAtmosphere:
        return ZLocalizedTexts{"Atmosféra", "Stemning",   "Sfeer",      "Atmosphere", "Atmosphere",
                               "Ambiance",  "Atmosphäre", "Ατμόσφαιρα", "Atmosfera",  "Atmosfera",
                               "Ambiente",  "Ambiente",   "Атмосфера",  "Ambiente",   "Atmosfär"};
    // "Value" here means value for money, not a number or a stored value, as German
    // "Preis-Leistung" and French "Qualité-prix" make plain. The order of the two halves follows
    // each language's habit: price first in Czech, Dutch and Russian, quality first in Polish,
    // French and Italian.
    case categoryValue:
        return ZLocalizedTexts{"Cena/výkon",
                               "Pris",
                               "Prijs-kwaliteit",
                               "Value",
                               "Value",
                               "Qualité-prix",
                               "Preis-Leistung",
                               "Τιμή",
                               "Qualità-prezzo",
                               "Jakość/cena",
                               "Qualidade-preço",
                               "Custo-benefício",
                               "Цена/качество",
                               "Calidad-precio",
                               "Prisvärdhet"};
    // This is not the tooltip with a question mark added: Polish changes "Usuń" to "Usunąć", and
    // Italian changes "Elimina" to "Eliminare" and adds an article. The Greek text ends in a
    // semicolon because that is the Greek question mark, so it must not be replaced by "?".
    // Spanish opens with "¿", and French has a narrow no-break space before its mark.
    case deleteSummaryDialogTitle:
        return ZLocalizedTexts{"Smazat shrnutí?",          "Slet opsummering?",  "Samenvatting verwijderen?",
                               "Delete summary?",          "Delete summary?",    "Supprimer le résumé\u202f?",
                               "Zusammenfassung löschen?", "Διαγραφή σύνοψης;",  "Eliminare il riepilogo?",
                               "Usunąć podsumowanie?",     "Eliminar resumo?",   "Excluir resumo?",
                               "Удалить сводку?",          "¿Eliminar resumen?", "Ta bort sammanfattningen?"};
    // Every locale promises that the deletion is permanent. If deleted summaries could ever be
    // restored, all fifteen sentences would become false, so such a change has to include this
    // entry.
    case deleteSummaryDialogMessage:
        return ZLocalizedTexts{"Toto týdenní shrnutí bude trvale smazáno.",
                               "Denne ugentlige opsummering slettes permanent.",
                               "Deze wekelijkse samenvatting wordt definitief verwijderd.",
                               "This weekly summary will be removed permanently.",
                               "This weekly summary will be removed permanently.",
                               "Ce résumé hebdomadaire sera définitivement supprimé.",
                               "Diese Wochenzusammenfassung wird dauerhaft gelöscht.",
                               "Αυτή η εβδομαδιαία σύνοψη θα διαγραφεί οριστικά.",
                               "Questo riepilogo settimanale verrà rimosso definitivamente.",
                               "To podsumowanie tygodniowe zostanie trwale usunięte.",
                               "Este resumo semanal será removido permanentemente.",
                               "Este resumo semanal será removido permanentemente.",
                               "Эта недельная сводка будет удалена безвозвратно.",
                               "Este resumen semanal se eliminará de forma permanente.",
                               "Den här veckosammanfattningen tas bort permanent."};
    // A short notice without a full stop, unlike summaryTriggerFailed, which is a full sentence.
    // It names no cause and no particular summary.
    case deleteSummaryFailed:
        return ZLocalizedTexts{"Shrnutí nelze smazat",
                               "Opsummeringen kunne ikke slettes",
                               "Samenvatting kon niet worden verwijderd",
                               "Could not delete summary",
                               "Could not delete summary",
                               "Impossible de supprimer le résumé",
                               "Zusammenfassung konnte nicht gelöscht werden",
                               "Δεν ήταν δυνατή η διαγραφή της σύνοψης",
                               "Impossibile eliminare il riepilogo",
                               "Nie udało się usunąć podsumowania",
                               "Não foi possível eliminar o resumo",
                               "Não foi possível excluir o resumo",
                               "Не удалось удалить сводку",
                               "No se ha podido eliminar el resumen",
                               "Det gick inte att ta bort sammanfattningen"};
    // Also without a full stop, to match the failure notice. Three texts stand in each row, so
    // Portuguese "eliminado" and Brazilian "excluído" are side by side in the fourth row, with the
    // same verbs as the tooltip and the dialog title.
    case deleteSummarySuccess:
        return ZLocalizedTexts{
            "Shrnutí bylo smazáno",     "Opsummeringen er slettet", "Samenvatting verwijderd",
            "Summary deleted",          "Summary deleted",          "Résumé supprimé",
            "Zusammenfassung gelöscht", "Η σύνοψη διαγράφηκε",      "Riepilogo eliminato",
            "Podsumowanie usunięte",    "Resumo eliminado",         "Resumo excluído",
            "Сводка удалена",           "Resumen eliminado",        "Sammanfattningen har tagits bort"};
    // Four texts stand in each row, with en_US opening the second. The text has no placeholder, so
    // it cannot say how many further items there are; the counts are in listShownCount.
    case showMore:
        return ZLocalizedTexts{"Zobrazit více",   "Vis mere",      "Meer tonen",    "Show more",
                               "Show more",       "Afficher plus", "Mehr anzeigen", "Εμφάνιση περισσότερων",
                               "Mostra altro",    "Pokaż więcej",  "Mostrar mais",  "Mostrar mais",
                               "Показать ещё",    "Mostrar más",   "Visa mer"};
    // {shown} comes before {total} in every locale, so with 10 and 42 English gives "Showing 10 of
    // 42" and German "Angezeigt: 10 von 42". Swapping the two values would still give a
    // well-formed but false sentence, such as "Showing 42 of 10". French again puts a narrow
    // no-break space before its colon.
    case listShownCount:
        return ZLocalizedTexts{"Zobrazeno: {shown} z {total}",
                               "Viser {shown} af {total}",
                               "Getoond: {shown} van {total}",
                               "Showing {shown} of {total}",
                               "Showing {shown} of {total}",
                               "Affichage\u202f: {shown} sur {total}",
                               "Angezeigt: {shown} von {total}",
                               "Εμφάνιση {shown} από {total}",
                               "Mostrati: {shown} di {total}",
                               "Wyświetlono {shown} z {total}",
                               "A mostrar {shown} de {total}",
                               "Mostrando {shown} de {total}",
                               "Показано: {shown} из {total}",
                               "Mostrando {shown} de {total}",
                               "Visar {shown} av {total}"};
    }
    // Reached when the key matches no case: an enumerator that has no texts above, or a number
    // cast to the enum that names no enumerator. The empty optional keeps "no such entry" apart
    // from an entry whose texts are empty, and a caller has to test for it before reading a text.
    // Without this return, control would run off the end of a function that must return a value,
    // which is undefined behaviour.
    return std::nullopt;
}
// clang-format on
