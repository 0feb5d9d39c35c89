/*
 * Turns the guest quotes of one complaint category into a shared topic, worded in the owner's
 * language. add() splits a quote into words, matches them against the multilingual trigger lexicon
 * and raises counts per theme and per remaining word; the outcome for a quote is kept so that
 * identical text skips the analysis. The reading methods go through _shared(), which picks the
 * leading themes, or a single word when no theme reaches two complaints. Headline, description and
 * example therefore agree on what is shared, as long as no quote is added between the calls.
 */
#include "complaint_themes.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <set>
#include <vector>

namespace backend {

namespace {

// A theme guests name in their complaints about one category. A trigger matches at the start of a word ("slow"
// matches "slowly"); one that ends in a space matches the whole word only, one with a space inside a run of words.
struct Theme {
    // Compared with the category given to ComplaintThemes by exact spelling. The same word can
    // thus mean different things: "cold" leads to cold dishes under "food" and to cold draughts
    // under "atmosphere".
    const char *category;
    // Triggers are compared byte by byte with lower-case NFC text, so they must be written in
    // lower case and composed form themselves. Accents are not stripped, which is why "tiède" and
    // "tiede" both appear. Punctuation in a quote becomes a word break, so "courant d" finds
    // "courant d'air", which is searched as "courant d air".
    std::vector<const char *> triggers;
    // Read by position, using the numeric value of OwnerLanguage. Two labels swapped here would
    // show an owner text in another language.
    OwnerText label; // in the order of OwnerLanguage
};

// A theme is known elsewhere by its position in this vector: add() stores the position and
// _shared() uses it to fetch the label. The order also settles ties, since of two themes with
// equal counts the one listed earlier comes first.
const std::vector<Theme> &lexicon()
{
    // Built on the first call and shared by all ComplaintThemes objects. It is const, so the
    // positions stored in their counts stay valid while the program runs.
    static const std::vector<Theme> themes = {
        {"food",
         {"cold", "lukewarm", "tepid",  "kalt", "lauwarm", "froid", "tiède", "tiede",  "frío", "frio",   "fría",
          "fria", "fredd",    "tiepid", "koud", "lauw",    "kall ", "kold ", "studen", "zimn", "холодн", "κρύ"},
         {"cold dishes", "kalte Speisen", "plats froids", "platos fríos", "piatti freddi", "koude gerechten",
          "pratos frios", "kall mat", "kold mad", "studená jídla", "zimne dania", "холодные блюда", "κρύα πιάτα"}},
        {"food",
         {"salty",     "oversalted",  "too much salt", "versalzen", "salzig",       "salé",
          "sale ",     "salado",      "salato",        "zout",      "salgad",       "bland",
          "tasteless", "flavourless", "no flavour",    "no taste",  "geschmacklos", "fade ",
          "fad ",      "sans goût",   "sans gout",     "insípid",   "insipid",      "soso",
          "sin sabor", "sciap",       "flauw",         "smaklös",   "smagløs",      "přesolen",
          "mdl",       "przesolon",   "пересол",       "пресн",     "άνοστ",        "αλμυρ"},
         {"poor seasoning", "schlechte Würzung", "assaisonnement raté", "platos mal sazonados", "piatti mal conditi",
          "slechte kruiding", "tempero errado", "dålig kryddning", "dårlig krydring", "špatné dochucení",
          "złe przyprawienie", "неудачные приправы", "κακό καρύκευμα"}},
        {"food",
         {"overcooked", "burnt",      "burned",    "dry ",      "dried out", "zerkocht",    "verkocht", "verbrannt",
          "angebrannt", "trocken",    "trop cuit", "brûlé",     "brule",     "sec ",        "sèche",    "seche",
          "pasad",      "recocid",    "quemad",    "seco ",     "seca ",     "troppo cott", "scott",    "bruciat",
          "secc",       "aangebrand", "droog",     "överkokt",  "torr ",     "overkogt",    "převařen", "spálen",
          "rozgotowan", "przypalon",  "пережар",   "переварен", "сух",       "καμέν",       "παραψημέν"},
         {"overcooked, dry dishes", "zerkochte, trockene Gerichte", "plats trop cuits, secs", "platos pasados, secos",
          "piatti troppo cotti, secchi", "te gare, droge gerechten", "pratos passados, secos",
          "överkokta, torra rätter", "overkogte, tørre retter", "převařená, suchá jídla", "rozgotowane, suche dania",
          "переваренные, сухие блюда", "παραψημένα, στεγνά πιάτα"}},
        {"food",
         {"stale",      "not fresh", "rancid",      "altbacken", "nicht frisch", "nicht mehr frisch",
          "rassis",     "pas frais", "pas fraîche", "duro ",     "dura ",        "rancio",
          "poco fresc", "raffermo",  "stantio",     "oudbakken", "niet vers",    "inte färsk",
          "ikke frisk", "nečerstv",  "nieświeży",   "несвеж",    "μπαγιάτ"},
         {"ingredients not fresh", "nicht frische Zutaten", "produits pas frais", "ingredientes poco frescos",
          "ingredienti poco freschi", "niet verse ingrediënten", "ingredientes pouco frescos",
          "råvaror som inte var färska", "råvarer der ikke var friske", "nečerstvé suroviny", "nieświeże składniki",
          "несвежие продукты", "μη φρέσκα υλικά"}},
        {"drinks",
         {"wait ",    "waits",    "waited",    "waiting",   "slow",    "late ",   "ages ",  "minut",
          "gewartet", "warten",   "wartezeit", "erst nach", "spät",    "langsam", "ewig",   "attendu",
          "attente",  "lent",     "tard",      "esper",     "tard",    "aspett",  "attesa", "ritard",
          "wacht",    "langzaam", "demor",     "vänta",     "vente",   "čekal",   "čekání", "czekal",
          "czekani",  "ждал",     "ожидан",    "περιμέν",   "καθυστέρ"},
         {"long waits", "lange Wartezeiten", "longues attentes", "largas esperas", "lunghe attese", "lange wachttijden",
          "longas esperas", "långa väntetider", "lange ventetider", "dlouhé čekání", "długie oczekiwanie",
          "долгое ожидание", "μεγάλες αναμονές"}},
        {"drinks",
         {"flat",      "warm",   "not cold", "schal",     "abgestanden", "nicht kalt", "éventé",
          "evente",    "tiède",  "tiede",    "pas frais", "chaud",       "sin gas",    "caliente",
          "calient",   "sgasat", "calda",    "caldo",     "verschaald",  "lauw",       "choca",
          "quente",    "avslag", "ljum",     "doven",     "lunken",      "vyčpěl",     "teplé",
          "zwietrzał", "ciepł",  "выдохш",   "тёпл",      "тепл",        "ξεθυμασμέν", "ζεστ"},
         {"warm, flat drinks", "warme, schale Getränke", "boissons tièdes, éventées", "bebidas calientes, sin gas",
          "bevande calde, sgasate", "warme, verschaalde drankjes", "bebidas quentes, sem gás",
          "varma, avslagna drycker", "varme, flade drikkevarer", "teplé, vyčpělé nápoje", "ciepłe, zwietrzałe napoje",
          "тёплые, выдохшиеся напитки", "ζεστά, ξεθυμασμένα ποτά"}},
        {"drinks",
         {"wine", "corked", "wein", "korkt", "korken", "vin ", "vins ", "bouchonn", "vino", "tapp", "corcho", "wijn",
          "vinho", "vinet", "vinen", "víno", "wino", "вино", "κρασ"},
         {"the wine", "der Wein", "le vin", "el vino", "il vino", "de wijn", "o vinho", "vinet", "vinen", "víno",
          "wino", "вино", "το κρασί"}},
        {"service",
         {"wait ",     "waits",   "waited", "waiting", "slow",     "ages ",   "forever", "minut",  "gewartet", "warten",
          "wartezeit", "langsam", "ewig",   "dauerte", "attendu",  "attente", "lent",    "esper",  "tard",     "demor",
          "aspett",    "attesa",  "ritard", "wacht",   "langzaam", "vänta",   "långsam", "vente",  "langsom",  "čekal",
          "čekání",    "pomal",   "czekal", "czekani", "powoln",   "ждал",    "ожидан",  "медлен", "περιμέν",  "αργ"},
         {"long waits", "lange Wartezeiten", "longues attentes", "largas esperas", "lunghe attese", "lange wachttijden",
          "longas esperas", "långa väntetider", "lange ventetider", "dlouhé čekání", "długie oczekiwanie",
          "долгое ожидание", "μεγάλες αναμονές"}},
        {"service",
         {"bill",  "check ", "pay ",   "paying",   "rechnung", "zahlen", "bezahlen", "addition",  "payer",   "cuenta",
          "pagar", "conto",  "pagare", "rekening", "betalen",  "conta",  "notan",    "betala",    "regning", "betale",
          "účet",  "zaplat", "rachun", "zapłac",   "счёт",     "счет",   "оплат",    "λογαριασμ", "πληρω"},
         {"the bill", "die Rechnung", "l’addition", "la cuenta", "il conto", "de rekening", "a conta", "notan",
          "regningen", "placení", "rachunek", "счёт", "ο λογαριασμός"}},
        {"service",
         {"unfriendly", "rude",        "impolite",    "unfreundlich", "unhöflich",     "patzig",
          "impoli",     "désagréable", "desagreable", "antipátic",    "antipatic",     "maleducad",
          "grosero",    "scortes",     "sgarbat",     "maleducat",    "onvriendelijk", "onbeleefd",
          "mal-educad", "ovänlig",     "otrevlig",    "uvenlig",      "uhøflig",       "nepříjem",
          "neochotn",   "nieuprzejm",  "niemił",      "груб",         "неприветлив",   "αγεν"},
         {"unfriendly staff", "unfreundliches Personal", "personnel désagréable", "personal antipático",
          "personale scortese", "onvriendelijk personeel", "funcionários antipáticos", "ovänlig personal",
          "uvenligt personale", "nepříjemný personál", "nieuprzejma obsługa", "неприветливый персонал",
          "αγενές προσωπικό"}},
        {"service",
         {"forgot", "wrong order", "wrong dish", "mixed up", "vergessen", "falsch",   "oubli",    "erreur",
          "tromp",  "olvid",       "equivoc",    "dimentic", "sbagliat",  "vergeten", "verkeerd", "esquec",
          "errad",  "glömd",       "fel ",       "glemt",    "forkert",   "zapomněl", "špatn",    "zapomni",
          "pomyl",  "забыл",       "перепута",   "ξέχασ",    "λάθος"},
         {"forgotten orders", "vergessene Bestellungen", "commandes oubliées", "pedidos olvidados",
          "ordini dimenticati", "vergeten bestellingen", "pedidos esquecidos", "glömda beställningar",
          "glemte bestillinger", "zapomenuté objednávky", "zapomniane zamówienia", "забытые заказы",
          "ξεχασμένες παραγγελίες"}},
        {"atmosphere",
         {"loud",   "noisy", "noise",  "laut ",   "lauter", "lärm",   "krach",  "bruyant",  "bruit",  "ruido",
          "ruidos", "rumor", "chiass", "rumoros", "luid",   "lawaai", "barulh", "högljudd", "oväsen", "støj",
          "larm",   "hluk",  "hlučn",  "hałas",   "głośn",  "шум",    "громк",  "θόρυβ",    "φασαρ"},
         {"noise", "Lärm", "le bruit", "el ruido", "il rumore", "lawaai", "o barulho", "oväsen", "larm", "hluk",
          "hałas", "шум", "θόρυβος"}},
        {"atmosphere",
         {"draught",   "draft",          "drafty",    "cold",     "chilly", "zugig",   "zugluft", "kalt",
          "courant d", "froid",          "corriente", "frío",     "frio",   "spiffer", "fredd",   "tocht",
          "koud",      "corrente de ar", "frio",      "drag ",    "kallt",  "træk",    "koldt",   "průvan",
          "zima ",     "przeciąg",       "zimno",     "сквозняк", "холодн", "ρεύμα",   "κρύο"},
         {"cold draughts", "kalte Zugluft", "courants d’air froids", "corrientes de aire frío", "spifferi freddi",
          "koude tocht", "correntes de ar frias", "kallt drag", "kold træk", "studený průvan", "zimny przeciąg",
          "холодные сквозняки", "κρύα ρεύματα αέρα"}},
        {"atmosphere",
         {"crowded", "cramped", "packed",  "eng ",     "beengt",    "überfüllt", "voll ",   "bondé",
          "bonde",   "serré",   "lleno",   "apretad",  "abarrotad", "affollat",  "stretti", "stretto",
          "krap",    "vol ",    "apertad", "lotad",    "trångt",    "trangt",    "stísněn", "přeplněn",
          "ciasn",   "zatłocz", "тесн",    "переполн", "στριμωγμ",  "γεμάτ"},
         {"cramped tables", "enge Tische", "tables trop serrées", "mesas apretadas", "tavoli troppo stretti",
          "krappe tafels", "mesas apertadas", "trånga bord", "trange borde", "stísněné stoly", "ciasne stoliki",
          "тесные столы", "στριμωγμένα τραπέζια"}},
        {"atmosphere",
         {"dirty",  "sticky",  "smell",   "schmutzig", "dreckig", "klebrig", "gestank", "stinkt", "sale ", "sales ",
          "odeur",  "sucio",   "sucia",   "olor",      "sporc",   "puzza",   "vies",    "stank",  "sujo",  "suja",
          "cheiro", "smutsig", "beskidt", "špinav",    "brudn",   "грязн",   "запах",   "βρώμ",   "μυρωδ"},
         {"cleanliness", "Sauberkeit", "la propreté", "la limpieza", "la pulizia", "netheid", "a limpeza",
          "renligheten", "rengøringen", "čistota", "czystość", "чистота", "καθαριότητα"}},
        {"value",
         {"expensive", "overpriced", "pricey", "price", "cost",  "teuer", "überteuert", "preis",
          "cher",      "chère",      "chere",  "prix",  "caro ", "cara ", "caros",      "caras",
          "costos",    "precio",     "prezz",  "duur",  "prijs", "dyr",   "pris",       "draht",
          "drahé",     "cen",        "drog",   "дорог", "цен",   "ακριβ", "τιμ"},
         {"high prices", "hohe Preise", "prix élevés", "precios altos", "prezzi alti", "hoge prijzen", "preços altos",
          "höga priser", "høje priser", "vysoké ceny", "wysokie ceny", "высокие цены", "υψηλές τιμές"}},
        {"value",
         {"portion", "small",  "tiny",  "klein",   "winzig", "petit", "porcion", "ración", "racion",
          "pequeñ",  "pequen", "escas", "porzion", "piccol", "scars", "portie",  "porç",   "små ",
          "lille",   "porce",  "malé",  "porcj",   "mał",    "порци", "маленьк", "μερίδ",  "μικρ"},
         {"small portions", "kleine Portionen", "petites portions", "raciones pequeñas", "porzioni piccole",
          "kleine porties", "porções pequenas", "små portioner", "små portioner", "malé porce", "małe porcje",
          "маленькие порции", "μικρές μερίδες"}},
        {"value",
         {"extra charge", "surcharge",  "hidden",  "cover charge", "aufpreis",  "zuschlag", "gedeck",
          "supplément",   "supplement", "couvert", "suplemento",   "recargo",   "cubierto", "coperto",
          "supplemento",  "toeslag",    "couvert", "taxa",         "acréscimo", "tillägg",  "tillæg",
          "příplat",      "dopłat",     "наценк",  "доплат",       "χρέωσ"},
         {"extra charges", "Aufpreise", "suppléments", "cargos extra", "costi extra", "extra kosten", "taxas extra",
          "extra avgifter", "ekstra gebyrer", "příplatky", "dodatkowe opłaty", "дополнительные сборы",
          "επιπλέον χρεώσεις"}},
    };
    return themes;
}

// Words of four letters or more that say nothing of a theme: the function words (and a few fillers) of the
// languages guests write in.
const std::set<std::string> &functionWords()
{
    // These words are kept out of the single-word fallback and have no effect on triggers: "nach"
    // is listed here, yet "erst nach" still matches as a drinks trigger. The languages are pooled
    // in one set, so a word listed for one of them is dropped from quotes in the others too.
    // Entries must be in lower case, because the lookup uses the lower-case form.
    static const std::set<std::string> words = {
        // English
        "about", "above", "after", "again", "against", "also", "although", "always", "among", "another", "anyone",
        "anything", "around", "because", "been", "before", "being", "below", "between", "both", "cannot", "could",
        "does", "doing", "done", "down", "during", "each", "either", "else", "even", "ever", "every", "from", "further",
        "getting", "give", "going", "gone", "good", "great", "have", "having", "here", "hers", "herself", "himself",
        "however", "into", "itself", "just", "least", "less", "like", "made", "make", "many", "more", "most", "much",
        "must", "myself", "need", "never", "next", "nothing", "once", "only", "other", "ours", "ourselves", "over",
        "quite", "rather", "really", "said", "same", "seem", "shall", "should", "since", "some", "something", "still",
        "such", "than", "that", "their", "theirs", "them", "themselves", "then", "there", "these", "they", "thing",
        "things", "this", "those", "though", "through", "thus", "till", "time", "together", "took", "under", "until",
        "upon", "very", "want", "wanted", "well", "went", "were", "what", "whatever", "when", "where", "whether",
        "which", "while", "whom", "whose", "will", "with", "within", "without", "would", "your", "yours", "came",
        "come", "felt", "first", "last", "little", "long", "lots", "maybe", "twice", "asked", "quite", "bit", "pretty",
        "unfortunately", "sadly", "which", "also", "lovely", "nice",
        // German
        "aber", "alle", "allem", "allen", "aller", "alles", "also", "andere", "anderen", "auch", "bereits", "bitte",
        "dann", "damit", "dass", "davon", "dein", "deine", "denen", "denn", "deren", "dessen", "dies", "diese",
        "diesem", "diesen", "dieser", "dieses", "doch", "dort", "durch", "eine", "einem", "einen", "einer", "eines",
        "einige", "einmal", "etwas", "euch", "euer", "fast", "für", "gegen", "gewesen", "habe", "haben", "hatte",
        "hatten", "hier", "hinter", "ihnen", "ihre", "ihrem", "ihren", "ihrer", "immer", "jede", "jedem", "jeden",
        "jeder", "jedes", "jetzt", "kann", "kein", "keine", "keinem", "keinen", "keiner", "können", "könnte", "leider",
        "mehr", "mein", "meine", "mich", "muss", "musste", "mussten", "mussen", "nach", "nachdem", "neben", "nicht",
        "nichts", "noch", "oder", "ohne", "sehr", "sein", "seine", "seinem", "seinen", "seiner", "seit", "selbst",
        "sich", "sind", "schon", "sondern", "sowie", "über", "unser", "unsere", "unter", "viel", "viele", "waren",
        "warum", "weil", "weiter", "welche", "wenn", "werden", "wieder", "wird", "wirklich", "wurde", "wurden", "zwar",
        "zwischen", "ganz", "etwa", "eher", "einfach", "total", "absolut", "richtig", "mussten", "kamen", "gab",
        "ziemlich", "heute", "abend", "zweimal",
        // French
        "alors", "aussi", "autre", "autres", "avait", "avant", "avec", "avez", "avions", "avoir", "avons", "beaucoup",
        "bien", "cela", "celle", "celui", "cette", "chaque", "chez", "comme", "comment", "dans", "depuis", "donc",
        "dont", "elle", "elles", "encore", "entre", "était", "étaient", "étions", "être", "fait", "faire", "fois",
        "leur", "leurs", "lors", "mais", "même", "moins", "notre", "nous", "parce", "pendant", "peut", "plus", "pour",
        "pourquoi", "quand", "quel", "quelle", "quelque", "quelques", "sans", "sont", "sous", "suis", "tous", "tout",
        "toute", "toutes", "très", "trop", "votre", "vous", "vraiment", "assez", "ceci", "voilà", "peu",
        // Spanish
        "algo", "alguna", "alguno", "algunos", "ante", "antes", "aquel", "aquella", "aquí", "así", "aunque", "bastante",
        "bien", "cada", "como", "contra", "cual", "cuando", "desde", "donde", "durante", "ella", "ellas", "ellos",
        "entre", "eran", "eres", "esta", "está", "estaba", "estaban", "estamos", "están", "este", "esto", "estos",
        "estas", "fueron", "había", "habían", "hace", "hacia", "hasta", "mientras", "mismo", "mucho", "muchos", "nada",
        "nosotros", "nuestra", "nuestro", "otra", "otro", "otros", "para", "pero", "poco", "porque", "quien", "según",
        "sido", "sobre", "solo", "también", "tanto", "tener", "tiene", "todo", "todos", "tras", "unos", "unas", "usted",
        "demasiado", "siempre", "nunca", "fue",
        // Italian
        "abbiamo", "alla", "alle", "allo", "anche", "ancora", "avere", "aveva", "avevamo", "come", "contro", "cosa",
        "così", "dalla", "dalle", "degli", "della", "delle", "dello", "dove", "durante", "ecco", "erano", "essere",
        "fatto", "fino", "hanno", "invece", "loro", "meno", "mentre", "molto", "molti", "nella", "nelle", "nello",
        "nostro", "nostra", "ogni", "oltre", "perché", "però", "più", "poco", "proprio", "quale", "quando", "quanto",
        "quasi", "quella", "quelle", "quello", "questa", "queste", "questo", "senza", "siamo", "sono", "sopra", "sotto",
        "stata", "stati", "stato", "sulla", "tanto", "tutti", "tutto", "tutta", "veramente", "troppo", "davvero",
        "sempre", "purtroppo",
        // Dutch
        "alle", "alleen", "andere", "daar", "deze", "doch", "door", "eens", "geen", "haar", "hebben", "heeft", "hier",
        "iets", "jullie", "maar", "meer", "mijn", "naar", "niet", "niets", "noch", "omdat", "onder", "onze", "over",
        "toch", "tegen", "tussen", "veel", "voor", "waren", "werd", "worden", "zeer", "zich", "zijn", "zoals", "helaas",
        // Portuguese
        "ainda", "além", "alguém", "antes", "aqui", "assim", "cada", "como", "contra", "depois", "desde", "durante",
        "elas", "eles", "entre", "eram", "essa", "esse", "esta", "está", "estava", "este", "estou", "isso", "isto",
        "mais", "menos", "mesmo", "muito", "muita", "muitos", "nada", "nossa", "nosso", "numa", "onde", "para", "pela",
        "pelo", "pelos", "pouco", "porque", "quando", "quem", "sempre", "também", "tanto", "tinha", "todo", "todos",
        "umas", "você", "demais",
        // Swedish
        "alla", "allt", "andra", "bara", "blev", "blir", "denna", "deras", "dess", "detta", "efter", "eller", "från",
        "hade", "hela", "henne", "honom", "inte", "kunde", "mellan", "mycket", "någon", "något", "några", "också",
        "samma", "sedan", "sina", "själv", "skulle", "till", "under", "vara", "varit", "vilka", "vill", "våra", "vårt",
        "även", "tyvärr",
        // Danish
        "alle", "allerede", "andre", "blev", "bliver", "denne", "dette", "efter", "eller", "fordi", "havde", "have",
        "hende", "hendes", "hvad", "hvis", "hvor", "ikke", "kunne", "lidt", "meget", "mere", "mine", "nogen", "noget",
        "også", "over", "sammen", "selv", "skal", "skulle", "uden", "under", "vores", "være", "været", "desværre",
        // Czech
        "bude", "budou", "byla", "byli", "bylo", "byly", "být", "což", "další", "jako", "jeho", "jejich", "jenom",
        "ještě", "již", "jsem", "jsme", "jsou", "když", "který", "která", "které", "kteří", "mezi", "mnoho", "může",
        "nebo", "něco", "opravdu", "pouze", "proto", "před", "přes", "při", "protože", "také", "taky", "tento", "této",
        "tohle", "toto", "velmi", "však", "všechno", "zase", "bohužel",
        // Polish
        "bardzo", "będzie", "było", "były", "dlatego", "gdzie", "jako", "jednak", "jego", "jest", "jeszcze", "każdy",
        "kiedy", "która", "które", "który", "mnie", "może", "nawet", "oraz", "ponieważ", "przez", "przy", "również",
        "także", "tego", "tylko", "tutaj", "więc", "właśnie", "wszystko", "zbyt", "niestety",
        // Russian
        "было", "были", "быть", "весь", "всех", "даже", "если", "есть", "ещё", "когда", "который", "которые", "меня",
        "много", "может", "него", "однако", "очень", "после", "потом", "снова", "также", "того", "тоже", "только",
        "чтобы", "этот", "слишком", "к сожалению",
        // Greek
        "αλλά", "από", "αυτό", "αυτή", "αυτός", "είναι", "ήταν", "ήμασταν", "κάτι", "μετά", "πολύ", "πολλά", "στην",
        "στον", "στις", "στους", "τους", "ένα", "όταν", "όμως", "ακόμα", "επίσης", "πάρα", "δυστυχώς"};
    return words;
}

// The category's own names in the languages guests write in: a complaint about the service that says "service"
// names no theme.
bool isCategoryName(const std::string &category, const std::string &word)
{
    // Keyed by the same category strings as the lexicon, with names in lower case. Like the
    // function words, these hold back a word from the fallback but do not stop a trigger from
    // matching.
    static const std::map<std::string, std::set<std::string>> names = {
        {"food", {"food",     "foods",  "meal",   "meals",    "essen",   "speisen", "speise", "nourriture",
                  "cuisine",  "repas",  "comida", "comidas",  "cibo",    "pasto",   "eten",   "maaltijd",
                  "refeição", "måltid", "jídlo",  "jedzenie", "posiłek", "еда",     "φαγητό"}},
        {"drinks",
         {"drink",       "drinks",  "beverage", "beverages", "getränk", "getränke", "boisson", "boissons", "bebida",
          "bebidas",     "bevanda", "bevande",  "drank",     "dranken", "drankjes", "dryck",   "drycker",  "drikke",
          "drikkevarer", "nápoj",   "nápoje",   "napój",     "napoje",  "напиток",  "напитки", "ποτό",     "ποτά"}},
        {"service",
         {"service", "services", "bedienung", "servicio", "servizio", "serviço", "servico", "atendimento", "bediening",
          "betjening", "betjeningen", "servis", "obsluha", "obsługa", "обслуживание", "сервис", "εξυπηρέτηση"}},
        {"atmosphere",
         {"atmosphere", "ambience", "ambiance", "atmosphäre", "stimmung", "ambiente", "atmosfera", "atmosphère",
          "sfeer", "atmosfär", "stemning", "atmosféra", "атмосфера", "ατμόσφαιρα"}},
        {"value", {"value",   "money", "leistung", "wert",        "valeur",    "qualité", "rapport",   "relación",
                   "calidad", "valor", "qualità",  "rapporto",    "kwaliteit", "waarde",  "qualidade", "värde",
                   "værdi",   "výkon", "jakość",   "соотношение", "качество",  "αξία"}},
    };
    // A category without an entry has no names to exclude, so the answer is false and its words
    // stay eligible. Using find() leaves the constant map untouched in that case.
    const auto found = names.find(category);
    return found != names.end() && found->second.count(word) > 0;
}

// One word in the two forms add() needs: one to compare and count by, the other to show to the
// owner.
struct Word {
    // The key for triggers, exclusions and counts, so "Kellnerin" and "KELLNERIN" are counted
    // together.
    std::string lower;
    // Keeps the guest's capitals, which matter when the word is quoted back, as with a German
    // noun.
    std::string written;
    // Counts code points, not bytes. "еда" has three letters but takes six bytes in UTF-8, so a
    // length test on the string would treat short Cyrillic and Greek words as long ones.
    int letters = 0;
};

// The quote's words: runs of letters, in NFC, each also in lower case.
std::vector<Word> wordsOf(const std::string &quote)
{
    // ICU calls report through this status, which has to start as success because they do nothing
    // when it already holds an error. The normalizer belongs to ICU and must not be deleted.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(status);
    // Malformed UTF-8 does not stop the conversion: ICU puts U+FFFD in its place. That character
    // is not a letter, so it ends a word like punctuation does.
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(quote);
    // Without a normalizer the text is split as it came, which still works for input that is
    // already composed.
    if (U_SUCCESS(status)) {
        // Composing has to come before the split. In decomposed text the accent of "tiède" is a
        // separate mark that is not a letter, so the word would break into "tie" and "de" and miss
        // its trigger.
        text = nfc->normalize(text, status);
    }
    std::vector<Word> words;
    icu::UnicodeString current;
    int letters = 0;
    // Closes the word collected so far and resets both the buffer and the letter count for the
    // next one.
    const auto flush = [&]() {
        // Several separators in a row, or one at the start of the quote, arrive here with nothing
        // collected. Skipping them keeps empty words out of the list, and with them double spaces
        // out of the text that add() builds.
        if (letters > 0) {
            Word word;
            current.toUTF8String(word.written);
            icu::UnicodeString lower = current;
            // The root locale makes the result independent of the server's settings. Under a
            // Turkish locale "I" would become a dotless letter and capitalised words such as
            // "WAITING" would miss their triggers.
            lower.toLower(icu::Locale::getRoot());
            lower.toUTF8String(word.lower);
            word.letters = letters;
            words.push_back(std::move(word));
        }
        current.remove();
        letters = 0;
    };
    // Moves by code point, since a letter outside the basic plane takes two UTF-16 units. Such a
    // letter is read whole and counted once.
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const UChar32 c = text.char32At(i);
        // Digits, apostrophes and hyphens fail this test and split words: "l'addition" gives "l"
        // and "addition", so the trigger "addition" is found at a word start, and "30min" gives
        // just "min".
        if (u_isalpha(c) || u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) {
            current.append(c);
            ++letters;
        } else {
            flush();
        }
    }
    // A quote that ends in a letter has no separator after its last word, so that word would be
    // lost without this call.
    flush();
    return words;
}

} // namespace

