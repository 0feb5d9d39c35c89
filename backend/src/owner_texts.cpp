/*
 * Turns figures, category names and quotes into sentences an owner can read in one of thirteen
 * languages. A language tag, given directly or looked up through a restaurant's owner, becomes an
 * OwnerLanguage, whose numeric value picks a row in one constant table. A pattern from that row is
 * completed by filledText with parts prepared by the helpers for names, nouns, decimals and lists.
 * Nothing changes the table once it is built, so the order of calls does not matter. What is not
 * recognised falls back: a tag to English, a category to the last one.
 */
#include "owner_texts.h"

#include "feedback_rules.h"
#include "text_util.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>

namespace backend {

namespace {

// Builds the table on the first call, once even when threads race for it, and hands out the same
// object afterwards. Pointers and references into it stay valid until the program ends.
const std::array<OwnerTexts, kOwnerLanguageCount> &allTexts()
{
    // Rows must stand in the order of OwnerLanguage, since ownerTexts uses the enum value as the
    // index. Inside a row the values meet the fields of OwnerTexts by position alone, and two
    // neighbouring patterns exchanged would still compile. Placeholders may come in any order: the
    // English headline starts with {n}, the German one with {Cat}.
    static const std::array<OwnerTexts, kOwnerLanguageCount> texts = {{
        // English
        {"en",
         ": ",
         " and ",
         "“",
         "”",
         '.',
         true,
         {"Food", "Drinks", "Service", "Atmosphere", "Value"},
         "{n} guests raised {cat} issues",
         "Mentioned in {m} of {n} complaints (average rating {avg}). For example: {quote}",
         "No common theme yet among {n} complaints (average rating {avg}). For example: {quote}",
         "{n} {guests} left feedback in this period, with an average rating of {avg}.",
         "Most discussed: {list}.",
         "Most frequent complaint: {cat}{theme}.",
         "{Cat}: {theme} ({n} {complaints})",
         "{Cat}: {n} {complaints}, for example {quote}",
         "{Cat}: a strength guests praise; make more of it.",
         {"guest", "guests", "guests"},
         {"complaint", "complaints", "complaints"}},
        // German
        {"de",
         ": ",
         " und ",
         "„",
         "“",
         ',',
         false,
         {"Essen", "Getränke", "Service", "Atmosphäre", "Preis-Leistung"},
         "{Cat}: Beschwerden von {n} Gästen",
         "In {m} von {n} Beschwerden genannt (Durchschnittsbewertung {avg}). Zum Beispiel: {quote}",
         "Noch kein gemeinsames Thema in {n} Beschwerden (Durchschnittsbewertung {avg}). Zum Beispiel: {quote}",
         "Feedback in diesem Zeitraum: {n} {guests}, Durchschnittsbewertung {avg}.",
         "Am meisten besprochen: {list}.",
         "Häufigste Beschwerde: {cat}{theme}.",
         "{Cat}: {theme} ({n} {complaints})",
         "{Cat}: {n} {complaints}, zum Beispiel {quote}",
         "{Cat}: eine Stärke, die Gäste loben – heben Sie sie hervor.",
         {"Gast", "Gäste", "Gäste"},
         {"Beschwerde", "Beschwerden", "Beschwerden"}},
        // French
        {"fr",
         " : ",
         " et ",
         "« ",
         " »",
         ',',
         true,
         {"Cuisine", "Boissons", "Service", "Ambiance", "Qualité-prix"},
         "{Cat} : {n} clients se sont plaints",
         "Cité dans {m} plaintes sur {n} (note moyenne {avg}). Par exemple : {quote}",
         "Pas encore de thème commun parmi {n} plaintes (note moyenne {avg}). Par exemple : {quote}",
         "Avis sur cette période : {n} {guests}, note moyenne {avg}.",
         "Sujets les plus abordés : {list}.",
         "Plainte la plus fréquente : {cat}{theme}.",
         "{Cat} : {theme} ({n} {complaints})",
         "{Cat} : {n} {complaints}, par exemple {quote}",
         "{Cat} : un point fort selon les clients, à mettre en avant.",
         {"client", "clients", "clients"},
         {"plainte", "plaintes", "plaintes"}},
        // Spanish
        {"es",
         ": ",
         " y ",
         "«",
         "»",
         ',',
         true,
         {"Comida", "Bebidas", "Servicio", "Ambiente", "Calidad-precio"},
         "{Cat}: {n} clientes se quejaron",
         "Mencionado en {m} de {n} quejas (valoración media {avg}). Por ejemplo: {quote}",
         "Aún no hay un tema común entre {n} quejas (valoración media {avg}). Por ejemplo: {quote}",
         "Opiniones en este periodo: {n} {guests}, valoración media {avg}.",
         "Lo más comentado: {list}.",
         "Queja más frecuente: {cat}{theme}.",
         "{Cat}: {theme} ({n} {complaints})",
         "{Cat}: {n} {complaints}, por ejemplo {quote}",
         "{Cat}: un punto fuerte según los clientes; destáquelo.",
         {"cliente", "clientes", "clientes"},
         {"queja", "quejas", "quejas"}},
        // Italian
        {"it",
         ": ",
         " e ",
         "«",
         "»",
         ',',
         true,
         {"Cibo", "Bevande", "Servizio", "Atmosfera", "Qualità-prezzo"},
         "{Cat}: {n} clienti si sono lamentati",
         "Citato in {m} lamentele su {n} (valutazione media {avg}). Per esempio: {quote}",
         "Ancora nessun tema comune tra {n} lamentele (valutazione media {avg}). Per esempio: {quote}",
         "Feedback in questo periodo: {n} {guests}, valutazione media {avg}.",
         "Più discussi: {list}.",
         "Lamentela più frequente: {cat}{theme}.",
         "{Cat}: {theme} ({n} {complaints})",
         "{Cat}: {n} {complaints}, per esempio {quote}",
         "{Cat}: un punto di forza secondo i clienti; valorizzatelo.",
         {"cliente", "clienti", "clienti"},
         {"lamentela", "lamentele", "lamentele"}},
        // Dutch
        {"nl",
         ": ",
         " en ",
         "‘",
         "’",
         ',',
         true,
         {"Eten", "Dranken", "Bediening", "Sfeer", "Prijs-kwaliteit"},
         "{Cat}: {n} gasten klaagden",
         "Genoemd in {m} van {n} klachten (gemiddelde beoordeling {avg}). Bijvoorbeeld: {quote}",
         "Nog geen gemeenschappelijk thema in {n} klachten (gemiddelde beoordeling {avg}). Bijvoorbeeld: {quote}",
         "Feedback in deze periode: {n} {guests}, gemiddelde beoordeling {avg}.",
         "Meest besproken: {list}.",
         "Meest voorkomende klacht: {cat}{theme}.",
         "{Cat}: {theme} ({n} {complaints})",
         "{Cat}: {n} {complaints}, bijvoorbeeld {quote}",
         "{Cat}: een sterk punt volgens gasten; zet het in de kijker.",
         {"gast", "gasten", "gasten"},
         {"klacht", "klachten", "klachten"}},
        // Portuguese
        {"pt",
         ": ",
         " e ",
         "“",
         "”",
         ',',
         true,
         {"Comida", "Bebidas", "Serviço", "Ambiente", "Qualidade-preço"},
         "{Cat}: {n} clientes reclamaram",
         "Mencionado em {m} de {n} queixas (classificação média {avg}). Por exemplo: {quote}",
         "Ainda sem tema comum entre {n} queixas (classificação média {avg}). Por exemplo: {quote}",
         "Avaliações neste período: {n} {guests}, classificação média {avg}.",
         "Mais comentados: {list}.",
         "Queixa mais frequente: {cat}{theme}.",
         "{Cat}: {theme} ({n} {complaints})",
         "{Cat}: {n} {complaints}, por exemplo {quote}",
         "{Cat}: um ponto forte segundo os clientes; destaque-o.",
         {"cliente", "clientes", "clientes"},
         {"queixa", "queixas", "queixas"}},
        // Swedish
        {"sv",
         ": ",
         " och ",
         "”",
         "”",
         ',',
         true,
         {"Mat", "Dryck", "Service", "Atmosfär", "Pris"},
         "{Cat}: {n} gäster klagade",
         "Nämns i {m} av {n} klagomål (snittbetyg {avg}). Till exempel: {quote}",
         "Inget gemensamt tema ännu bland {n} klagomål (snittbetyg {avg}). Till exempel: {quote}",
         "Omdömen under perioden: {n} {guests}, snittbetyg {avg}.",
         "Mest omtalat: {list}.",
         "Vanligaste klagomålet: {cat}{theme}.",
         "{Cat}: {theme} ({n} {complaints})",
         "{Cat}: {n} {complaints}, till exempel {quote}",
         "{Cat}: en styrka enligt gästerna – lyft fram den.",
         {"gäst", "gäster", "gäster"},
         {"klagomål", "klagomål", "klagomål"}},
        // Danish
        {"da",
         ": ",
         " og ",
         "»",
         "«",
         ',',
         true,
         {"Mad", "Drikkevarer", "Service", "Stemning", "Pris"},
         "{Cat}: {n} gæster klagede",
         "Nævnt i {m} af {n} klager (gennemsnitlig bedømmelse {avg}). For eksempel: {quote}",
         "Endnu intet fælles tema blandt {n} klager (gennemsnitlig bedømmelse {avg}). For eksempel: {quote}",
         "Feedback i perioden: {n} {guests}, gennemsnitlig bedømmelse {avg}.",
         "Mest omtalt: {list}.",
         "Hyppigste klage: {cat}{theme}.",
         "{Cat}: {theme} ({n} {complaints})",
         "{Cat}: {n} {complaints}, for eksempel {quote}",
         "{Cat}: en styrke ifølge gæsterne – fremhæv den.",
         {"gæst", "gæster", "gæster"},
         {"klage", "klager", "klager"}},
        // Czech
        {"cs",
         ": ",
         " a ",
         "„",
         "“",
         ',',
         true,
         {"Jídlo", "Nápoje", "Obsluha", "Atmosféra", "Cena/výkon"},
         "{Cat}: stížnosti od {n} hostů",
         "Zmíněno v {m} z {n} stížností (průměrné hodnocení {avg}). Například: {quote}",
         "Zatím žádné společné téma mezi {n} stížnostmi (průměrné hodnocení {avg}). Například: {quote}",
         "Zpětná vazba za období: {n} {guests}, průměrné hodnocení {avg}.",
         "Nejčastější témata: {list}.",
         "Nejčastější stížnost: {cat}{theme}.",
         "{Cat}: {theme} ({n} {complaints})",
         "{Cat}: {n} {complaints}, například {quote}",
         "{Cat}: silná stránka podle hostů – zdůrazněte ji.",
         {"host", "hosté", "hostů"},
         {"stížnost", "stížnosti", "stížností"}},
        // Polish
        {"pl",
         ": ",
         " i ",
         "„",
         "”",
         ',',
         true,
         {"Jedzenie", "Napoje", "Obsługa", "Atmosfera", "Cena"},
         "{Cat}: skargi od {n} gości",
         "Wspomniane w {m} z {n} skarg (średnia ocena {avg}). Na przykład: {quote}",
         "Brak jeszcze wspólnego tematu wśród {n} skarg (średnia ocena {avg}). Na przykład: {quote}",
         "Opinie w tym okresie: {n} {guests}, średnia ocena {avg}.",
         "Najczęstsze tematy: {list}.",
         "Najczęstsza skarga: {cat}{theme}.",
         "{Cat}: {theme} ({n} {complaints})",
         "{Cat}: {n} {complaints}, na przykład {quote}",
         "{Cat}: mocna strona według gości – warto ją podkreślać.",
         {"gość", "goście", "gości"},
         {"skarga", "skargi", "skarg"}},
        // Russian
        {"ru",
         ": ",
         " и ",
         "«",
         "»",
         ',',
         true,
         {"Еда", "Напитки", "Обслуживание", "Атмосфера", "Цена"},
         "{Cat}: жалобы от {n} гостей",
         "Упоминается в {m} из {n} жалоб (средняя оценка {avg}). Например: {quote}",
         "Пока нет общей темы среди {n} жалоб (средняя оценка {avg}). Например: {quote}",
         "Отзывы за период: {n} {guests}, средняя оценка {avg}.",
         "Чаще всего обсуждали: {list}.",
         "Самая частая жалоба: {cat}{theme}.",
         "{Cat}: {theme} ({n} {complaints})",
         "{Cat}: {n} {complaints}, например {quote}",
         "{Cat}: сильная сторона по мнению гостей – подчеркните её.",
         {"гость", "гостя", "гостей"},
         {"жалоба", "жалобы", "жалоб"}},
        // Greek
        {"el",
         ": ",
         " και ",
         "«",
         "»",
         ',',
         true,
         {"Φαγητό", "Ποτά", "Εξυπηρέτηση", "Ατμόσφαιρα", "Τιμή"},
         "{Cat}: παράπονα από {n} πελάτες",
         "Αναφέρεται σε {m} από {n} παράπονα (μέση βαθμολογία {avg}). Για παράδειγμα: {quote}",
         "Κανένα κοινό θέμα ακόμη σε {n} παράπονα (μέση βαθμολογία {avg}). Για παράδειγμα: {quote}",
         "Σχόλια αυτής της περιόδου: {n} {guests}, μέση βαθμολογία {avg}.",
         "Συχνότερα θέματα: {list}.",
         "Συχνότερο παράπονο: {cat}{theme}.",
         "{Cat}: {theme} ({n} {complaints})",
         "{Cat}: {n} {complaints}, για παράδειγμα {quote}",
         "{Cat}: δυνατό σημείο για τους πελάτες – αναδείξτε το.",
         {"πελάτης", "πελάτες", "πελάτες"},
         {"παράπονο", "παράπονα", "παράπονα"}},
    }};
    return texts;
}

std::size_t categoryIndex(const std::string &category)
{
    for (std::size_t i = 0; i < kCategories.size(); ++i) {
        if (category == kCategories[i]) {
            return i;
        }
    }
    // An unknown category borrows the last one's position, so there is a name to show and no
    // error. With five categories that is index 4, "Value" in English.
    return kCategories.size() - 1;
}

} // namespace

// Reads only the language part of a tag, after trimming and lower-casing it, so " PT_br " and "pt"
// both give pt.
OwnerLanguage ownerLanguageFromTag(const std::string &tag)
{
    // The order has to follow OwnerLanguage, because the index found below is cast straight to the
    // enum: "fr" is at index 2, the value of OwnerLanguage::fr.
    static constexpr std::array<const char *, kOwnerLanguageCount> kCodes = {"en", "de", "fr", "es", "it", "nl", "pt",
                                                                             "sv", "da", "cs", "pl", "ru", "el"};
    // "de", "de-DE", "de_DE"
    const std::string text = lowerText(trimmedText(tag));
    // A longer code must not be cut to its first two letters: "est", Estonian, would become "es"
    // and give Spanish. Testing the size first keeps text[2] within the string. An empty or
    // one-letter tag ends here too.
    if (text.size() < 2 || (text.size() > 2 && text[2] != '-' && text[2] != '_')) {
        return OwnerLanguage::en;
    }
    const std::string code = text.substr(0, 2);
    for (std::size_t i = 0; i < kCodes.size(); ++i) {
        if (code == kCodes[i]) {
            return static_cast<OwnerLanguage>(i);
        }
    }
    return OwnerLanguage::en;
}

// Goes from the restaurant to its owner and on to the owner's settings in one query. An unknown
// restaurant makes the subquery NULL, a comparison with NULL matches no row, and the result is
// English just as for an owner without settings.
OwnerLanguage restaurantOwnerLanguage(Database &db, const std::string &restaurantId)
{
    const auto rows = db.query("SELECT language FROM user_settings WHERE user_id = (SELECT owner_id FROM restaurants "
                               "WHERE id = ?)",
                               {restaurantId});
    if (rows.empty()) {
        return OwnerLanguage::en;
    }
    // A NULL language arrives as another alternative of the variant, for which get_if gives a null
    // pointer where std::get would throw.
    const auto *tag = std::get_if<std::string>(&rows[0][0]);
    return tag ? ownerLanguageFromTag(*tag) : OwnerLanguage::en;
}

const OwnerTexts &ownerTexts(OwnerLanguage language) { return allTexts().at(static_cast<std::size_t>(language)); }

std::string categoryName(OwnerLanguage language, const std::string &category)
{
    return ownerTexts(language).categories.at(categoryIndex(category));
}

// Lowers the first letter alone and leaves the rest as the table has it. German nouns keep their
// capital inside a sentence, so "Getränke" stays, while French "Boissons" becomes "boissons".
std::string categoryNameInText(OwnerLanguage language, const std::string &category)
{
    const std::string name = categoryName(language, category);
    if (!ownerTexts(language).lowerCaseCategories) {
        return name;
    }
    // Names are UTF-8, where the first letter can take several bytes, as in Russian "Еда". ICU
    // works on characters, so none is split.
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(name);
    icu::UnicodeString first(text, 0, text.moveIndex32(0, 1));
    // The root locale keeps the result independent of the machine's settings; under a Turkish
    // locale "I" would turn into a dotless i.
    first.toLower(icu::Locale::getRoot());
    std::string out;
    // The length passed is longer than what remains after the first letter; ICU cuts it at the end
    // of the text.
    first.append(text, text.moveIndex32(0, 1), text.length()).toUTF8String(out);
    return out;
}

// Picks the noun form that goes with a number; the number itself is not part of the result.
const char *countedNoun(OwnerLanguage language, const CountedNoun &noun, std::int64_t count)
{
    const std::int64_t last = count % 10;
    const std::int64_t lastTwo = count % 100;
    switch (language) {
    case OwnerLanguage::cs:
        // Czech looks at the whole number: 3 gives "stížnosti", but 23 gives "stížností", the same
        // as 5 or 0.
        return count == 1 ? noun.one : (count >= 2 && count <= 4 ? noun.few : noun.many);
    case OwnerLanguage::pl:
        // In Polish only 1 itself is singular, so 21 gives "skarg". An ending of 2 to 4 takes the
        // few form except in the teens: 22 gives "skargi", while 12 and 112 give "skarg".
        return count == 1 ? noun.one
                          : (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14) ? noun.few : noun.many);
    case OwnerLanguage::ru:
        // Russian repeats the singular at 21, 31 or 101, giving "21 жалоба". 11 and 111 end in 1
        // too but go on to the many form.
        if (last == 1 && lastTwo != 11) {
            return noun.one;
        }
        // 24 gives "жалобы"; 14 has the same last digit but falls in the range 12 to 14 and gives
        // "жалоб".
        return last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14) ? noun.few : noun.many;
    default:
        // Zero takes the plural: "0 guests". The few form is not read here, though each row fills
        // it to keep the fields in place.
        return count == 1 ? noun.one : noun.many;
    }
}

