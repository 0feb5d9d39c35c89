/*
 * Supplies the translated texts for the category detail lines, looked up by key. Two of the keys
 * are frames for a whole line, and the other three are count texts that fill the frames'
 * placeholders. A line is therefore built in two steps: each count text gets its number first, and
 * the finished pieces then go into the frame. Where a count text has several plural forms, they
 * stand in one string, separated by "|".
 */
#include "features/dashboard/ui/locale/category_detail_strings.h"

// Catalogue texts stand one per line, in the order of the locales.
// clang-format off

// Texts per key in the order cs_CZ, da_DK, nl_NL, en_GB, en_US, fr_FR, de_DE, el_GR, it_IT, pl_PL, pt_PT, pt_BR,
// ru_RU, es_ES, sv_SE.
std::optional<ZLocalizedTexts> zCatalogueTexts(ZCategoryDetailStrings key)
{
    using enum ZCategoryDetailStrings;
    // Within a case only the position ties a text to its locale: two swapped lines still compile
    // and show the wrong language. Placeholder names must stay the same in all fifteen texts,
    // since they are what gets replaced.
    switch (key) {
    // The percent sign belongs to the frame, so {share} is filled with the bare number: with 3, 1
    // and 40 the English line reads "3 positive, 1 negative (40% of direct selections)". Where a
    // locale puts a space before the sign, it is a no-break one (a narrow one in French), which
    // keeps number and sign on the same line.
    case directDetail:
        return ZLocalizedTexts{
            "{positive}, {negative} ({share}\u00a0% přímých výběrů)",
            "{positive}, {negative} ({share}\u00a0% af de direkte valg)",
            "{positive}, {negative} ({share}% van de directe keuzes)",
            "{positive}, {negative} ({share}% of direct selections)",
            "{positive}, {negative} ({share}% of direct selections)",
            "{positive}, {negative} ({share}\u202f% des sélections directes)",
            "{positive}, {negative} ({share}\u00a0% der direkten Auswahl)",
            "{positive}, {negative} ({share}% των άμεσων επιλογών)",
            "{positive}, {negative} ({share}% delle selezioni dirette)",
            "{positive}, {negative} ({share}% bezpośrednich wyborów)",
            "{positive}, {negative} ({share}% das seleções diretas)",
            "{positive}, {negative} ({share}% das seleções diretas)",
            "{positive}, {negative} ({share}\u00a0% прямых выборов)",
            "{positive}, {negative} ({share}\u00a0% de las selecciones directas)",
            "{positive}, {negative} ({share}\u00a0% av de direkta valen)"};
    // The plus sign stands in the frame and not in the count text: with 3, 1 and 2 the English
    // line reads "3 positive, 1 negative and +2 extra AI signals". {ai} takes the whole filled
    // text of extraAiSignals, whereas {aiCount} inside that text takes the number.
    case expandedDetail:
        return ZLocalizedTexts{
            "{positive}, {negative} a +{ai}",
            "{positive}, {negative} og +{ai}",
            "{positive}, {negative} en +{ai}",
            "{positive}, {negative} and +{ai}",
            "{positive}, {negative} and +{ai}",
            "{positive}, {negative} et +{ai}",
            "{positive}, {negative} und +{ai}",
            "{positive}, {negative} και +{ai}",
            "{positive}, {negative} e +{ai}",
            "{positive}, {negative} i +{ai}",
            "{positive}, {negative} e +{ai}",
            "{positive}, {negative} e +{ai}",
            "{positive}, {negative} и +{ai}",
            "{positive}, {negative} y +{ai}",
            "{positive}, {negative} och +{ai}"};
    // Czech, Polish and Russian carry three forms, for one, for a few and for many: in Polish 1 is
    // "pozytywna", 3 "pozytywne" and 5 "pozytywnych". The other languages carry two, except
    // English, whose adjective does not change with the count.
    case positiveSignals:
        return ZLocalizedTexts{
            "{positiveCount} pozitivní|{positiveCount} pozitivní|{positiveCount} pozitivních",
            "{positiveCount} positiv|{positiveCount} positive",
            "{positiveCount} positief|{positiveCount} positief",
            "{positiveCount} positive",
            "{positiveCount} positive",
            "{positiveCount} positif|{positiveCount} positifs",
            "{positiveCount} positiv|{positiveCount} positiv",
            "{positiveCount} θετική|{positiveCount} θετικές",
            "{positiveCount} positivo|{positiveCount} positivi",
            "{positiveCount} pozytywna|{positiveCount} pozytywne|{positiveCount} pozytywnych",
            "{positiveCount} positiva|{positiveCount} positivas",
            "{positiveCount} positiva|{positiveCount} positivas",
            "{positiveCount} положительный|{positiveCount} положительных|{positiveCount} положительных",
            "{positiveCount} positiva|{positiveCount} positivas",
            "{positiveCount} positiv|{positiveCount} positiva"};
    // Built like positiveSignals, with its own placeholder because the two counts differ and each
    // picks its own form. Forms that read the same, such as the first two in Czech or both in
    // German, are still written out, so that each form keeps its place in the string.
    case negativeSignals:
        return ZLocalizedTexts{
            "{negativeCount} negativní|{negativeCount} negativní|{negativeCount} negativních",
            "{negativeCount} negativ|{negativeCount} negative",
            "{negativeCount} negatief|{negativeCount} negatief",
            "{negativeCount} negative",
            "{negativeCount} negative",
            "{negativeCount} négatif|{negativeCount} négatifs",
            "{negativeCount} negativ|{negativeCount} negativ",
            "{negativeCount} αρνητική|{negativeCount} αρνητικές",
            "{negativeCount} negativo|{negativeCount} negativi",
            "{negativeCount} negatywna|{negativeCount} negatywne|{negativeCount} negatywnych",
            "{negativeCount} negativa|{negativeCount} negativas",
            "{negativeCount} negativa|{negativeCount} negativas",
            "{negativeCount} отрицательный|{negativeCount} отрицательных|{negativeCount} отрицательных",
            "{negativeCount} negativa|{negativeCount} negativas",
            "{negativeCount} negativ|{negativeCount} negativa"};
    // Here the noun is part of the text and changes along with the adjective, so each form repeats
    // the whole phrase: in Czech 1 is "další AI signál", 3 "další AI signály" and 5 "dalších AI
    // signálů".
    case extraAiSignals:
        return ZLocalizedTexts{
            "{aiCount} další AI signál|{aiCount} další AI signály|{aiCount} dalších AI signálů",
            "{aiCount} ekstra AI-signal|{aiCount} ekstra AI-signaler",
            "{aiCount} extra AI-signaal|{aiCount} extra AI-signalen",
            "{aiCount} extra AI signals",
            "{aiCount} extra AI signals",
            "{aiCount} signal IA supplémentaire|{aiCount} signaux IA supplémentaires",
            "{aiCount} zusätzliches KI-Signal|{aiCount} zusätzliche KI-Signale",
            "{aiCount} επιπλέον σήμα AI|{aiCount} επιπλέον σήματα AI",
            "{aiCount} segnale IA aggiuntivo|{aiCount} segnali IA aggiuntivi",
            "{aiCount} dodatkowy sygnał AI|{aiCount} dodatkowe sygnały AI|{aiCount} dodatkowych sygnałów AI",
            "{aiCount} sinal de IA adicional|{aiCount} sinais de IA adicionais",
            "{aiCount} sinal de IA adicional|{aiCount} sinais de IA adicionais",
            "{aiCount} дополнительный сигнал ИИ|{aiCount} дополнительных сигнала ИИ|{aiCount} дополнительных сигналов ИИ",
            "{aiCount} señal de IA adicional|{aiCount} señales de IA adicionales",
            "{aiCount} extra AI-signal|{aiCount} extra AI-signaler"};
    }
    // Reached only by a key without a case above. As the switch has no default, a compiler that
    // checks enum switches can point out an enumerator that was added without its texts.
    return std::nullopt;
}