// The category is kept exactly as given. One that the lexicon does not know gets no themes, and
// the summary then rests on repeated words alone.
ComplaintThemes::ComplaintThemes(std::string category) : _category(std::move(category)) {}

// Works in two stages: find out what the quote names, or fetch that from _named, then raise the
// counts. Keeping the stages apart lets a repeated quote count again without being analysed again.
void ComplaintThemes::add(const std::string &quote)
{
    // Counts calls, so repeated and empty quotes are included. The first quote is stored whatever
    // it says, since example() falls back on it when nothing is shared.
    if (_quotes++ == 0) {
        _firstQuote = quote;
    }
    // Only the hash of the text is used as the key, so the quotes themselves are not piled up in
    // this map. A stored result can be reused because it depends on the text and on the category,
    // and add() does not change the latter.
    auto named = _named.find(std::hash<std::string>{}(quote));
    if (named == _named.end()) {
        Named found;
        const std::vector<Word> words = wordsOf(quote);
        // Puts one space before and after every word, which is what makes the trigger rules work
        // with a plain substring search. "Waited ages!" becomes " waited ages ", and "too much,
        // salt" becomes " too much salt ", so a trigger of several words also matches across
        // punctuation.
        std::string joined = " ";
        for (const Word &word : words) {
            joined += word.lower + ' ';
        }
        const std::vector<Theme> &themes = lexicon();
        for (std::size_t i = 0; i < themes.size(); ++i) {
            // The category is compared first, so triggers of other categories are not searched.
            // The search for a theme ends at its first matching trigger, and a complaint that says
            // both "slow" and "waited" counts once for long waits.
            const bool says =
                _category == themes[i].category
                && std::any_of(themes[i].triggers.begin(), themes[i].triggers.end(), [&](const char *trigger) {
                       // The added leading space ties the trigger to the start of a word: " cold"
                       // is found in " the soup was cold " but not in " they scold ". With the
                       // trigger "ages " the search is for " ages ", which rules out "pages" and
                       // "agest" alike.
                       return joined.find(' ' + std::string(trigger)) != std::string::npos;
                   });
            if (says) {
                // One quote may name several themes, and each is noted by its position in the
                // lexicon. "Slow service and a wrong bill" adds both long waits and the bill.
                found.themes.push_back(i);
            }
        }
        // Makes a word count once per complaint. Otherwise a single guest repeating a word would
        // be enough to make it look shared.
        std::set<std::string> seen;
        for (const Word &word : words) {
            // The insertion stands last because it changes the set, so only words that passed the
            // other tests are recorded. For the service quote "Der Kellner war leider arrogant",
            // "der" and "war" are too short and "leider" is a function word, which leaves
            // "kellner" and "arrogant". If a word recurs in the quote, its first spelling is kept.
            if (word.letters >= 4 && !functionWords().count(word.lower) && !isCategoryName(_category, word.lower)
                && seen.insert(word.lower).second) {
                found.words.emplace_back(word.lower, word.written);
            }
        }
        // An empty result is stored as well, so a quote that names nothing is not analysed again
        // either. After this, the iterator points to a valid entry on both paths, which the loops
        // below rely on.
        named = _named.emplace(std::hash<std::string>{}(quote), std::move(found)).first;
    }
    // Runs for new and repeated quotes alike, so three guests sending the same text raise its
    // themes to three.
    for (const std::size_t theme : named->second.themes) {
        Count &count = _themes[theme];
        // A theme seen for the first time gets a fresh entry starting at zero. The test reads the
        // value before the increment, so the example is the first quote that named the theme and
        // later ones leave it alone.
        if (count.complaints++ == 0) {
            count.example = quote;
        }
    }
    // Words are counted even when the quote named a theme. Whether any theme is shared is known
    // only once the results are read, and the words must be ready in case none is.
    for (const auto &[lower, written] : named->second.words) {
        Count &count = _words[lower];
        if (count.complaints++ == 0) {
            count.example = quote;
            // Later guests may spell the word with other capitals; the first form stays, so the
            // text shown does not change as more quotes come in.
            count.writtenForm = written;
        }
    }
}