// Rounded as the console writes figures: a value halfway between two results takes the higher one, also when its
// binary form lies a hair below the half (3.65 is stored as 3.6499999...).
std::string decimalText(OwnerLanguage language, double value)
{
    // NaN and the infinities are shown as zero, because converting them to an integer below would
    // be undefined behaviour.
    if (!std::isfinite(value)) {
        value = 0.0;
    }
    const double scaled = value * 10.0;
    // Adding a half and rounding down sends halves upward: 3.65 scales to about 36.5, the sum is
    // about 37, and the result is 37 tenths. The small allowance lifts a sum that lands just under
    // the whole number, and it grows with the value because the rounding error of a double does
    // too.
    const double tenths = std::floor(scaled + 0.5 + 1e-9 * std::max(1.0, std::abs(scaled)));
    const auto whole = static_cast<long long>(tenths);
    // The sign is taken off before splitting into digits: for -0.4 the whole part is 0 and would
    // lose the minus, and the remainder would be -4.
    const long long magnitude = whole < 0 ? -whole : whole;
    // 37 becomes "3.7" in English and "3,7" in German. A value that rounds to zero, such as -0.04,
    // has no minus left.
    return std::string(whole < 0 ? "-" : "") + std::to_string(magnitude / 10) + ownerTexts(language).decimalMark
           + std::to_string(magnitude % 10);
}