// The language affects only the text in the first half of each pair, not which entries are chosen
// or their order. The pointers lead into _themes or _words and belong to this object: adding
// quotes leaves them valid, though the counts behind them may grow, and destroying the object ends
// them.
std::vector<std::pair<std::string, const ComplaintThemes::Count *>>
ComplaintThemes::_shared(OwnerLanguage language) const
{
    std::vector<std::pair<std::size_t, const Count *>> themes;
    for (const auto &[index, count] : _themes) {
        // One complaint is not something shared, so two is the lowest count that qualifies.
        if (count.complaints >= 2) {
            themes.emplace_back(index, &count);
        }
    }
    // The map hands the themes over in lexicon order, and a stable sort keeps that order among
    // equal counts. With cold dishes at 3, seasoning at 5 and stale ingredients at 3, the result
    // is seasoning, cold dishes, stale ingredients.
    std::stable_sort(themes.begin(), themes.end(),
                     [](const auto &a, const auto &b) { return a.second->complaints > b.second->complaints; });
    std::vector<std::pair<std::string, const Count *>> shared;
    for (const auto &[index, count] : themes) {
        // The limit is applied after sorting, so the themes dropped are the ones with the lowest
        // counts. In the example above, stale ingredients is left out.
        if (shared.size() < 2) {
            shared.emplace_back(lexicon()[index].label.at(static_cast<std::size_t>(language)), count);
        }
    }
    // Themes take precedence over words whatever the numbers: a theme named twice wins over a word
    // used by ten guests.
    if (!shared.empty()) {
        return shared;
    }
    // Stays null when no word reaches two complaints. The function then returns an empty list,
    // which its callers take to mean that nothing is shared.
    const Count *best = nullptr;
    for (const auto &[word, count] : _words) {
        // The strict comparison keeps the earlier word on a tie, and the map runs in byte order of
        // the lower-case form. With "kellnerin" and "terrasse" both at 3, "kellnerin" is chosen.
        if (count.complaints >= 2 && (!best || count.complaints > best->complaints)) {
            best = &count;
        }
    }
    if (best) {
        // Unlike a theme label, the word is not translated. It appears in the guest's own language
        // and spelling, inside the quotation marks of the owner's language.
        const OwnerTexts &texts = ownerTexts(language);
        shared.emplace_back(texts.openQuote + best->writtenForm + texts.closeQuote, best);
    }
    return shared;
}

// Joins the labels in the order _shared() gives them, so the theme with more complaints is named
// first. headline() uses an empty result as the sign that nothing is shared.
std::string ComplaintThemes::sharedTheme(OwnerLanguage language) const
{
    std::vector<std::string> parts;
    for (const auto &part : _shared(language)) {
        parts.push_back(part.first);
    }
    return joinedList(language, parts);
}

// Returns a reference to text held by this object, so it must not outlive the object. It is empty
// if no quote has been added. When two themes are shared, the quote is the one kept for the first
// of them.
const std::string &ComplaintThemes::example() const
{
    // Any language would do here, because only the count entry is used and its choice does not
    // depend on the language.
    const auto shared = _shared(OwnerLanguage::en);
    // Both alternatives are const strings stored in the object, so the expression yields a
    // reference without making a temporary copy. The local list may go away, since it holds only a
    // pointer to the entry.
    return shared.empty() ? _firstQuote : shared.front().second->example;
}

// The number of guests comes from the caller and is not derived from quotes(). It appears in the
// plain wording alone; a headline with a theme leaves it out.
std::string ComplaintThemes::headline(OwnerLanguage language, std::int64_t guests) const
{
    const OwnerTexts &texts = ownerTexts(language);
    const std::string theme = sharedTheme(language);
    // For two service themes in English this gives the category name, the colon text and then the
    // joined labels, as in "Service: long waits and the bill".
    if (!theme.empty()) {
        return categoryName(language, _category) + texts.colon + theme;
    }
    // The category is supplied in two forms, "cat" for use within a sentence and "Cat" for the
    // name on its own, so each language's template can take the one that fits its word order.
    return filledText(texts.plainHeadline, {{"n", std::to_string(guests)},
                                            {"cat", categoryNameInText(language, _category)},
                                            {"Cat", categoryName(language, _category)}});
}

// The count and the quote come from the same leading entry, so the example is a complaint that the
// count includes. This holds because both are read from an object that does not change during the
// call.
std::string ComplaintThemes::description(OwnerLanguage language, std::int64_t guests, double averageRating) const
{
    const OwnerTexts &texts = ownerTexts(language);
    const auto shared = _shared(language);
    // The count "m" belongs to the first shared entry and is not a sum over both themes. With
    // waits named by 3 guests and the bill by 2, "m" is 3 even though the headline mentions both.
    // When nothing is shared, "m" is empty, the plain template is used and the quote is the first
    // one added.
    return filledText(shared.empty() ? texts.plainDescription : texts.themeDescription,
                      {{"m", shared.empty() ? std::string() : std::to_string(shared.front().second->complaints)},
                       {"n", std::to_string(guests)},
                       {"avg", decimalText(language, averageRating)},
                       {"quote", texts.openQuote + example() + texts.closeQuote}});
}

} // namespace backend