std::string joinedList(OwnerLanguage language, const std::vector<std::string> &items)
{
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            // The word for "and" stands before the last item in place of the comma. It brings its
            // own spaces from the table, so none is added here.
            out += i + 1 == items.size() ? ownerTexts(language).andWord : ", ";
        }
        out += items[i];
    }
    return out;
}

// Walks through the pattern once. A value put in is not searched again, so a guest's quote that
// happens to contain "{n}" appears as written. With Cat = "Eten" and n = "4", "{Cat}: {n} gasten
// klaagden" becomes "Eten: 4 gasten klaagden".
std::string filledText(std::string pattern, const std::vector<std::pair<std::string, std::string>> &values)
{
    std::string out;
    std::size_t at = 0;
    while (at < pattern.size()) {
        const std::size_t open = pattern.find('{', at);
        const std::size_t close = open == std::string::npos ? std::string::npos : pattern.find('}', open);
        // No further brace, or one that is never closed: the rest is copied as it stands.
        if (close == std::string::npos) {
            out += pattern.substr(at);
            break;
        }
        out += pattern.substr(at, open - at);
        const std::string name = pattern.substr(open + 1, close - open - 1);
        const auto value = std::find_if(values.begin(), values.end(), [&](const auto &v) { return v.first == name; });
        // Names are compared exactly, so {cat} and {Cat} need separate entries. A placeholder
        // without a value keeps its braces in the output.
        out += value != values.end() ? value->second : pattern.substr(open, close - open + 1);
        at = close + 1;
    }
    return out;
}

// Lowers the whole text, unlike categoryNameInText, and handles letters beyond ASCII: "ÖL" becomes
// "öl".
std::string lowerCaseText(const std::string &text)
{
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    unicode.toLower(icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

} // namespace backend
